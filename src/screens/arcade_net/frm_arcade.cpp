/*
 * Builds the arcade options window: a main column of lists with a two-entry menu ("( Return )", "(
 * Start )"), and two hidden customise frames of six stat sliders each, the opponent's with a
 * seventh row for its type list. Every control writes each change into settings_ as it happens, so
 * settings_, not the widgets, is what start() saves and fights with. load() fills the controls
 * through applySettings, whose setters feed those same handlers. While a frame is open the main
 * menu is inactive and every key goes to handleFrameKey; closing the frames hands the keys back to
 * the menu. ShowArcade builds, loads, shows modally and then deletes the window.
 */
#include "screens/arcade_net/frm_arcade.h"

#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_setup.h"
#include "screens/fight/fight_flow.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {
// Frame indexes for frame1, frameMenus_, Command1 and the first dimension of the index tables
// below.
constexpr int kOpponentFrame = 0;
constexpr int kPlayerFrame = 1;
// The opponent frame's row after the six sliders: its type list.
constexpr int kTypeRow = 6;

// The frames' fill colour, the same grey the frame's style sheet paints.
const QColor kFrameGrey(192, 192, 192);

// Slider and value label indexes of each frame's rows (health, power, defense, speed, attack, armor).
constexpr std::array<std::array<int, 6>, 2> kSliderIndex{{{0, 1, 2, 3, 4, 5}, {11, 10, 9, 8, 7, 6}}};
// For example, the player's speed (frame 1, row 3) is HScroll1[8], with its value shown in
// lbl8[24].
constexpr std::array<std::array<int, 6>, 2> kValueLabelIndex{
    {{6, 9, 11, 13, 15, 17}, {30, 28, 26, 24, 22, 20}}};
// The y of each row inside a frame, 24 px apart.
constexpr std::array<int, 6> kRowY{48, 72, 96, 120, 144, 168};

// Shown when the mouse is over the backdrop rather than over a caption.
const QString kHelpIdle = QStringLiteral("Move your mouse over a caption to get an explanation.");

// Pairs an lbl8 caption slot with the help text that hovering over it shows.
struct CaptionHelp {
    int lbl8;
    const char* text;
};
// The lbl8 slots must match the constructor's: 1 game type, 0 difficulty, 2 snacks, 3 stage, 4
// chicken type, 7 rank.
constexpr std::array<CaptionHelp, 6> kCaptionHelp{{
    {1, "Game Type:  Deathmatch - a one on one battle to the death.    Survival - No special chicken "
        "abilities allowed!   Behavior - Start with full behavior."},
    {0, "Game Difficulty:  How hard your opponent will be, ie, how much hp they have, their attack power, "
        "etc.  You can customize stats by clicking the plus sign.  To override the difficulty and use your "
        "custom stats, click custom."},
    {2, "Amount Of Snacks:  The amount of snacks both trainers start out with."},
    {3, "Game Stage:  The level you will fight in."},
    {4, "Chicken Type:  The type of chicken you will have.  Type affects special ability as well as stats."},
    {7, "Chicken Rank:  Affects your chicken's stats, the higher the rank, the stronger it will be.  To "
        "customize everything, click on the plus sign.  Check the custom box to override rank and use your "
        "custom settings."},
}};

// The list order gives the gameType index stored in the settings.
const char* const kGameTypes[] = {"Deathmatch", "Survival", "Behavior"};

LabelStyle captionStyle() {
    LabelStyle style;
    style.family = QStringLiteral("MS Sans Serif");
    style.pointSize = 8.25;
    return style;
}

LabelStyle menuStyle() {
    LabelStyle style;
    style.pointSize = 12;
    style.bold = true;
    return style;
}

// Every list on this screen is 153 px wide.
QComboBox* makeCombo(QWidget* parent, int x, int y, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    combo->setGeometry(x, y, 153, 21);
    combo->addItems(items);
    return combo;
}

// The chicken types in table order, then "Random", so Random's index equals the table's size; both
// type lists use it.
QStringList typeList() {
    QStringList items;
    for (const ChickenTypeInfo& type : kChickenTypes) {
        items << QString::fromLatin1(type.listName);
    }
    items << QStringLiteral("Random");
    return items;
}

