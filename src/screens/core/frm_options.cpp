/*
 * Builds the controls screen and keeps its edits apart from the game state until OK. Key bindings
 * are edited in pendingKeys_ through a capture mode that walks Right to Taunt one press at a time.
 * The three check boxes are also held on screen. The background scroll bar and the two loudness
 * sliders act at once: the tile is written into ctx_.state and the volumes go to the sound system.
 * Their values at opening are kept so Cancel can put them back. Every key passes through onKey,
 * which either feeds the capture or hands the key to the menu; menu activations arrive in
 * activateItem.
 */
#include "screens/core/frm_options.h"

#include "platform/dialogs.h"
#include "platform/game_pads.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/extra_settings.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/settings.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/pixel_picture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>

namespace {
// Six bindings in the fixed order Right, Left, Up, Down, Select, Taunt. pendingKeys_, lbl2,
// lblKeyName, kRows and kKeyNames are all indexed in this order.
constexpr int kKeyCount = 6;
// Highest index the background scroll bar offers, so tiles 0 to 13 can be picked.
constexpr int kLastTile = 13;
// Top of each binding row, 24 pixels apart, from 80 for Right down to 200 for Taunt.
constexpr std::array<int, kKeyCount> kRows{80, 104, 128, 152, 176, 200};
// The name label of each binding, Right .. Taunt, in lbl().
constexpr std::array<int, kKeyCount> kNameLabels{0, 2, 3, 4, 5, 7};
// Captions in binding order; the same index picks the label slot in kNameLabels.
const std::array<QString, kKeyCount> kKeyNames{QStringLiteral("Right:"),  QStringLiteral("Left:"),
                                               QStringLiteral("Up:"),     QStringLiteral("Down:"),
                                               QStringLiteral("Select:"), QStringLiteral("Taunt:")};
// A press of Left or Right on Music or Effects, as the sliders' page step.
constexpr int kVolumeStep = 10;

// Only Right .. Select must differ from each other; the Taunt key may repeat one of them.
constexpr int kComparedKeys = 5;

// Indexes into chkDebug1, matching the order in which the check-box loop creates the boxes.
enum Check { EnableMidi = 0, DrawWeatherCheck = 1, AutoTauntCheck = 2 };

// Turns a box into the 0 or 1 byte the game state stores.
byte_t checked(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}
} // namespace

