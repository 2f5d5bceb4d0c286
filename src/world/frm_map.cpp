/*
 * The world map screen: an 800 x 600 window with a black tiled backdrop, the map picture with
 * clouds painted over the rendered view, and a dialogue box on the map picture. Every key goes
 * through the key preview into handleKey, which gives it to an open dialogue first, then to
 * HandleMapKey, and opens or shows whatever the returned command names. Arrivals at places go
 * through arrive, which turns a PlaceOutcome into a talk, a screen or a message. DialogMode in the
 * game state holds 1 for a message and 2 for a question; dialogueKey and clickOk read it. The
 * screen registers itself as the context's dialogue while it exists.
 */
#include "world/frm_map.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

#include "core/game_context.h"
#include "core/picture_library.h"
#include "core/sound.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/widgets.h"
#include "ui/navigator.h"

namespace {

// Without a context library a function-local static one is used, so the renderer and pictures
// always have a library for the whole program run.
const PictureLibrary& libraryOf(const GameContext& ctx) {
    if (ctx.pictures) {
        return *ctx.pictures;
    }
    static const PictureLibrary builtIn;
    return builtIn;
}

// Medium, and any value not listed, gives "cloud3".
const char* cloudName(CloudPicture picture) {
    switch (picture) {
    case CloudPicture::Large:
        return "cloud1";
    case CloudPicture::Small:
        return "cloud2";
    case CloudPicture::Medium:
        break;
    }
    return "cloud3";
}
} // namespace

// MapPicture keeps references to the frmMap's view_ and weather, which live as long as the frmMap
// that is its parent.
MapPicture::MapPicture(QWidget* parent, const QImage& view, const Weather& weather,
                       const PictureLibrary* pictures)
    : QWidget(parent), view_(view), weather_(weather), pictures_(pictures) {
    setObjectName(QStringLiteral("main"));
    // Tells Qt the paint event draws the widget itself, so Qt does not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, view_);
    for (const Cloud& cloud : weather_.clouds) {
        if (cloud.visible) {
            p.drawImage(cloud.left, cloud.top,
                        pictures_->extra(QString::fromLatin1(cloudName(cloud.picture))));
        }
    }
}

frmMap::frmMap(GameContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), renderer_(libraryOf(ctx)), view_(MapRenderer::blankView()) {
    setObjectName(QStringLiteral("frmMap"));
    SetupScreen(*this, 800, 600, true, QStringLiteral("Vorlund"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    backdrop_ = QImage(800, 600, QImage::Format_RGB32);
    backdrop_.fill(Qt::black);

    // Created after view_ is initialised, because MapPicture keeps a reference to it.
    main = new MapPicture(this, view_, weather, &libraryOf(ctx));
    main->setGeometry(40, 32, kViewWidth, kViewHeight);
    add0 = MakePicture(this, 768, 8, 17, 17,
                       QPixmap::fromImage(libraryOf(ctx).extra(QStringLiteral("minimise"))));
    add0->setObjectName(QStringLiteral("add0"));

    // The box widgets are children of the map picture, so they are drawn over the map and are
    // raised above it in showMessage.
    Shape1 = new QFrame(main);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, 8, 705, 89);
    Shape1->setStyleSheet(
        QStringLiteral("QFrame { background: white; border: 2px solid black; border-radius: 12px; }"));
    Image1_0 = MakePicture(main, 24, 16, 65, 65);
    LabelStyle name;
    name.alignment = Qt::AlignHCenter | Qt::AlignTop;
    Label1 = MakeLabel(main, 24, 80, 65, 17, QString(), name);
    LabelStyle text;
    text.pointSize = 12;
    Label2 = MakeLabel(main, 104, 16, 593, 81, QString(), text);
    Label2->setWordWrap(true);
    LabelStyle answer;
    answer.pointSize = 12;
    answer.bold = true;
    lblBuy = MakeLabel(main, 608, 72, 41, 25, QStringLiteral("(NO)"), answer);
    // The style is changed after lblBuy is made, so only lblOK starts dark red; dark red marks the
    // chosen answer for highlightNo and dialogueKey.
    answer.color = GameColor::DarkRed;
    lblOK = MakeLabel(main, 656, 72, 41, 25, QStringLiteral("(OK)"), answer);
    connect(lblOK, &GameLabel::clicked, this, &frmMap::clickOk);
    connect(lblBuy, &GameLabel::clicked, this, &frmMap::clickNo);
    // Moving the mouse over an answer moves the highlight to it.
    connect(lblOK, &GameLabel::mouseMoved, this, [this] { highlightNo(false); });
    connect(lblBuy, &GameLabel::mouseMoved, this, [this] { highlightNo(true); });
    hideDialogue();

    // The step lock's single-shot timer: handleKey starts it when a step starts the lock, and its
    // timeout calls lock.fire().
    moveTrue.setSingleShot(true);
    moveTrue.setInterval(lock.timer.interval);
    connect(&moveTrue, &QTimer::timeout, this, [this] { lock.fire(); });
    Timer1.setInterval(weather.timer.interval);
    // Each tick moves the clouds for the current area with the context's random source, then
    // repaints the map picture.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        CloudTick(weather, ctx_.state.AreaId, *ctx_.random);
        main->update();
    });
    tmrRandChicken.setInterval(5000);
    tmrRandChicken.start();

    // Returning true consumes every key, so all keys go only to handleKey.
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) {
        handleKey(vk);
        return true;
    });
    // Registered before loading, so openingSpeech below already finds this screen as the dialogue.
    ctx_.dialogue = this;

    // Loading the screen.
    GameState& s = ctx_.state;
    s.HeroFacing = 3;
    // The opening speech runs only in town at StoryStep 0, and only if its hook is set.
    if (s.AreaId == Area::Town && s.StoryStep == 0 && openingSpeech) {
        openingSpeech();
    }
    // Areas that IsFileArea accepts switch MusicTrack to the town music before it is played.
    if (IsFileArea(s.AreaId)) {
        s.MusicTrack = kTownMusic;
    }
    PlayTrack(ctx_, s.MusicTrack);
    drawView();
    drawBackground();
    applyWeather();
}

