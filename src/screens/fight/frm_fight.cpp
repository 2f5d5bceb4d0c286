/*
 * Builds and runs the real-time fight screen. The constructor creates the controls and timers,
 * loads the pictures, registers as the session's FightListener and wires the timers and command
 * labels to the engine. The engine reports back through the listener methods, which set the bars,
 * captions, guard labels and the two speed timers. When the fight is decided, an outcome timer
 * fires and hands control to onEnemyDead or onHeroDead. The walk, taunt, clean and talk timers
 * only animate the arena and its speech bubbles. Keys arrive through a key preview and are passed
 * to the engine.
 */
#include "screens/fight/frm_fight.h"

#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/world/map_sprites.h"
#include "screens/fight/fight_words.h"
#include "screens/kit/pixel_picture.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
// The black fight area covers 719 x 540 of the 800 x 600 screen from (40, 30). The border tiles
// are painted on the screen around it.
constexpr int kFightAreaX = 40;
constexpr int kFightAreaY = 30;
constexpr int kFightAreaWidth = 719;
constexpr int kFightAreaHeight = 540;
constexpr int kTileSize = 48;
// The opponent's HP and behavior numbers: right edge two pixels before its bars (at 568), room for four
// digits.
constexpr int kOpponentNumberRight = 566;
constexpr int kNumberWidth = 40;

// Fonts in pixels: 19 commands, 16 message line, 13 names/numbers/titles, 11 status and bubbles.
constexpr double kCommandPt = 14.25;
constexpr double kTalkPt = 12;
constexpr double kNumberPt = 9.75;
constexpr double kStatusPt = 8.25;

// Left and top alignment is the default; right-aligned numbers and centred names or bubbles pass
// their own.
LabelStyle Style(double pointSize, bool bold, const QColor& color,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    LabelStyle style;
    style.pointSize = pointSize;
    style.bold = bold;
    style.color = color;
    style.alignment = alignment;
    return style;
}

// Where the border tiles go, outside the fight area.
std::vector<QPoint> BorderTilePositions() {
    std::vector<QPoint> at;
    // Top row: 17 tiles at x 0 to 768, y 0.
    for (int i = 0; i <= 16; ++i) {
        at.push_back({kTileSize * i, 0});
    }
    // Two bottom rows at y 528 and 576, each of 15 tiles from x 48 to 720.
    for (int y : {528, 576}) {
        for (int j = 1; j <= 15; ++j) {
            at.push_back({kTileSize * j, y});
        }
    }
    // Left column at x 0, 12 tiles from y 48 to 576.
    for (int i = 1; i <= 12; ++i) {
        at.push_back({0, kTileSize * i});
    }
    // Two right columns at x 720 and 768, 12 tiles each from y 48 to 576. Parts of tiles that
    // reach into the fight area are covered by it, because it is a child widget with its own
    // background.
    for (int x : {720, 768}) {
        for (int j = 1; j <= 12; ++j) {
            at.push_back({x, kTileSize * j});
        }
    }
    return at;
}

void ApplyTimer(QTimer* timer, TickTimer state) {
    // Only a real change restarts the timer, so a periodic tick keeps its schedule.
    if (timer->interval() != state.interval) {
        timer->setInterval(state.interval);
    }
    // Starting an active QTimer would restart its countdown, so start and stop run only on a
    // change of state.
    if (state.running && !timer->isActive()) {
        timer->start();
    } else if (!state.running && timer->isActive()) {
        timer->stop();
    }
}
} // namespace

// Every bar has the same 65 x 9 size; only the position and the fill colour vary.
FightBar::FightBar(QWidget* parent, int x, int y, const QColor& fill) : QWidget(parent), fill_(fill) {
    setGeometry(x, y, 65, 9);
}

void FightBar::setMaximum(int maximum) {
    maximum_ = maximum;
    update();
}

void FightBar::setValue(int value) {
    value_ = value;
    update();
}

void FightBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(48, 48, 48));
    const int inner = width() - 2;
    // The fill spans the 63 pixels inside the frame. For a value of 50 and a maximum of 100,
    // lround(31.5) gives 32 pixels. A maximum of 0 or less gives no fill, and the clamp keeps
    // values outside the range inside the frame.
    const int filled =
        maximum_ > 0 ? std::clamp(static_cast<int>(std::lround(inner * double(value_) / maximum_)), 0, inner)
                     : 0;
    p.fillRect(1, 1, filled, height() - 2, fill_);
    p.setPen(QColor(160, 160, 160));
    // With a one-pixel pen, drawRect covers one pixel past the rect's right and bottom edges, so
    // the rect is shrunk by one to keep the outline inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The walkers start the opponent's chicken at (400, 440) and the hero's at (296, 416). The hero's
// type comes from the fighting slot.
frmFight::frmFight(GameContext& ctx, FightSession& session, ScreenId id, QWidget* parent)
    : QWidget(parent), ctx_(ctx), session_(session), engine_(session.engine()),
      opponentWalker_(400, 440, ctx.state.OppType),
      heroWalker_(296, 416, ctx.state.ChickenType[FightingSlot(ctx.state)]), taunts_(ctx.state, *ctx.random) {
    setObjectName(ScreenName(id));
    // The screen deletes itself on close, so callers hold it through a QPointer or let it go.
    setAttribute(Qt::WA_DeleteOnClose);
    SetupScreen(*this, 800, 600, /*inTaskBar=*/true, QStringLiteral("Vorlund"));
    setFocusPolicy(Qt::StrongFocus);
    if (ctx_.navigator) {
        ctx_.navigator->add(id, this);
    }

    // Must run before anything below: the captions, pictures and connections all use controls and
    // timers created here.
    buildControls();
    ctx_.sound->playEffect(Effect::FightOpenClose);
    loadPictures();
    // Auto Attack carries over from the game state, so the label shows from the first frame.
    lblAuto->setVisible(ctx_.state.AutoAttack != kFalse);
    if (ctx_.state.AutoAttack != kFalse) {
        // Carried over from the last fight: said plainly at the start, so that an Escape pressed for
        // something else does not switch it off unseen and leave the fight waiting.
        SetCaption(lblAuto, kAutoAttackNotice);
        tmrAutoNotice = new QTimer(this);
        tmrAutoNotice->setSingleShot(true);
        // A single shot after kAutoAttackNoticeMs, 3000 ms, puts the short caption back.
        connect(tmrAutoNotice, &QTimer::timeout, this, [this] { SetCaption(lblAuto, kAutoAttackCaption); });
        tmrAutoNotice->start(kAutoAttackNoticeMs);
    }
    // Registered only once the controls exist, since every listener callback writes to them.
    session_.observe(this);
    const int type = ctx_.state.ChickenType[FightingSlot(ctx_.state)];
    // Only chicken types 1 to 6 have a special ability name; any other type leaves the Special
    // command's caption blank.
    SetCaption(lbl3[Command::Special],
               type >= 1 && type <= 6 ? QString::fromLatin1(ChickenTypeFor(type).special) : QString());

    // The speed timers drive the engine's turns. Their interval and running state are set only
    // through timerChanged.
    connect(tmrSpeed1, &QTimer::timeout, this, [this] { engine_.heroTick(); });
    connect(tmrSpeed2, &QTimer::timeout, this, [this] { engine_.opponentTick(); });
    connect(tmrEnemyDead, &QTimer::timeout, this, [this] { outcomeFired(tmrEnemyDead, onEnemyDead); });
    connect(tmrHeroDead, &QTimer::timeout, this, [this] { outcomeFired(tmrHeroDead, onHeroDead); });
    connect(tmrChickenWalk, &QTimer::timeout, this, [this] { walk(); });
    connect(tmrTaunt, &QTimer::timeout, this, [this] { opponentTaunt(); });
    // The hero's taunt timer takes its next interval from the taunts after each firing, whether or
    // not a line was said.
    connect(tmrTaunt2, &QTimer::timeout, this, [this] {
        if (const auto line = taunts_.heroFired()) {
            showHeroTaunt(*line);
        }
        tmrTaunt2->setInterval(taunts_.heroTimer.interval);
    });
    // The clean timers hide a bubble once and stop; showing the next taunt restarts them.
    connect(tmrClean1, &QTimer::timeout, this, [this] {
        lblPeople[0]->hide();
        tmrClean1->stop();
    });
    connect(tmrClean2, &QTimer::timeout, this, [this] {
        lblPeople[1]->hide();
        tmrClean2->stop();
    });
    connect(tmrTalk, &QTimer::timeout, this, [this] {
        tmrTalk->stop();
        lblTalk->hide();
    });
    for (int i = 0; i < Command::Count; ++i) {
        // Hovering only moves the highlight while the hero waits, whereas a click also needs
        // canCommand and then carries out the command.
        connect(lbl3[i], &GameLabel::mouseMoved, this, [this, i] {
            if (engine_.heroWaiting()) {
                engine_.selectCommand(i);
            }
        });
        connect(lbl3[i], &GameLabel::clicked, this, [this, i] {
            if (engine_.canCommand()) {
                engine_.selectCommand(i);
                engine_.carryOut();
            }
        });
    }
    // The speed and outcome timers are not started here: the engine starts the speed timers
    // through timerChanged, and fightDecided starts the outcome timers. tmrClean1 starts with the
    // hero's first taunt.
    tmrChickenWalk->start();
    tmrTaunt->start();
    tmrTaunt2->start();
    tmrClean2->start();
    tmrTalk->start();
    // The handler returns whether the key was used.
    InstallKeyPreview(*this,
                      [this](int vk, Qt::KeyboardModifiers modifiers) { return handleKey(vk, modifiers); });
}

