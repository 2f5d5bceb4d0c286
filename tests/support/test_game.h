#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "screens/kit/navigator.h"

// Draws from a script. Each scripted value must lie in the requested range; an unscripted draw or an
// out-of-range value fails the test. With a fallback set, unscripted draws come from it.
class ScriptedRandom : public Random {
public:
    std::int16_t RandomInt(int low, int count) override;
    void push(int value) { script_.push_back(value); }
    void push(std::initializer_list<int> values) { script_.insert(script_.end(), values); }
    // Unscripted draws return low (the smallest value) instead of failing.
    void fallbackToLow(bool on) { fallbackLow_ = on; }
    std::size_t remaining() const { return script_.size(); }
    struct Draw {
        int low;
        int count;
        int value;
    };
    const std::vector<Draw>& draws() const { return draws_; }

private:
    std::deque<int> script_;
    std::vector<Draw> draws_;
    bool fallbackLow_ = false;
};

// Records effects and music requests instead of playing them.
class RecordingSound : public Sound {
public:
    void playEffect(int number) override { effects.push_back(number); }
    void PlayMusic(int track) override { music.push_back(track); }
    void StopMusic() override { ++stops; }
    void setVolumes(int music, int effects) override { volumes.emplace_back(music, effects); }
    std::vector<std::pair<int, int>> volumes;
    std::vector<int> effects;
    std::vector<int> music;
    int stops = 0;
};

// Answers dialogs from a script and records what was shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        QString title;
    };
    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    // Calls the handler registered for the screen's object name (or the default handler) instead of
    // running a nested event loop; without a handler the screen is just shown.
    void showModal(QWidget& screen) override;
    void doEvents() override;

    std::vector<Message> messages;
    std::deque<MsgResult> answers;             // Yes/No answers; Yes when empty
    std::deque<std::optional<QString>> inputs; // input box answers; cancel when empty
    std::vector<QString> inputPrompts;
    std::vector<QString> modalScreens; // object names of screens shown modally
    std::function<void(QWidget&)> onModal;
};

class PictureLibrary;

// The game's own pictures as a build writes them (replaceable ones included), loaded once per process, so a
// screen draws its real backdrops and figures.
PictureLibrary& GamePictures();

// With VORLUND_SHOTS set to a folder, saves what the screen looks like, for a person to look at.
void SaveShot(QWidget& screen, const QString& name);

// Whole-file helpers for tests: an empty array when the file cannot be read; writing creates the folder.
QByteArray ReadFileBytes(const QString& path);
[[nodiscard]] bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// What a chicken builder puts into a slot; a freshly built chicken is at full health.
struct BuiltChicken {
    int type, rank, maxHP, power, defense, speed, armor, attack;
};
void ExpectFreshChickenInSlot(const GameState& state, int slot, const BuiltChicken& expected);

// Records the lines and questions the map's dialogue box would show.
class RecordingDialogue : public StoryDialogue {
public:
    void showMessage(const QString& text, int, const QString&) override { lines.push_back(text); }
    void askQuestion(const QString& text, int, const QString&) override { questions.push_back(text); }
    std::vector<QString> lines;
    std::vector<QString> questions;
};

// A navigator that records the screens asked for instead of opening them; screens listed in
// `passThrough` open for real.
class RecordingNavigator : public Navigator {
public:
    explicit RecordingNavigator(GameContext& ctx, std::vector<ScreenId> passThrough = {})
        : Navigator(ctx), passThrough_(std::move(passThrough)) {
        RegisterScreens(*this);
    }
    void open(ScreenId id) override;
    std::vector<ScreenId> opened;
    // Runs when a recorded screen is asked for (with the game as it is at that moment).
    std::function<void(ScreenId)> onOpen;

private:
    std::vector<ScreenId> passThrough_;
};

// One game with scripted services and a temporary program folder. Its navigator opens the real screens.
struct TestGame {
    TestGame();
    GameContext ctx;
    Navigator navigator{ctx};
    ScriptedRandom random;
    RecordingSound sound;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    GameState& state() { return ctx.state; }
    QString file(const QString& name) const { return ctx.programDir + QLatin1Char('/') + name; }
    // Default key bindings (arrows, Enter, space) as a fresh config gives them.
    void useDefaultKeys();
};