QCheckBox* makeCheck(QWidget* parent, int x, int y) {
    auto* check = new QCheckBox(QStringLiteral("Custom"), parent);
    check->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    // Tall enough for the box and the text, centred on the "+" beside it; the text stops short of the "+"
    // (one pixel narrower than the game's 57, with a tighter gap after the box).
    check->setGeometry(x, y - 2, 55, 17);
    check->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
    // The text is always black, whatever the system palette gives.
    QPalette p = check->palette();
    p.setColor(QPalette::WindowText, GameColor::Black);
    check->setPalette(p);
    return check;
}

QPushButton* makePlus(QWidget* parent, QCheckBox* check, int x, int y) {
    auto* button = new QPushButton(QStringLiteral("+"), parent);
    button->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    button->setGeometry(x, y, 17, 13);
    // The "+" never takes keyboard focus; it is used with the mouse.
    button->setFocusPolicy(Qt::NoFocus);
    // Where the system's font is wider, the "+" moves right rather than cover the box's text.
    const int needed = check->sizeHint().width();
    // For example, a box at x 32 whose text needs 60 px reaches 92, at or past a "+" at 88, so the
    // box grows to 60 and the "+" moves to 93.
    if (check->x() + needed >= x) {
        check->resize(needed, check->height());
        button->move(check->x() + needed + 1, y);
    }
    return button;
}
} // namespace