// Stops every timer and detaches from the session before the object goes, since the session
// outlives the screen.
frmFight::~frmFight() {
    stopAllTimers();
    session_.observe(nullptr);
}

// The engine and outcome timers are precise; the walking, taunt and talk timers can be coarse.
QTimer* frmFight::makeTimer(int interval, bool precise) {
    auto* timer = new QTimer(this);
    timer->setInterval(interval);
    timer->setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    return timer;
}

// Creation order is stacking order: later widgets draw over earlier ones, which is why the arena
// comes first.
void frmFight::buildControls() {
    fightArea = new QWidget(this);
    fightArea->setGeometry(kFightAreaX, kFightAreaY, kFightAreaWidth, kFightAreaHeight);
    fightArea->setAutoFillBackground(true);
    QPalette black = fightArea->palette();
    black.setColor(QPalette::Window, GameColor::Black);
    fightArea->setPalette(black);
    QWidget* area = fightArea;

    // The arena first, so everything else stands on it.
    Image1 = MakePicture(area, 0, 104, 719, 401);
    img37 = MakePicture(area, 8, 8, 65, 65);
    img38 = MakePicture(area, 648, 8, 64, 64);

    // Index 0 is the hero and index 1 the opponent for HP; 2 and 3 for behavior; 5 and 7 for
    // speed, matching the numbers used in speedBarChanged.
    speed[0] = new FightBar(area, 88, 8, QColor(0, 200, 0));
    speed[1] = new FightBar(area, 568, 8, QColor(0, 200, 0));
    speed[2] = new FightBar(area, 88, 24, QColor(0, 140, 255));
    speed[3] = new FightBar(area, 568, 24, QColor(0, 140, 255));
    speed[5] = new FightBar(area, 88, 40, QColor(255, 200, 0));
    speed[7] = new FightBar(area, 568, 40, QColor(255, 200, 0));
    // The HP bars get their maximum on each refresh; the behavior and speed bars have fixed
    // maxima.
    speed[2]->setMaximum(kBehaviorMax);
    speed[3]->setMaximum(kBehaviorMax);
    speed[5]->setMaximum(kSpeedBarFull);
    speed[7]->setMaximum(kSpeedBarFull);

    const LabelStyle number = Style(kNumberPt, true, GameColor::White);
    const LabelStyle status = Style(kStatusPt, true, GameColor::Red);
    Label13 = MakeLabel(area, 344, 8, 0, 0, QStringLiteral("Health"), number);
    Label12 = MakeLabel(area, 336, 24, 0, 0, QStringLiteral("Behavior"), number);
    Label4 = MakeLabel(area, 344, 40, 0, 0, QStringLiteral("Speed"), number);
    lblHP1 = MakeLabel(area, 166, 8, 0, 0, QStringLiteral("0"), number);
    lblBEH1 = MakeLabel(area, 166, 24, 0, 0, QStringLiteral("0"), number);
    // The opponent's numbers end where a two-digit one ends, clear of its bars, and grow to the left, so
    // three digits (100 HP, full behavior) never run into a bar.
    const LabelStyle numberRight = Style(kNumberPt, true, GameColor::White, Qt::AlignRight | Qt::AlignTop);
    // The box runs from x 526 to 566 and is right-aligned, so every number ends at 566, two pixels
    // before the bar at 568.
    lblHP2 = MakeLabel(area, kOpponentNumberRight - kNumberWidth, 8, kNumberWidth, 17, QStringLiteral("0"),
                       numberRight);
    lblBEH2 = MakeLabel(area, kOpponentNumberRight - kNumberWidth, 24, kNumberWidth, 17, QStringLiteral("0"),
                        numberRight);
    lblBlock1 =
        MakeLabel(area, 88, 56, 0, 0, QStringLiteral("DEFEND"), Style(kStatusPt, true, GameColor::White));
    lblBlock2 =
        MakeLabel(area, 568, 56, 0, 0, QStringLiteral("DEFEND"), Style(kStatusPt, true, GameColor::White));
    // The guard labels stay hidden until guardChanged turns one on.
    lblBlock1->hide();
    lblBlock2->hide();

    weapon[0] = MakePicture(area, 88, 72, 17, 17);
    weapon[1] = MakePicture(area, 544, 72, 17, 17);
    arm[0] = MakePicture(area, 136, 72, 17, 17);
    arm[1] = MakePicture(area, 592, 72, 17, 17);
    lblWPN1 = MakeLabel(area, 118, 72, 0, 0, QStringLiteral("0"), number);
    lblWPN2 = MakeLabel(area, 574, 72, 0, 0, QStringLiteral("0"), number);
    lblARM1 = MakeLabel(area, 166, 72, 0, 0, QStringLiteral("0"), number);
    lblARM2 = MakeLabel(area, 622, 72, 0, 0, QStringLiteral("0"), number);

    lblSnack = MakeLabel(area, 208, 8, 81, 17, QString(), status);
    lblBeh = MakeLabel(area, 208, 24, 0, 0, QString(), status);
    lblBeh3 = MakeLabel(area, 448, 24, 0, 0, QString(), status);
    lblAuto = MakeLabel(area, 208, 40, 0, 0, kAutoAttackCaption, status);
    // The modifier labels and the Auto Attack label show only when refreshed or the Auto Attack
    // state makes them visible.
    lblBeh->hide();
    lblBeh3->hide();
    lblAuto->hide();

    const LabelStyle name = Style(kNumberPt, true, GameColor::White, Qt::AlignHCenter | Qt::AlignTop);
    lblName1 = MakeLabel(area, 8, 80, 73, 17, ctx_.state.TrainerName, name);
    lblName2 = MakeLabel(area, 640, 80, 73, 17, ctx_.state.OppTrainerName, name);
    lblTalk = MakeLabel(area, 176, 80, 393, 25, QStringLiteral("The match has begun!"),
                        Style(kTalkPt, true, GameColor::Red, Qt::AlignHCenter | Qt::AlignTop));

    // The snowy Arctic arena needs dark bubbles.
    const QColor bubble = ctx_.state.Stage == 1 ? GameColor::Black : GameColor::White;
    const LabelStyle taunt = Style(kStatusPt, true, bubble, Qt::AlignHCenter | Qt::AlignVCenter);
    lblPeople[0] = MakeLabel(area, 136, 368, 169, 33, QString(), taunt);
    lblPeople[1] = MakeLabel(area, 432, 368, 161, 33, QString(), taunt);
    // The bubbles wrap long taunts inside their fixed boxes and stay hidden until a taunt fills
    // them.
    for (GameLabel* people : lblPeople) {
        people->setWordWrap(true);
        people->hide();
    }

    // Trainer figures keep their pixels: scaled by a whole factor, never smoothed.
    pic[11] = new PixelPicture(area, 200, 416, 41, 65);
    pic[1] = new PixelPicture(area, 488, 416, 41, 65);
    // Picture 3 is the opponent's chicken and 4 the hero's; each box starts at its walker's
    // position.
    for (int n : {3, 4}) {
        const ChickenWalker& w = walker(n);
        pic[n] = new QLabel(area);
        pic[n]->setGeometry(w.position().x(), w.position().y(), 41, 41);
        pic[n]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pic[n]->hide(); // each chicken appears with its first step
    }

    // The icons sit 24 pixels left of their captions. The Special caption is empty here and is
    // filled in the constructor from the chicken type.
    const std::array<int, 4> iconX{104, 248, 400, 544};
    const std::array<int, 4> commandX{128, 272, 424, 568};
    const std::array<const char*, 4> captions{"Attack", "Defend", "", "Snack"};
    for (int i = 0; i < Command::Count; ++i) {
        img3[i] = MakePicture(area, iconX[i], 512, 17, 17);
        lbl3[i] = MakeLabel(area, commandX[i], 512, 0, 0, QString::fromLatin1(captions[i]),
                            Style(kCommandPt, false, GameColor::White));
    }

    // The speed timers start with interval 0; their real interval arrives through timerChanged
    // before they run.
    tmrSpeed1 = makeTimer(0, true);
    tmrSpeed2 = makeTimer(0, true);
    tmrEnemyDead = makeTimer(kOutcomeDelay, true);
    tmrHeroDead = makeTimer(kOutcomeDelay, true);
    tmrChickenWalk = makeTimer(200, false);
    // Both taunt timers start at kFirstMs; later intervals come from the taunts after each firing.
    tmrTaunt = makeTimer(FightTaunts::kFirstMs, false);
    tmrTaunt2 = makeTimer(FightTaunts::kFirstMs, false);
    // The clean timers keep a taunt bubble up for 2 s, and the talk timer keeps the message line
    // up for 5 s.
    tmrClean1 = makeTimer(2000, false);
    tmrClean2 = makeTimer(2000, false);
    tmrTalk = makeTimer(5000, false);
}