frmOptions::frmOptions(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmOptions"));
    SetupScreen(*this, 419, 338, /*inTaskBar=*/false);
    // The screen itself takes keyboard focus; the sliders, scroll bar and boxes are set to
    // NoFocus, so keys reach the key preview.
    setFocusPolicy(Qt::StrongFocus);
    // The parchment reaches under the three check boxes, which stood on the bare border below it.
    MakeBackdrop(ctx, this, 8, 8, 401, 330);

    LabelStyle heading;
    heading.pointSize = 15.75;
    heading.bold = true;
    // Slot 1 of lbl is the heading. Slots 0, 2, 3, 4, 5 and 7 hold the binding names, and slot 6
    // holds "Background".
    lbl[1] = MakeLabel(this, 24, 16, 0, 0, QStringLiteral("Controls"), heading);

    Line1 = MakeRule(this, 24, 392, 48);

    LabelStyle note;
    note.pointSize = 6.75;
    note.color = GameColor::White;
    note.transparent = false;
    note.background = GameColor::Black;
    Label1 =
        MakeLabel(this, 71, 56, 0, 0,
                  QStringLiteral("Please see the readme.html file for advanced control features."), note);

    const LabelStyle plain;
    const GameState& s = ctx.state;
    // The current bindings, in the same order as kKeyNames.
    const std::array<int16, kKeyCount> keys{s.KeyRight, s.KeyLeft,   s.KeyUp,
                                            s.KeyDown,  s.KeySelect, s.KeyTaunt};
    for (int i = 0; i < kKeyCount; ++i) {
        lbl[kNameLabels[i]] = MakeLabel(this, 32, kRows[i], 0, 0, kKeyNames[i], plain);
        // Seeding the pending keys with the stored ones means OK with no capture writes the same
        // bindings back.
        pendingKeys_[i] = keys[i];
        lbl2[i] = MakeLabel(this, 112, kRows[i], 60, 17, QString::number(keys[i]), plain);
        lblKeyName[i] = MakeLabel(this, 172, kRows[i], 100, 17, KeyName(keys[i]), plain);
    }
    lbl[6] = MakeLabel(this, 264, 176, 0, 0, QStringLiteral("Background"), plain);

    // Loudness right of "( Change )", under the bindings.
    const ExtraSettings extras = ReadExtraSettings(PlayerFile(ctx, kExtraSettingsFile));
    // Remembered so Cancel can restore the volumes, and so OK can skip writing the file when
    // nothing moved.
    musicAtOpening_ = extras.musicVolume;
    effectsAtOpening_ = extras.effectsVolume;
    LabelStyle small;
    small.pointSize = 8.25;
    lblMusic = MakeLabel(this, 176, 225, 0, 0, QStringLiteral("Music"), small);
    lblEffects = MakeLabel(this, 176, 243, 0, 0, QStringLiteral("Effects"), small);
    const auto makeVolume = [this](int y, int value) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setGeometry(224, y, 120, 14);
        // Drawn in the screen's black and dark red, not the desktop's colours.
        slider->setStyleSheet(QStringLiteral(
            "QSlider::groove:horizontal { height: 4px; background: #800000; }"
            "QSlider::sub-page:horizontal { background: #ff0000; }"
            "QSlider::handle:horizontal { width: 6px; margin: -5px 0; background: #000000; }"));
        // With a page step of 10, each Left or Right press on Music or Effects moves the value by
        // 10 within 0..kMaxVolume.
        slider->setRange(0, kMaxVolume);
        slider->setPageStep(kVolumeStep);
        slider->setValue(value);
        // Keys belong to the screen's menu, whose Music and Effects items move the sliders.
        slider->setFocusPolicy(Qt::NoFocus);
        // Every change, whether from the menu adjuster, pressDefaults or a mouse drag, calls
        // applyVolumes, so the new loudness is heard at once.
        connect(slider, &QSlider::valueChanged, this, &frmOptions::applyVolumes);
        return slider;
    };
    musicVolume = makeVolume(226, extras.musicVolume);
    effectsVolume = makeVolume(244, extras.effectsVolume);
    // With no pad support, or with an empty connected name, the label reads "none connected".
    const QString pad = ctx.pads ? ctx.pads->connectedName() : QString();
    padStatus = MakeLabel(this, 32, 246, 136, 14,
                          pad.isEmpty() ? QStringLiteral("Game pad: none connected")
                                        : QStringLiteral("Game pad: ") + pad,
                          small);
    // Plain text, so a device name is shown as typed rather than read as markup.
    padStatus->setTextFormat(Qt::PlainText);

    // lbl3 holds only the four button items OK..Change at their Item values; Music and Effects use
    // lblMusic and lblEffects.
    lbl3[Change] = MakeLabel(this, 40, 224, 0, 0, QStringLiteral("( Change )"), plain);
    lbl3[OK] = MakeLabel(this, 88, 264, 0, 0, QStringLiteral("( OK )"), plain);
    lbl3[Cancel] = MakeLabel(this, 160, 264, 0, 0, QStringLiteral("( Cancel)"), plain);
    lbl3[Defaults] = MakeLabel(this, 256, 264, 0, 0, QStringLiteral("( Defaults)"), plain);

    back = MakePicture(this, 280, 112, 48, 48);
    pick = new QScrollBar(Qt::Horizontal, this);
    pick->setGeometry(280, 160, 49, 9);
    pick->setRange(0, kLastTile);
    pick->setSingleStep(1);
    pick->setPageStep(1);
    // Kept out of the focus chain like the other controls, so arrows stay with the menu.
    pick->setFocusPolicy(Qt::NoFocus);

    const std::array<QString, 3> checkCaptions{QStringLiteral("Enable Midi"), QStringLiteral("Draw Weather"),
                                               QStringLiteral("Auto Taunt")};
    const std::array<int, 3> checkX{24, 160, 304};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(checkCaptions[i], this);
        box->setGeometry(checkX[i], 312, 110, 17);
        box->setFont(GameFont(QStringLiteral("Arial"), 8.25));
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        // A check box fills with the button colour, not the window's: both black, so it is red on black.
        p.setColor(QPalette::Window, GameColor::Black);
        p.setColor(QPalette::Button, GameColor::Black);
        p.setColor(QPalette::WindowText, GameColor::Red);
        p.setColor(QPalette::ButtonText, GameColor::Red);
        box->setPalette(p);
        // Keys belong to the screen; a focused box would also take the space bar.
        box->setFocusPolicy(Qt::NoFocus);
        // Boxes are stored at their Check index, which the state reads and writes below rely on.
        chkDebug1[i] = box;
    }

    // The item order must match Item: OK 0, Cancel 1, Defaults 2, Change 3, Music 4, Effects 5.
    // The activated index is this position.
    menu_ = MakeGameMenu(ctx, {lbl3[OK], lbl3[Cancel], lbl3[Defaults], lbl3[Change], lblMusic, lblEffects},
                         GameColor::Black, GameColor::DarkRed, this);
    // A step of +1 adds 10 to the slider; for example, music at 70 becomes 80. setValue clamps to
    // the range, so at kMaxVolume it stays there.
    for (const auto& [item, slider] : {std::pair{Music, musicVolume}, std::pair{Effects, effectsVolume}}) {
        menu_->setAdjuster(item,
                           [slider](int step) { slider->setValue(slider->value() + step * kVolumeStep); });
    }
    connect(menu_, &MenuController::activated, this, &frmOptions::activateItem);

    // Opening the screen.
    backgroundAtOpening_ = s.BackgroundTile;
    // Set before the handler below is connected, so this first value does not reach it; the
    // picture is drawn explicitly on the next line.
    pick->setValue(s.BackgroundTile);
    showBackground(s.BackgroundTile);
    // Each scroll step changes ctx_.state.BackgroundTile immediately and redraws the preview.
    connect(pick, &QScrollBar::valueChanged, this, [this](int value) {
        ctx_.state.BackgroundTile = static_cast<byte_t>(value);
        showBackground(value);
    });
    menu_->setCursor(OK);
    chkDebug1[EnableMidi]->setChecked(s.MidiEnabled != 0);
    chkDebug1[DrawWeatherCheck]->setChecked(s.DrawWeather != 0);
    chkDebug1[AutoTauntCheck]->setChecked(s.AutoTaunt != 0);

    // Every key goes to onKey, whose return value says whether it was consumed.
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) { return onKey(vk); });
}