frmArcade::frmArcade(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmArcade"));
    SetupScreen(*this, 398, 414, /*inTaskBar=*/false);

    picture1 = MakeBackdrop(ctx_, this, 8, 8, 377, 377);
    // Leaving a caption restores the idle help and, while the menu takes the keys, shows its
    // cursor again.
    connect(picture1, &GameLabel::mouseMoved, this, [this] {
        SetCaption(lblHelp, kHelpIdle);
        if (menu_->isActive()) {
            menu_->highlight();
        }
    });

    LabelStyle heading;
    heading.pointSize = 14.25;
    heading.bold = true;
    lbl[1] = MakeLabel(this, 32, 24, 0, 0, QStringLiteral("Arcade Mode - Set Options"), heading);
    Line1 = MakeRule(this, 32, 360, 56);

    const LabelStyle caption = captionStyle();
    // In line with the other captions (not 2 px further left), so no letter peeks out beside an open frame.
    lbl8[1] = MakeLabel(this, 32, 72, 0, 0, QStringLiteral("Game Type:"), caption);
    QStringList gameTypes;
    for (const char* name : kGameTypes) {
        gameTypes << QString::fromLatin1(name);
    }
    Combo1 = makeCombo(this, 32, 88, gameTypes);

    lbl8[2] = MakeLabel(this, 32, 120, 0, 0, QStringLiteral("# Of Snacks:"), caption);
    QStringList snacks;
    // 0 to 10, so a list index equals the snack count.
    for (int n = 0; n <= 10; ++n) {
        snacks << QString::number(n);
    }
    Combo3 = makeCombo(this, 32, 136, snacks);

    lbl8[3] = MakeLabel(this, 32, 168, 0, 0, QStringLiteral("Game Stage:"), caption);
    QStringList stages;
    for (const char* name : kStageNames) {
        stages << QString::fromLatin1(name);
    }
    // Stages in table order, then "Random" last.
    stages << QStringLiteral("Random");
    Combo4 = makeCombo(this, 32, 184, stages);

    lbl8[0] = MakeLabel(this, 32, 216, 0, 0, QStringLiteral("Game Difficulty:"), caption);
    QStringList difficulties;
    for (const ArcadeDifficulty& row : kArcadeDifficulties) {
        difficulties << QString::fromLatin1(row.name);
    }
    Combo2 = makeCombo(this, 32, 232, difficulties);
    // Index 0 of Check1 and Command1 is the opponent's: the "+" opens frame 0.
    Check1[0] = makeCheck(this, 32, 256);
    Command1[0] = makePlus(this, Check1[0], 88, 256);

    lbl8[32] = MakeLabel(this, 208, 72, 0, 0, QStringLiteral("Chicken Trainer:"), caption);
    QStringList trainers;
    for (const TrainerInfo& trainer : kTrainerChoices) {
        trainers << QString::fromLatin1(trainer.name);
    }
    // load() adds the player's custom trainer name after "Random".
    trainers << QStringLiteral("Random");
    Combo7 = makeCombo(this, 208, 88, trainers);

    lbl8[4] = MakeLabel(this, 208, 120, 0, 0, QStringLiteral("Chicken Type"), caption);
    Combo5 = makeCombo(this, 208, 136, typeList());

    lbl8[7] = MakeLabel(this, 208, 168, 0, 0, QStringLiteral("Chicken Rank"), caption);
    QStringList ranks;
    // Ranks 1 to 10, so the stored index is the rank minus one.
    for (int n = 1; n <= 10; ++n) {
        ranks << QString::number(n);
    }
    Combo8 = makeCombo(this, 208, 184, ranks);
    Check1[1] = makeCheck(this, 208, 208);
    Command1[1] = makePlus(this, Check1[1], 264, 208);

    // Each captioned label shows its own help text while hovered; the text is captured per label.
    for (const CaptionHelp& help : kCaptionHelp) {
        const QString text = QString::fromLatin1(help.text);
        connect(lbl8[help.lbl8], &GameLabel::mouseMoved, this, [this, text] { SetCaption(lblHelp, text); });
    }

    // The hover handlers read lblHelp only when they fire, so creating it after them works.
    lblHelp = MakeLabel(this, 32, 288, 337, 57, kHelpIdle, caption);
    lblHelp->setWordWrap(true);

    const LabelStyle menu = menuStyle();
    // The lbl3 slots match act()'s indexes: 0 Return, 1 Start, 2 and 3 the frames' returns.
    lbl3[1] = MakeLabel(this, 46, 352, 0, 0, QStringLiteral("( Start )"), menu);
    lbl3[0] = MakeLabel(this, 288, 352, 0, 0, QStringLiteral("( Return )"), menu);

    LabelStyle note = captionStyle();
    note.bold = true;
    note.color = GameColor::Red;
    note.alignment = Qt::AlignCenter;
    Label1 =
        MakeLabel(this, 8, 392, 377, 25, QStringLiteral("NOTE:  Press SHIFT and Q to quit a fight"), note);

    // Each frame adds its sliders and value labels into HScroll1 and lbl8 through the index
    // tables.
    buildFrame(kOpponentFrame, QStringLiteral("Customize Opponent's Chicken"));
    buildFrame(kPlayerFrame, QStringLiteral("Customize Your Chicken"));
    lbl8[19] = MakeLabel(frame1[kOpponentFrame], 16, 208, 0, 0, QStringLiteral("Chicken Type:"), caption);
    Combo6 = makeCombo(frame1[kOpponentFrame], 48, 240, typeList());
    // Picking from the opponent's type list makes it the row the keys move while that frame is
    // open.
    connect(Combo6, &QComboBox::activated, this, [this] {
        if (openFrame_ == kOpponentFrame) {
            setFrameRow(kTypeRow);
        }
    });
    lbl3[2] = MakeLabel(frame1[kOpponentFrame], 240, 240, 0, 0, QStringLiteral("( Return )"), menu);
    lbl3[3] = MakeLabel(frame1[kPlayerFrame], 136, 264, 0, 0, QStringLiteral("( Return )"), menu);

    // The entries are in lbl3 order, so the menu's activated index goes straight into act().
    menu_ = MakeGameMenu(ctx, {lbl3[0], lbl3[1]}, GameColor::Black, GameColor::DarkRed, this);
    menu_->setBackItem(0);
    connect(menu_, &MenuController::activated, this, &frmArcade::act);
    // Each frame gets a one-entry menu for its "( Return )", inactive until the frame opens;
    // activating it calls act(2) or act(3), both of which close the frames.
    for (int frame : {kOpponentFrame, kPlayerFrame}) {
        const int entry = frame == kOpponentFrame ? 2 : 3;
        frameMenus_[frame] = MakeGameMenu(ctx, {lbl3[entry]}, GameColor::Black, GameColor::DarkRed, this);
        frameMenus_[frame]->setActive(false);
        frameMenus_[frame]->clearHighlight();
        connect(frameMenus_[frame], &MenuController::activated, this, [this, entry] { act(entry); });
        connect(Command1[frame], &QPushButton::clicked, this, [this, frame] { openFrame(frame); });
    }

    // The options live in settings_; every control writes its change there.
    const auto follow = [this](QComboBox* combo, int ArcadeSettings::*field) {
        // currentIndexChanged also fires on setCurrentIndex, so applySettings and stepRow update
        // settings_ through this too.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, field](int index) { settings_.*field = index; });
        // Seeds the field from the list's current index, so settings_ is complete even before
        // load().
        settings_.*field = combo->currentIndex();
    };
    follow(Combo1, &ArcadeSettings::gameType);
    follow(Combo3, &ArcadeSettings::snacks);
    follow(Combo4, &ArcadeSettings::stage);
    follow(Combo2, &ArcadeSettings::difficulty);
    follow(Combo7, &ArcadeSettings::trainer);
    follow(Combo5, &ArcadeSettings::type);
    follow(Combo8, &ArcadeSettings::rank);
    follow(Combo6, &ArcadeSettings::opponentType);
    // Stored as 0 or 1.
    connect(Check1[0], &QCheckBox::toggled, this, [this](bool on) { settings_.opponentCustom = on ? 1 : 0; });
    connect(Check1[1], &QCheckBox::toggled, this, [this](bool on) { settings_.playerCustom = on ? 1 : 0; });
    // slider() uses at(), so a kStatSliders longer than the six-entry index tables throws rather
    // than reading past them.
    for (int row = 0; row < int(kStatSliders.size()); ++row) {
        connect(slider(kOpponentFrame, row), &QScrollBar::valueChanged, this,
                [this, row](int v) { settings_.opponentStats[row] = v; });
        connect(slider(kPlayerFrame, row), &QScrollBar::valueChanged, this,
                [this, row](int v) { settings_.playerStats[row] = v; });
        settings_.opponentStats[row] = slider(kOpponentFrame, row)->value();
        settings_.playerStats[row] = slider(kPlayerFrame, row)->value();
    }

    // Every key passes through handleKey before the focused control sees it.
    InstallKeyPreview(*this,
                      [this](int vk, Qt::KeyboardModifiers modifiers) { return handleKey(vk, modifiers); });
    // The cursor starts on "( Return )".
    menu_->setCursor(0);
}