void frmFight::loadPictures() {
    const GameState& s = ctx_.state;
    const int type = s.ChickenType[FightingSlot(s)];
    // Attack, defend and snack use arm pictures 1, 2 and 3; the special one is type + 3, so type 1
    // gives 4 and type 6 gives 9.
    img3[Command::Attack]->setPixmap(LibraryPixmap(ctx_, PicGroup::arm, 1));
    img3[Command::Defend]->setPixmap(LibraryPixmap(ctx_, PicGroup::arm, 2));
    img3[Command::Special]->setPixmap(LibraryPixmap(ctx_, PicGroup::arm, type + 3));
    img3[Command::Snack]->setPixmap(LibraryPixmap(ctx_, PicGroup::arm, 3));
    Image1->setPixmap(LibraryPixmap(ctx_, PicGroup::battle, s.Stage));
    pic[11]->setPixmap(LibraryPixmap(ctx_, PicGroup::img9, s.TrainerPic));
    // The champions of Town and Castle are full figures; everyone else is one of the screen's own.
    const bool champion = s.storyMode() && (s.Stage == kTownStage || s.Stage == kFinalStage);
    pic[1]->setPixmap(LibraryPixmap(ctx_, champion ? PicGroup::img8 : PicGroup::standing, s.OppTrainerPic));
    // Picture 0 is shown on every weapon and armour icon.
    for (QLabel* icon : weapon) {
        icon->setPixmap(LibraryPixmap(ctx_, PicGroup::weapon, 0));
    }
    for (QLabel* icon : arm) {
        icon->setPixmap(LibraryPixmap(ctx_, PicGroup::arm, 0));
    }
    img37->setPixmap(LibraryPixmap(ctx_, PicGroup::img, s.TrainerPic));
    img38->setPixmap(LibraryPixmap(ctx_, PicGroup::img, s.OppTrainerPic));
}