// Without a picture library the preview is cleared rather than left stale.
void frmOptions::showBackground(int tile) {
    back->setPixmap(ctx_.pictures ? ctx_.pictures->pixmap(PicGroup::tile, tile) : QPixmap());
}

// Escape always runs Cancel. While capturing, every key is consumed and key code 0 is skipped.
// Otherwise the menu decides whether the key is handled.
bool frmOptions::onKey(int vk) {
    if (vk == Vk::Escape) {
        // Escape always cancels; while capturing it is also refused as a binding, after the screen closed.
        const bool wasCapturing = capture_;
        menu_->setCursor(Cancel);
        menu_->activate(Cancel);
        if (wasCapturing) {
            captureKey(vk);
        }
        return true;
    }
    if (capture_) {
        if (vk != 0) {
            captureKey(vk);
        }
        return true;
    }
    // Keys the menu does not use are left for normal handling.
    return menu_->handleKey(vk);
}

// Binds vk to the row at captureIndex_. Trace: at index 2 (Up) with vk equal to the Right key, it
// returns and capture waits on Up. Otherwise Up takes vk, turns black, Down turns dark red, and
// the index becomes 3. Only the first five pending keys are compared, so a key held by Taunt is
// never a conflict.
void frmOptions::captureKey(int vk) {
    const int i = captureIndex_;
    for (int j = 0; j < kComparedKeys; ++j) {
        if (pendingKeys_[j] == vk && j != i) {
            return; // already bound to another action: ignored, capture stays on this key
        }
        // The loop runs at least once, so an Escape press always stops here with the reserved-key
        // message and is never bound.
        if (vk == Vk::Escape) {
            ctx_.dialogs->messageBox(kReservedKeyMessage);
            return;
        }
    }
    // Marks the next row as awaiting a key; after Taunt there is no next row, and lbl2 has only
    // six entries.
    if (i < kKeyCount - 1) {
        lbl2[i + 1]->setTextColor(GameColor::DarkRed);
    }
    showKey(i, vk);
    lbl2[i]->setTextColor(GameColor::Black);
    captureIndex_ = i + 1;
    // After the sixth key, capture ends and keys go to the menu again.
    if (captureIndex_ >= kKeyCount) {
        capture_ = false;
    }
}

// Changes only the pending key and its two labels; at() range-checks the index. The game state is
// untouched until pressOk.
void frmOptions::showKey(int index, int vk) {
    pendingKeys_.at(index) = vk;
    SetCaption(lbl2[index], QString::number(vk));
    lblKeyName.at(index)->setText(KeyName(vk));
}