void frmArcade::buildFrame(int frame, const QString& title) {
    auto* box = new QGroupBox(title, this);
    box->setFont(GameFont(QStringLiteral("MS Sans Serif"), 8.25));
    // Both frames take the same rectangle, covering the main options.
    box->setGeometry(32, 72, 329, 297);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, kFrameGrey);
    p.setColor(QPalette::WindowText, GameColor::Black);
    box->setPalette(p);
    // The caption sits inside the frame's line, clear of its left edge (the toolkit's own title sat on
    // the edge and lost its first letter), and the whole frame is opaque, so nothing behind shows through.
    box->setStyleSheet(QStringLiteral("QGroupBox { background: rgb(192, 192, 192); border: 1px solid "
                                      "rgb(128, 128, 128); margin: 0px; }"
                                      "QGroupBox::title { subcontrol-origin: border; subcontrol-position: "
                                      "top left; left: 8px; top: 3px; padding: 0px 2px; color: black; }"));
    // Hidden until openFrame shows it.
    box->hide();
    frame1[frame] = box;

    const LabelStyle caption = captionStyle();
    for (int row = 0; row < int(kStatSliders.size()); ++row) {
        const StatSlider& spec = kStatSliders[row];
        rowCaption[frame][row] =
            MakeLabel(box, 16, kRowY[row], 0, 0, QString::fromLatin1(spec.caption), caption);
        auto* bar = new QScrollBar(Qt::Horizontal, box);
        bar->setGeometry(96, kRowY[row], 177, 17);
        bar->setRange(spec.min, spec.max);
        bar->setSingleStep(1);
        // A click in the trough moves a tenth of the range, not one step.
        bar->setPageStep(SliderPageStep(spec));
        // The constructor then copies these starting values into settings_.
        bar->setValue(spec.initial);
        // Reached by a click or setFocus, never by Tab.
        bar->setFocusPolicy(Qt::ClickFocus);
        HScroll1[kSliderIndex[frame][row]] = bar;
        // Using a slider with the mouse makes its row the one the keys move.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, frame, row] {
            if (openFrame_ == frame) {
                setFrameRow(row);
            }
        });
        // The value label sits right of the slider and follows it through valueChanged; with the
        // label as the connection's context, the connection goes when the label does.
        GameLabel* value = MakeLabel(box, 291, kRowY[row], 0, 0, QString::number(spec.initial), caption);
        lbl8[kValueLabelIndex[frame][row]] = value;
        connect(bar, &QScrollBar::valueChanged, value,
                [value](int v) { SetCaption(value, QString::number(v)); });
    }
}