// Each pointer is checked before use.
void frmFight::stopAllTimers() {
    for (QTimer* timer : {tmrEnemyDead, tmrHeroDead, tmrClean1, tmrClean2, tmrTaunt, tmrTaunt2, tmrSpeed1,
                          tmrSpeed2, tmrTalk, tmrChickenWalk}) {
        if (timer) {
            timer->stop();
        }
    }
}

void frmFight::outcomeFired(QTimer* timer, const std::function<void()>& handler) {
    // Stopped first, so the single outcome is handled once, even if the handler takes time.
    timer->stop();
    if (handler) {
        // The handler is left to close the screen, as FightWon and FightLost do through
        // stopAndClose.
        handler();
        return;
    }
    stopAllTimers();
    close();
}

void frmFight::say(FightLine line) {
    // Restarting the talk timer keeps each new line up for the full 5 s, counted from the latest
    // line.
    tmrTalk->stop();
    tmrTalk->start();
    lblTalk->setText(FightLineText(line, ctx_.state));
    lblTalk->show();
}

void frmFight::refreshed(const FightDisplay& d) {
    // The maxima are set on every refresh, before the values, so each fill is measured against the
    // current maximum.
    speed[0]->setMaximum(d.heroMaxHP);
    speed[0]->setValue(d.heroHP);
    speed[1]->setMaximum(d.opponentMaxHP);
    speed[1]->setValue(d.opponentHP);
    speed[2]->setValue(d.heroBehavior);
    speed[3]->setValue(d.opponentBehavior);
    SetCaption(lblHP1, QString::number(d.heroHP));
    SetCaption(lblHP2, QString::number(d.opponentHP));
    SetCaption(lblBEH1, QString::number(d.heroBehavior));
    SetCaption(lblBEH2, QString::number(d.opponentBehavior));
    lblSnack->setText(SnackCaption(d.snacks));
    SetCaption(lblBeh, BehaviorModifierCaption(d.heroModifier));
    // A modifier of 0 has an empty caption, so its label is hidden as well.
    lblBeh->setVisible(d.heroModifier != 0);
    SetCaption(lblBeh3, BehaviorModifierCaption(d.opponentModifier));
    lblBeh3->setVisible(d.opponentModifier != 0);
    SetCaption(lblWPN1, QString::number(d.heroAttack));
    SetCaption(lblARM1, QString::number(d.heroArmor));
    SetCaption(lblWPN2, QString::number(d.opponentAttack));
    SetCaption(lblARM2, QString::number(d.opponentArmor));
}