// Starts at Right: rows 0..4 are reset to black, then row 0 is marked dark red as the one awaiting
// a key.
void frmOptions::startCapture() {
    captureIndex_ = 0;
    capture_ = true;
    for (int j = 0; j < kComparedKeys; ++j) {
        lbl2[j]->setTextColor(GameColor::Black);
    }
    lbl2[0]->setTextColor(GameColor::DarkRed);
}

// Commits the screen: pending keys and boxes go into the state, music starts or stops to follow
// the Midi box, and both settings stores are written.
void frmOptions::pressOk() {
    GameState& s = ctx_.state;
    std::array<int16*, kKeyCount> keys{&s.KeyRight, &s.KeyLeft,   &s.KeyUp,
                                       &s.KeyDown,  &s.KeySelect, &s.KeyTaunt};
    for (int i = 0; i < kKeyCount; ++i) {
        *keys[i] = static_cast<int16>(pendingKeys_[i]);
    }
    s.MidiEnabled = checked(chkDebug1[EnableMidi]);
    s.DrawWeather = checked(chkDebug1[DrawWeatherCheck]);
    s.AutoTaunt = checked(chkDebug1[AutoTauntCheck]);
    // The Midi switch takes effect at once, not on the next track change.
    if (s.MidiEnabled != 0) {
        ctx_.sound->PlayMusic(s.MusicTrack);
    } else {
        ctx_.sound->StopMusic();
    }
    // The loudness goes to the game's own file, written only when it changed.
    const int music = musicVolume->value();
    const int effects = effectsVolume->value();
    // Unchanged volumes count as saved without a write. For example, opened at 80/60 and still
    // 80/60 means UpdateExtraSettings is not called.
    const bool extrasSaved = (music == musicAtOpening_ && effects == effectsAtOpening_) ||
                             UpdateExtraSettings(PlayerFile(ctx_, kExtraSettingsFile), [&](ExtraSettings& s) {
                                 s.musicVolume = music;
                                 s.effectsVolume = effects;
                             });
    // SaveSettings runs first and always. Either failure gives one error box, and the screen still
    // closes afterwards.
    if (!SaveSettings(ctx_) || !extrasSaved) {
        // The new values stay in effect for this run.
        ctx_.dialogs->messageBox(kConfigSaveError, MsgButtons::Ok, MsgIcon::Error, QStringLiteral("Error"));
    }
    close();
}

// Always sends both values, whichever slider moved.
void frmOptions::applyVolumes() {
    ctx_.sound->setVolumes(musicVolume->value(), effectsVolume->value());
}

// Signals are blocked so the two setValue calls do not apply a half-restored pair; one explicit
// apply follows. The blockers lift when the function returns.
void frmOptions::restoreVolumes() {
    const QSignalBlocker music(musicVolume);
    const QSignalBlocker effects(effectsVolume);
    musicVolume->setValue(musicAtOpening_);
    effectsVolume->setValue(effectsAtOpening_);
    applyVolumes();
}

// Sets only on-screen values, apart from two that act at once: pick->setValue(0) writes tile 0
// into the state through the scroll handler, and the sliders change the volumes. Nothing is saved
// until OK.
void frmOptions::pressDefaults() {
    for (int i = 0; i < kKeyCount; ++i) {
        showKey(i, kDefaultKeys[i]);
    }
    chkDebug1[EnableMidi]->setChecked(true);
    chkDebug1[DrawWeatherCheck]->setChecked(true);
    chkDebug1[AutoTauntCheck]->setChecked(false);
    pick->setValue(0);
    musicVolume->setValue(kMaxVolume);
    effectsVolume->setValue(kMaxVolume);
}

void frmOptions::activateItem(int index) {
    switch (index) {
    case OK:
        pressOk();
        break;
    case Cancel:
        // Keys and boxes never reached the state, so only the live tile and volumes need undoing.
        ctx_.state.BackgroundTile = static_cast<byte_t>(backgroundAtOpening_);
        restoreVolumes();
        close();
        break;
    case Defaults:
        pressDefaults();
        break;
    case Change:
        startCapture();
        break;
    // Music and Effects are adjusted with Left and Right; activating them does nothing.
    default:
        break;
    }
}

// The screen lives on the stack for the modal run and is destroyed when ShowModalScreen returns.
void ShowOptions(GameContext& ctx) {
    frmOptions screen(ctx);
    ShowModalScreen(ctx, ScreenId::Options, screen);
}