frmMap::~frmMap() {
    if (ctx_.dialogue == this) {
        ctx_.dialogue = nullptr;
    }
}

void frmMap::drawView() {
    renderer_.drawView(ctx_.state, chickenOut, view_);
    main->update();
}

void frmMap::drawBackground() {
    // The backdrop is filled black again before the tile pattern is drawn on it.
    backdrop_.fill(Qt::black);
    DrawBackground(backdrop_, libraryOf(ctx_).image(PicGroup::tile, ctx_.state.BackgroundTile));
    update();
}

void frmMap::applyWeather() {
    ApplyWeatherSetting(weather, ctx_.state.DrawWeather != 0, ctx_.state.AreaId);
    // Timer1 runs exactly while the weather model's timer runs.
    if (weather.timer.running) {
        Timer1.start();
    } else {
        Timer1.stop();
    }
    main->update();
}

void frmMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, backdrop_);
}

bool frmMap::event(QEvent* e) {
    // The view and backdrop are redrawn when the window becomes active, for example after a modal
    // screen closes; the event still goes on to QWidget.
    if (e->type() == QEvent::WindowActivate) {
        drawView();
        drawBackground();
    }
    // A press on the minimise image plays the click, minimises and is consumed here.
    if (e->type() == QEvent::MouseButtonPress &&
        childAt(static_cast<QMouseEvent*>(e)->position().toPoint()) == add0) {
        PlaySelectSound(ctx_);
        showMinimized();
        return true;
    }
    return QWidget::event(e);
}

bool frmMap::dialogueOpen() const {
    // The box counts as open while its frame is shown.
    return !Shape1->isHidden();
}

void frmMap::showMessage(const QString& text, int portrait, const QString& name) {
    SetCaption(Label2, text);
    SetCaption(Label1, name);
    Image1_0->setPixmap(libraryOf(ctx_).pixmap(PicGroup::img, portrait));
    // The box is shown and raised in this order; lblBuy stays hidden for a plain message.
    for (QWidget* w :
         {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(Image1_0), static_cast<QWidget*>(Label1),
          static_cast<QWidget*>(Label2), static_cast<QWidget*>(lblOK)}) {
        w->show();
        w->raise();
    }
    // Marks a message; askQuestion sets 2 after calling this.
    ctx_.state.DialogMode = 1;
}

void frmMap::askQuestion(const QString& text, int portrait, const QString& name) {
    showMessage(text, portrait, name);
    lblBuy->show();
    lblBuy->raise();
    ctx_.state.DialogMode = 2;
}

void frmMap::hideDialogue() {
    for (QWidget* w :
         {static_cast<QWidget*>(lblOK), static_cast<QWidget*>(lblBuy), static_cast<QWidget*>(Shape1),
          static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Image1_0)}) {
        w->hide();
    }
}

void frmMap::highlightNo(bool no) {
    // Exactly one answer is dark red after each call: no=true highlights (NO), no=false highlights
    // (OK).
    lblBuy->setTextColor(no ? GameColor::DarkRed : GameColor::Black);
    lblOK->setTextColor(no ? GameColor::Black : GameColor::DarkRed);
}

void frmMap::clickOk() {
    PlaySelectSound(ctx_);
    hideDialogue();
    // tutorialStep runs after every OK, if it is set.
    if (tutorialStep) {
        tutorialStep();
    }
    // hideDialogue does not reset DialogMode, so a question's mode 2 is still seen here; afterOk
    // runs only for questions in wild areas.
    if (IsWildArea(ctx_.state.AreaId) && ctx_.state.DialogMode == 2 && afterOk) {
        afterOk();
    }
}

void frmMap::clickNo() {
    PlaySelectSound(ctx_);
    hideDialogue();
    // Answering No restarts the spawn timer.
    tmrRandChicken.start();
}