QScrollBar* frmArcade::slider(int frame, int row) const {
    // at() throws for a frame outside 0..1 or a row outside 0..5.
    return HScroll1.at(kSliderIndex.at(frame).at(row));
}

GameLabel* frmArcade::valueLabel(int frame, int row) const {
    return lbl8.at(kValueLabelIndex.at(frame).at(row));
}

bool frmArcade::load() {
    // Each load puts the cursor back on "( Return )".
    menu_->setCursor(0);
    // The custom name is added before the saved index is applied, so a saved trainer index past
    // "Random" can select it.
    Combo7->addItem(ctx_.state.CustomName);
    const std::optional<ArcadeSettings> settings = LoadArcadeSettings(PlayerFile(ctx_, kArcadeFileName));
    // On failure the error is shown and the program is ended; false tells ShowArcade not to show
    // the window.
    if (!settings) {
        ctx_.dialogs->messageBox(kArcadeLoadError, MsgButtons::Ok, MsgIcon::Error, QStringLiteral("Error"));
        EndProgram(ctx_, 1);
        return false;
    }
    applySettings(*settings);
    return true;
}

void frmArcade::applySettings(const ArcadeSettings& s) {
    // settings_ takes the whole struct first; the setters below then emit only for values that
    // change, writing the same values back.
    settings_ = s;
    Combo1->setCurrentIndex(s.gameType);
    Combo3->setCurrentIndex(s.snacks);
    Combo4->setCurrentIndex(s.stage);
    Combo2->setCurrentIndex(s.difficulty);
    Combo7->setCurrentIndex(s.trainer);
    Combo5->setCurrentIndex(s.type);
    Combo8->setCurrentIndex(s.rank);
    Check1[0]->setChecked(s.opponentCustom != 0);
    Combo6->setCurrentIndex(s.opponentType);
    Check1[1]->setChecked(s.playerCustom != 0);
    for (int row = 0; row < int(kStatSliders.size()); ++row) {
        // setValue clamps to the slider's range, and the clamped value reaches settings_ through
        // valueChanged.
        slider(kOpponentFrame, row)->setValue(s.opponentStats[row]);
        slider(kPlayerFrame, row)->setValue(s.playerStats[row]);
    }
}

int frmArcade::selectionIndex() const {
    // The main menu's cursor: 0 "( Return )", 1 "( Start )".
    return menu_->cursor();
}

bool frmArcade::keyPreviewOn() const {
    // False while a frame is open, since openFrame makes the menu inactive.
    return menu_->isActive();
}

bool frmArcade::handleKey(int vk, Qt::KeyboardModifiers modifiers) {
    // An open frame takes every key; otherwise the main menu decides.
    if (openFrame_ >= 0) {
        return handleFrameKey(vk, modifiers);
    }
    return menu_->handleKey(vk);
}

