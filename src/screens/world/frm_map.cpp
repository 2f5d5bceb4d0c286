/*
 * Shows the world map window: an 800 x 600 backdrop with the background pattern, and over it the
 * MapPicture child that paints the rendered view with cloud shadows and clouds. frmMap keeps the
 * view image and the weather, and MapPicture paints from references to both. Keys pass first to
 * the story's dialogue box and then to HandleMapKey, whose command opens other screens;
 * afterScreen then reacts to quitting, travel and weather changes. Two timers run beside this:
 * moveTrue ends the step lock and Timer1 moves the clouds.
 */
#include "screens/world/frm_map.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/extra_settings.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "rules/tools/board_module.h"
#include "rules/world/map_area.h"
#include "screens/kit/navigator.h"
#include "screens/world/story_map_host.h"

namespace {
// Clouds are painted at 85% opacity and their shadows at 30%, each shadow 14 px right of and 22 px
// below its cloud.
constexpr double kCloudOpacity = 0.85;
constexpr double kCloudShadowOpacity = 0.3;
constexpr int kCloudShadowX = 14;
constexpr int kCloudShadowY = 22;

// Medium, and any value the switch does not list, falls through to "cloud3".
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

MapPicture::MapPicture(QWidget* parent, const QImage& view, const Weather& weather,
                       const PictureLibrary* pictures)
    : QWidget(parent), view_(view), weather_(weather), pictures_(pictures) {
    setObjectName(QStringLiteral("main"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The device ratio is rounded, so 1.25 paints unscaled while 1.5 and 2 use the enlarged copy.
    const int scale = qRound(devicePixelRatioF());
    if (scale > 1) {
        // The enlarged copy is filled on the first paint; after that viewChanged keeps it current.
        if (shown_.image().isNull()) {
            shown_.update(view_, scale);
        }
        p.drawImage(0, 0, shown_.image());
    } else {
        p.drawImage(0, 0, view_);
    }
    // Clouds seen from above: their shadow on the ground below and beside them, and the clouds themselves
    // a little see-through.
    for (const Cloud& cloud : weather_.clouds) {
        if (cloud.visible) {
            const QImage& picture = pictures_->extra(QString::fromLatin1(cloudName(cloud.picture)));
            p.setOpacity(kCloudShadowOpacity);
            p.drawImage(cloud.left + kCloudShadowX, cloud.top + kCloudShadowY,
                        shadowOf(cloud.picture, picture));
        }
    }
    p.setOpacity(kCloudOpacity);
    for (const Cloud& cloud : weather_.clouds) {
        if (cloud.visible) {
            p.drawImage(cloud.left, cloud.top,
                        pictures_->extra(QString::fromLatin1(cloudName(cloud.picture))));
        }
    }
}

// Keeps one shadow per cloud kind and rebuilds it only when its size differs from the picture's,
// which also covers the empty image on first use.
const QImage& MapPicture::shadowOf(CloudPicture kind, const QImage& picture) {
    QImage& shadow = shadows_[static_cast<int>(kind)];
    if (shadow.size() != picture.size()) {
        // The cloud's shape in one dark colour.
        shadow = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter fill(&shadow);
        fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
        fill.fillRect(shadow.rect(), QColor(16, 24, 40));
    }
    return shadow;
}

frmMap::frmMap(GameContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), renderer_(PicturesOf(ctx)), view_(MapRenderer::blankView()) {
    setObjectName(QStringLiteral("frmMap"));
    SetupScreen(*this, 800, 600, true, QStringLiteral("Vorlund"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    backdrop_ = QImage(800, 600, QImage::Format_RGB32);
    backdrop_.fill(Qt::black);

    // The picture holds references to view_ and weather, so it always paints what drawView and
    // CloudTick last left there.
    main = new MapPicture(this, view_, weather, &PicturesOf(ctx));
    main->setGeometry(40, 32, kViewWidth, kViewHeight);
    add0 = MakePicture(this, 768, 8, 17, 17,
                       QPixmap::fromImage(PicturesOf(ctx).extra(QStringLiteral("minimise"))));
    add0->setObjectName(QStringLiteral("add0"));
    // The story's box lies on the map picture; it becomes the game's dialogue seam while the map is loaded.
    story = new StoryMapHost(ctx, *main, this);
    // Redraws the story asks for go through drawView, so the picture's enlarged copy stays in step
    // with the view.
    story->redraw = [this] { drawView(); };

    moveTrue.setSingleShot(true);
    // The single-shot step timer runs as long as the lock's own interval and then fires the lock;
    // handleKey starts it.
    moveTrue.setInterval(lock.timer.interval);
    connect(&moveTrue, &QTimer::timeout, this, [this] { lock.fire(); });
    // Each cloud tick moves the clouds for the current area and repaints only the map picture, not
    // the backdrop.
    Timer1.setInterval(weather.timer.interval);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        CloudTick(weather, ctx_.state.AreaId, *ctx_.random);
        main->update();
    });

    // The preview returns true for every key, whatever handleKey did with it.
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) {
        handleKey(vk);
        return true;
    });

    // Loading the screen.
    GameState& s = ctx_.state;
    s.HeroFacing = 3;
    // Remembering the area lets afterScreen tell when the area list has moved the hero.
    shownArea_ = s.AreaId;
    story->story.mapLoaded();
    story->story.areaChanged(); // the wild chicken's timers follow the area the map opens on
    // File areas always play the town track, whatever MusicTrack held before.
    if (IsFileArea(s.AreaId)) {
        s.MusicTrack = kTownMusic;
    }
    PlayTrack(ctx_, s.MusicTrack);
    drawView();
    drawBackground();
    applyWeather();
}

frmMap::~frmMap() = default;

void frmMap::drawView() {
    // The renderer needs whether the wild chicken is out, which the story's timers hold.
    renderer_.drawView(ctx_.state, story->story.timers.chickenOut(), view_);
    main->viewChanged();
}

void MapPicture::viewChanged() {
    // At a whole scale of the screens only what changed is enlarged and painted again, so a step costs
    // about what it costs unscaled.
    const int scale = qRound(devicePixelRatioF());
    if (scale > 1) {
        update(shown_.update(view_, scale));
    } else {
        update();
    }
}

void frmMap::drawBackground() {
    backdrop_.fill(Qt::black);
    DrawBackground(backdrop_, PicturesOf(ctx_).image(PicGroup::tile, ctx_.state.BackgroundTile));
    update();
}

void frmMap::applyWeather() {
    // DrawWeather is a flag, so any nonzero value turns weather on; Timer1 then runs only while
    // the weather's own timer does.
    ApplyWeatherSetting(weather, ctx_.state.DrawWeather != 0, ctx_.state.AreaId);
    if (weather.timer.running) {
        Timer1.start();
    } else {
        Timer1.stop();
    }
    main->update();
}

void frmMap::paintEvent(QPaintEvent*) {
    // Only the backdrop is painted here, because the map picture is a child widget over its part.
    QPainter p(this);
    p.drawImage(0, 0, backdrop_);
}

bool frmMap::event(QEvent* e) {
    // On activation the view and background are redrawn, and the event still continues to
    // QWidget::event.
    if (e->type() == QEvent::WindowActivate) {
        drawView();
        drawBackground();
    }
    // The press position is in frmMap's coordinates; a press on the minimise image is consumed and
    // never reaches QWidget.
    if (e->type() == QEvent::MouseButtonPress &&
        childAt(static_cast<QMouseEvent*>(e)->position().toPoint()) == add0) {
        PlaySelectSound(ctx_);
        showMinimized();
        return true;
    }
    return QWidget::event(e);
}

bool frmMap::dialogueOpen() const {
    return story->story.box.open;
}

void frmMap::afterScreen(bool reapplyWeather) {
    GameState& s = ctx_.state;
    // Quitting plays the menu music, clears the flag so it acts once, opens the title and closes
    // the map; nothing below runs.
    if (s.QuitToTitle == kTrue) {
        PlayTrack(ctx_, Music::Menu);
        s.QuitToTitle = kFalse;
        OpenScreen(ctx_, ScreenId::Title);
        close();
        return;
    }
    if (s.AreaId != shownArea_) {
        // The area list moved the hero: the new area's map, its wild chicken and its weather.
        shownArea_ = s.AreaId;
        LoadMapArea(ctx_);
        story->story.travelled();
        drawBackground();
    }
    // The menu and the options may have changed DrawWeather; the area list leaves the weather running.
    if (reapplyWeather) {
        applyWeather();
    }
    drawView();
}

void frmMap::handleKey(int vk) {
    // A key the dialogue box takes only repaints the picture and never reaches the map's own
    // handling.
    if (story->story.key(vk)) {
        main->update();
        return;
    }
    // The step timer starts only on the key that sets the lock running, so keys pressed during a
    // step do not lengthen it.
    const bool wasRunning = lock.running();
    const MapKeyResult result = HandleMapKey(ctx_, vk, story->story, lock, weather);
    if (lock.running() && !wasRunning) {
        moveTrue.start();
    }
    // A step that lands on a place is handled by arrive after the new view is drawn.
    if (result.command == MapCommand::Stepped) {
        drawView();
        if (result.step.place) {
            arrive(*result.step.place);
        }
    }
    GameState& s = ctx_.state;
    switch (result.command) {
    case MapCommand::Menu:
    case MapCommand::Options: {
        // Either may change the background pattern.
        const byte_t before = s.BackgroundTile;
        OpenScreen(ctx_, result.command == MapCommand::Menu ? ScreenId::Options2 : ScreenId::Options);
        if (s.BackgroundTile != before) {
            drawBackground();
        }
        afterScreen();
        break;
    }
    case MapCommand::AreaList:
        OpenScreen(ctx_, ScreenId::Worlds);
        afterScreen(/*applyWeather=*/false);
        break;
    // Status and save return without afterScreen, so weather, area and quitting are not checked
    // again.
    case MapCommand::Status:
        OpenScreen(ctx_, ScreenId::Character);
        break;
    case MapCommand::Save:
        OpenScreen(ctx_, ScreenId::Game);
        break;
    case MapCommand::SaveRefused:
        story->story.sayTrainerLine(QString::fromLatin1(kOnlySaveInTown));
        break;
    case MapCommand::StepFailed:
        ctx_.dialogs->messageBox(result.step.failure, MsgButtons::Ok, MsgIcon::Error);
        break;
    case MapCommand::None:
    case MapCommand::Dialogue:
    case MapCommand::Stepped:
        break;
    }
    // Doors and stairs change AreaId inside HandleMapKey; recording it here keeps afterScreen from
    // taking that for travel through the area list.
    shownArea_ = s.AreaId; // doors and stairs load their own maps
    main->update();
}

void frmMap::arrive(Place place) {
    GameState& s = ctx_.state;
    const PlaceOutcome outcome = ArriveAtPlace(s, place);
    switch (outcome.action) {
    case PlaceAction::Talk:
        story->story.talkAt(s.AreaId, s.HeroX, s.HeroY);
        return;
    // The question's wording depends on whether the board address in the player's extra settings
    // file is local; only Yes opens the community board.
    case PlaceAction::AskCommunityBoard:
        if (ctx_.dialogs->messageBox(
                BoardIsLocal(BoardAddress(ReadExtraSettings(PlayerFile(ctx_, kExtraSettingsFile))))
                    ? kLocalBoardQuestion
                    : kBoardQuestion,
                MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Community Board")) == MsgResult::Yes) {
            OpenScreen(ctx_, ScreenId::Magazine);
        }
        return;
    case PlaceAction::SnackShop:
        OpenScreen(ctx_, ScreenId::Items);
        break;
    case PlaceAction::ChickenChooser:
        OpenScreen(ctx_, ScreenId::Choose); // it opens the tournament list or the healing itself
        break;
    case PlaceAction::ServiceScreen:
        OpenScreen(ctx_, ScreenId::Kill);
        break;
    case PlaceAction::TournamentList:
        OpenScreen(ctx_, ScreenId::Tournaments);
        break;
    case PlaceAction::Message:
        story->story.sayTrainerLine(outcome.message);
        return;
    }
    // The player spent longer in the place's screen than a step lasts: the next key walks.
    moveTrue.stop();
    lock.fire();
    // A fight may have been won or lost behind these screens.
    drawView();
}

void ShowMap(GameContext& ctx) {
    // At most one map is loaded; a second call does nothing.
    if (ctx.navigator && ctx.navigator->isLoaded(ScreenId::Map)) {
        return;
    }
    // The area's map loads before the window is built, so the constructor always starts with its
    // data in place.
    if (!LoadMapArea(ctx)) {
        return;
    }
    auto* screen = new frmMap(ctx);
    // Closing the window deletes it, which the quit path in afterScreen depends on.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (ctx.navigator) {
        ctx.navigator->add(ScreenId::Map, screen);
    }
    screen->show();
    MakeNotTopmost(*screen);
}