void frmMap::dialogueKey(int vk) {
    const GameState& s = ctx_.state;
    // In question mode any arrow key swaps the highlight: with lblBuy black, highlightNo(true)
    // makes (NO) dark red.
    if (s.DialogMode == 2 && (vk == s.KeyLeft || vk == s.KeyRight || vk == s.KeyUp || vk == s.KeyDown)) {
        highlightNo(lblBuy->textColor() != GameColor::DarkRed);
        return;
    }
    if (vk != s.KeySelect) {
        return;
    }
    // Select picks No only when a question is up and (NO) is dark red; otherwise it picks OK.
    if (s.DialogMode == 2 && lblBuy->textColor() == GameColor::DarkRed) {
        clickNo();
    } else {
        clickOk();
    }
}

void frmMap::afterMenu() {
    applyWeather();
    drawView();
}

void frmMap::handleKey(int vk) {
    // The hooks are rebuilt from the current members on each key, so a hook set later is used from
    // the next key on.
    MapStepHooks hooks;
    hooks.catchCheck = catchCheck;
    hooks.tutorialStep = tutorialStep;
    hooks.redraw = [this] { drawView(); };
    hooks.arrive = [this](Place place) { arrive(place); };
    // Read before dialogueKey, so a Select that closes the box still counts as open below and
    // HandleMapKey returns Dialogue without a step on the same key.
    const bool open = dialogueOpen();
    if (open) {
        dialogueKey(vk);
    }
    const bool wasRunning = lock.running();
    const MapKeyResult result = HandleMapKey(ctx_, vk, open, lock, weather, hooks);
    // moveTrue starts only when this key started the lock.
    if (lock.running() && !wasRunning) {
        moveTrue.start();
    }
    GameState& s = ctx_.state;
    switch (result.command) {
    case MapCommand::Menu:
        OpenScreen(ctx_, ScreenId::Options2);
        afterMenu();
        // After the in-game menu the backdrop is redrawn only for a nonzero BackgroundTile.
        if (s.BackgroundTile != 0) {
            drawBackground();
        }
        // Quitting plays the menu music, clears the flag, opens the title and closes the map,
        // which then deletes itself.
        if (s.QuitToTitle == kTrue) {
            PlayTrack(ctx_, Music::Menu);
            s.QuitToTitle = kFalse;
            OpenScreen(ctx_, ScreenId::Title);
            close();
        }
        break;
    case MapCommand::Options: {
        // The tile is saved before Options opens, so the backdrop is redrawn only if the options
        // changed it.
        const byte_t before = s.BackgroundTile;
        OpenScreen(ctx_, ScreenId::Options);
        afterMenu();
        if (s.BackgroundTile != before) {
            drawBackground();
        }
        break;
    }
    case MapCommand::AreaList:
        OpenScreen(ctx_, ScreenId::Worlds);
        break;
    case MapCommand::Status:
        OpenScreen(ctx_, ScreenId::Character);
        break;
    case MapCommand::Save:
        OpenScreen(ctx_, ScreenId::Game);
        break;
    case MapCommand::SaveRefused:
        showMessage(QString::fromLatin1(kOnlySaveInTown), s.TrainerPic, s.TrainerName);
        break;
    case MapCommand::StepFailed:
        ctx_.dialogs->messageBox(result.step.failure, MsgButtons::Ok, MsgIcon::Error);
        break;
    case MapCommand::None:
    case MapCommand::Dialogue:
    case MapCommand::Stepped:
        break;
    }
    // The map picture is repainted after every key, whatever the command.
    main->update();
}

void frmMap::arrive(Place place) {
    GameState& s = ctx_.state;
    const PlaceOutcome outcome = ArriveAtPlace(s, place);
    switch (outcome.action) {
    case PlaceAction::Talk:
        if (talk) {
            talk(place);
        }
        break;
    case PlaceAction::AskCommunityBoard:
        // The magazine screen opens only when the player answers Yes.
        if (ctx_.dialogs->messageBox(
                QStringLiteral("Do you want to visit the online community area?  You need "
                               "an internet connection for it."),
                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Community Board")) == MsgResult::Yes) {
            OpenScreen(ctx_, ScreenId::Magazine);
        }
        break;
    case PlaceAction::SnackShop:
        OpenScreen(ctx_, ScreenId::Items);
        break;
    case PlaceAction::ChickenChooser:
        OpenScreen(ctx_, ScreenId::Choose);
        break;
    case PlaceAction::ServiceScreen:
        OpenScreen(ctx_, ScreenId::Kill);
        break;
    case PlaceAction::TournamentList:
        OpenScreen(ctx_, ScreenId::Tournaments);
        break;
    case PlaceAction::Message:
        showMessage(outcome.message, s.TrainerPic, s.TrainerName);
        break;
    }
}

void ShowMap(GameContext& ctx) {
    // Only one map screen exists at a time; a second call does nothing.
    if (ctx.navigator && ctx.navigator->isLoaded(ScreenId::Map)) {
        return;
    }
    auto* screen = new frmMap(ctx);
    // The screen is deleted when it closes, which also clears the dialogue seam in the destructor.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (ctx.navigator) {
        ctx.navigator->add(ScreenId::Map, screen);
    }
    screen->show();
    MakeNotTopmost(*screen);
}