// While a frame is open every key stays in it, so nothing hidden behind it changes: Up and Down (the
// player's or the arrows) and Tab go from row to row, Left and Right step the row's slider or list, Page Up
// and Page Down move a slider a page, Home and End to its ends, Select is the frame's "( Return )" and
// Escape does nothing.
bool frmArcade::handleFrameKey(int vk, Qt::KeyboardModifiers modifiers) {
    // The player's own keys are checked before the arrows, so a configured key equal to an arrow
    // acts as configured.
    const GameState& s = ctx_.state;
    const int rows = frameRows(openFrame_);
    if (vk == s.KeySelect) {
        frameMenus_[openFrame_]->activate(0);
    } else if (vk == s.KeyDown || (vk == Vk::Tab && !(modifiers & Qt::ShiftModifier))) {
        setFrameRow((frameRow_ + 1) % rows);
    } else if (vk == s.KeyUp || vk == Vk::Tab) {
        setFrameRow((frameRow_ + rows - 1) % rows);
    } else if (vk == s.KeyRight) {
        stepRow(QAbstractSlider::SliderSingleStepAdd);
    } else if (vk == s.KeyLeft) {
        stepRow(QAbstractSlider::SliderSingleStepSub);
    } else if (vk == Vk::Down) {
        setFrameRow((frameRow_ + 1) % rows);
    } else if (vk == Vk::Up) {
        setFrameRow((frameRow_ + rows - 1) % rows);
    } else if (vk == Vk::Right) {
        stepRow(QAbstractSlider::SliderSingleStepAdd);
    } else if (vk == Vk::Left) {
        stepRow(QAbstractSlider::SliderSingleStepSub);
    } else if (vk == Vk::PageUp) {
        stepRow(QAbstractSlider::SliderPageStepAdd);
    } else if (vk == Vk::PageDown) {
        stepRow(QAbstractSlider::SliderPageStepSub);
    } else if (vk == Vk::Home) {
        stepRow(QAbstractSlider::SliderToMinimum);
    } else if (vk == Vk::End) {
        stepRow(QAbstractSlider::SliderToMaximum);
    }
    // Always true: every key is consumed, Escape and unlisted keys included.
    return true;
}

int frmArcade::frameRows(int frame) const {
    // The opponent's frame has the six sliders plus the type list; the player's has only the
    // sliders.
    return frame == kOpponentFrame ? kTypeRow + 1 : kTypeRow;
}

GameLabel* frmArcade::rowLabel(int frame, int row) const {
    // Row 6 exists only in the opponent's frame, with its caption in lbl8[19].
    return row == kTypeRow ? lbl8[19] : rowCaption.at(frame).at(row);
}

QWidget* frmArcade::rowControl(int frame, int row) const {
    // Row 6 is the opponent's type list; other rows are the frame's sliders.
    return row == kTypeRow ? static_cast<QWidget*>(Combo6) : slider(frame, row);
}

int frmArcade::frameRow() const {
    // -1 whenever no frame is open, whatever frameRow_ holds.
    return openFrame_ >= 0 ? frameRow_ : -1;
}

void frmArcade::setFrameRow(int row) {
    // A frame must be open; the connections that call this check openFrame_ first.
    frameRow_ = row;
    for (int r = 0; r < frameRows(openFrame_); ++r) {
        // Only the current row's caption is dark red; the rest go black.
        rowLabel(openFrame_, r)->setTextColor(r == row ? GameColor::DarkRed : GameColor::Black);
    }
    // Focus follows the row, so the caret and focus frame show which control the keys move.
    rowControl(openFrame_, row)->setFocus(Qt::OtherFocusReason);
}

void frmArcade::stepRow(int action) {
    if (frameRow_ != kTypeRow) {
        // triggerAction keeps the slider in its range and emits valueChanged, which updates
        // settings_ and the value label.
        slider(openFrame_, frameRow_)->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        return;
    }
    // The type list steps without wrapping, like the sliders.
    int index = Combo6->currentIndex();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        ++index;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        --index;
        break;
    case QAbstractSlider::SliderToMinimum:
        index = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        index = Combo6->count() - 1;
        break;
    // Page steps leave the type list unchanged.
    default:
        return;
    }
    // For example, Left at index 0 gives -1, clamped back to 0; Right on the last entry stays
    // there.
    Combo6->setCurrentIndex(std::clamp(index, 0, Combo6->count() - 1));
}