void frmFight::speedBarChanged(Side side, int value) {
    // A chicken waiting for its command has a full bar, though the rules count the next fill from 0.
    const bool waiting = side == Side::Hero && engine_.canCommand();
    // The opponent's bar always shows the reported value.
    speed[side == Side::Hero ? 5 : 7]->setValue(waiting ? kSpeedBarFull : value);
}

void frmFight::guardChanged(Side side, bool on, GuardLabel label) {
    GameLabel* indicator = side == Side::Hero ? lblBlock1 : lblBlock2;
    SetCaption(indicator, GuardCaption(label));
    // The caption is set even when the label is being hidden, so it is ready when the label shows
    // again.
    indicator->setVisible(on);
}

void frmFight::timerChanged(Side side, TickTimer timer) {
    // Hero reports go to tmrSpeed1 and opponent reports to tmrSpeed2.
    ApplyTimer(side == Side::Hero ? tmrSpeed1 : tmrSpeed2, timer);
}

void frmFight::commandsHighlighted(int selected) {
    for (int i = 0; i < Command::Count; ++i) {
        // A negative selection leaves every caption white.
        lbl3[i]->setTextColor(i == selected ? GameColor::Red : GameColor::White);
    }
    if (selected < 0) {
        // The command is given: the bar starts filling again.
        speed[5]->setValue(engine_.hero().speedBar);
    }
}

void frmFight::fightDecided(FightOutcome outcome) {
    (outcome == FightOutcome::Won ? tmrEnemyDead : tmrHeroDead)->start();
    tmrChickenWalk->stop();
}

void frmFight::opponentTaunted(const QString& text) {
    lblPeople[1]->setText(text);
    lblPeople[1]->show();
    tmrClean2->stop();
    tmrClean2->start();
}