void frmArcade::runAction(int index) {
    // The click sound plays before the action.
    PlaySelectSound(ctx_);
    act(index);
}

void frmArcade::act(int index) {
    // Any index outside 0 to 3 does nothing.
    switch (index) {
    case 0:
        close();
        break;
    case 1:
        start();
        break;
    case 2:
    case 3:
        closeFrames();
        break;
    default:
        break;
    }
}

void frmArcade::openFrame(int frame) {
    // Keys go to the open frame only, never to the lists hidden behind it.
    menu_->setActive(false);
    menu_->clearHighlight();
    // Both frame menus are reset, so on a switch from one frame to the other only the new one is
    // active.
    for (MenuController* frameMenu : frameMenus_) {
        frameMenu->setActive(false);
        frameMenu->clearHighlight();
    }
    // A switch from one frame to the other blackens the old captions; only the first opening
    // records the focus, so closing returns focus to where it was before any frame opened.
    if (openFrame_ >= 0) {
        setRowCaptionsBlack(openFrame_);
    } else {
        focusBeforeFrame_ = focusWidget();
    }
    frameMenus_[frame]->setActive(true);
    frameMenus_[frame]->setCursor(0);
    frame1[frame]->show();
    // Raised above the main controls it covers.
    frame1[frame]->raise();
    // Set before setFrameRow, which reads openFrame_.
    openFrame_ = frame;
    setFrameRow(0);
}

void frmArcade::setRowCaptionsBlack(int frame) {
    for (int r = 0; r < frameRows(frame); ++r) {
        rowLabel(frame, r)->setTextColor(GameColor::Black);
    }
}

void frmArcade::closeFrames() {
    for (int frame : {kOpponentFrame, kPlayerFrame}) {
        frame1[frame]->hide();
        frameMenus_[frame]->setActive(false);
        frameMenus_[frame]->clearHighlight();
        setRowCaptionsBlack(frame);
    }
    // With openFrame_ at -1, handleKey sends keys to the main menu again.
    openFrame_ = -1;
    frameRow_ = -1;
    // The QPointer is null if that widget has been destroyed, so focus is then left alone.
    if (focusBeforeFrame_) {
        focusBeforeFrame_->setFocus(Qt::OtherFocusReason);
    }
    // The menu takes the keys again at once, its cursor shown.
    menu_->setActive(true);
    menu_->highlight();
}

void frmArcade::start() {
    // A copy, so the fight uses the options as they stood at Start.
    const ArcadeSettings settings = currentSettings();
    BuildArcadePlayer(ctx_.state, *ctx_.random, settings);
    // The options are saved before the fight; a failed write shows the error and ends the program.
    if (!WriteArcadeSettings(PlayerFile(ctx_, kArcadeFileName), settings)) {
        ctx_.dialogs->messageBox(kArcadeSaveError, MsgButtons::Ok, MsgIcon::Error, QStringLiteral("Error"));
        EndProgram(ctx_, 1);
        return;
    }
    // StartFight returns after the fight; the window is touched afterwards only if it still
    // exists.
    QPointer<frmArcade> self(this);
    StartFight(ctx_, OpponentChoiceFrom(settings));
    if (self) {
        // Back from the fight: the options take the keys again.
        menu_->highlight();
        raise();
        activateWindow();
    }
}

void ShowArcade(GameContext& ctx) {
    // Guarded so the delete below is a no-op if the window is already gone.
    QPointer<frmArcade> arcade = new frmArcade(ctx);
    if (ctx.navigator) {
        ctx.navigator->add(ScreenId::Arcade, arcade);
    }
    // A failed load skips the modal; the window is deleted either way.
    if (arcade->load()) {
        ctx.dialogs->showModal(*arcade);
    }
    delete arcade.data();
}