bool frmFight::handleKey(int vk, Qt::KeyboardModifiers modifiers) {
    GameState& s = ctx_.state;
    bool used = false;
    // Shift+Q, Escape and the taunt key work at any time. The direction and select keys need
    // canCommand, so before that they return only what the first three used.
    if (vk == Vk::Q && (modifiers & Qt::ShiftModifier)) {
        engine_.winAtOnce(); // arcade only; the engine ignores it in story mode
        used = true;
    }
    if (vk == Vk::Escape) {
        SetCaption(lblAuto, kAutoAttackCaption);
        // The caption is reset first, so the long notice shown at the start never comes back when
        // the mode toggles.
        lblAuto->setVisible(engine_.toggleAutoAttack());
        used = true;
    }
    if (vk == s.KeyTaunt) {
        // A hero taunt is ignored while the hero's bubble is up; tmrClean1 stops itself once the
        // bubble hides, so an active timer means a bubble is showing.
        if (!tmrClean1->isActive()) {
            heroTaunt();
        }
        used = true;
    }
    if (!engine_.canCommand()) {
        return used;
    }
    // Right and down move to the next command; left and up move to the previous one.
    if (vk == s.KeyRight || vk == s.KeyDown) {
        engine_.selectNext();
        return true;
    }
    if (vk == s.KeyLeft || vk == s.KeyUp) {
        engine_.selectPrevious();
        return true;
    }
    if (vk == s.KeySelect) {
        engine_.carryOut();
        return true;
    }
    return used;
}

void frmFight::heroTaunt() {
    showHeroTaunt(taunts_.heroLine());
}

void frmFight::showHeroTaunt(const QString& line) {
    // Restarting the timer gives each new bubble its full 2 s.
    tmrClean1->stop();
    tmrClean1->start();
    lblPeople[0]->setText(line);
    lblPeople[0]->show();
}

void frmFight::opponentTaunt() {
    // Started without a stop; if it is already running, QTimer::start restarts it.
    tmrClean2->start();
    lblPeople[1]->setText(taunts_.opponentFired());
    lblPeople[1]->show();
    // The next opponent taunt waits for the interval the taunts report after this one.
    tmrTaunt->setInterval(taunts_.opponentTimer.interval);
}

void frmFight::walk() {
    for (int n : {3, 4}) {
        ChickenWalker& w = n == 3 ? opponentWalker_ : heroWalker_;
        // A walker that does not step leaves its chicken where it is and does not show it yet.
        if (!w.step(*ctx_.random)) {
            continue;
        }
        pic[n]->move(w.position());
        // A negative frame keeps the previous picture and only moves the chicken.
        if (w.frame() >= 0) {
            pic[n]->setPixmap(walkingSprite(w.frame()));
        }
        pic[n]->show();
    }
}

QPixmap frmFight::walkingSprite(int frame) {
    // Frames are cached by number, so each masked image is built once per screen.
    const auto cached = sprites_.constFind(frame);
    if (cached != sprites_.constEnd()) {
        return *cached;
    }
    QPixmap result;
    // Without a picture library, an empty pixmap is cached for the frame.
    if (ctx_.pictures) {
        // Drawn as the map draws the chicken: only its figure, the arena everywhere else.
        result = QPixmap::fromImage(
            MaskedSpriteImage(ctx_.pictures->image(PicGroup::Tiles, frame),
                              ctx_.pictures->image(PicGroup::Tiles, ChickenSpriteMask(frame))));
    }
    sprites_.insert(frame, result);
    return result;
}

void frmFight::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus goes to the screen so its keys reach the key preview.
    setFocus();
    // Paints before the first show draw nothing; the first show enables the border and asks for
    // one repaint.
    if (!borderPainted_) {
        borderPainted_ = true;
        update();
    }
}

void frmFight::paintEvent(QPaintEvent*) {
    if (!borderPainted_) {
        return;
    }
    const QPixmap tile = LibraryPixmap(ctx_, PicGroup::tile, ctx_.state.BackgroundTile);
    // If the background tile has no picture, the border is left unpainted.
    if (tile.isNull()) {
        return;
    }
    QPainter painter(this);
    for (const QPoint& at : BorderTilePositions()) {
        painter.drawPixmap(QRect(at, QSize(kTileSize, kTileSize)), tile);
    }
}

void frmFight::closeEvent(QCloseEvent* event) {
    stopAllTimers();
    // The closing sound plays once, even when the screen is closed again after the outcome handler
    // has already closed it.
    if (!closed_) {
        closed_ = true;
        ctx_.sound->playEffect(Effect::FightOpenClose);
    }
    QWidget::closeEvent(event);
}
