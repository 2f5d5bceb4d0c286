/*
 * Implements the scripted and recording test doubles and the shared helpers declared with them.
 * ScriptedRandom and ScriptedDialogs consume their answers front to back and record every call,
 * and RecordingNavigator either records an open or forwards it. TestGame wires these doubles, plus
 * one process-wide TCP network, into a single GameContext rooted at a temporary folder.
 */
#include "support/test_game.h"

#include "app/tcp_link.h"

#include "rules/core/picture_library.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

// Every draw is recorded, scripted or not. With the script empty and no fallback, the failure is
// reported but low is still returned, so the test runs on.
std::int16_t ScriptedRandom::RandomInt(int low, int count) {
    if (script_.empty()) {
        if (!fallbackLow_) {
            ADD_FAILURE() << "unscripted draw RandomInt(" << low << ", " << count << ")";
        }
        draws_.push_back({low, count, low});
        return static_cast<std::int16_t>(low);
    }
    const int value = script_.front();
    script_.pop_front();
    // These are non-fatal checks: an out-of-range scripted value is reported and still returned,
    // e.g. 7 for RandomInt(1, 6).
    EXPECT_GE(value, low) << "scripted draw below RandomInt(" << low << ", " << count << ")";
    EXPECT_LT(value, low + count) << "scripted draw above RandomInt(" << low << ", " << count << ")";
    draws_.push_back({low, count, value});
    return static_cast<std::int16_t>(value);
}

MsgResult ScriptedDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                      const QString& title) {
    messages.push_back({text, buttons, icon, title});
    // Ok-only boxes never consume a scripted answer, so the answers line up with Yes/No questions
    // only.
    if (buttons == MsgButtons::Ok) {
        return MsgResult::Ok;
    }
    if (answers.empty()) {
        return MsgResult::Yes;
    }
    const MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString&, const QString&) {
    inputPrompts.push_back(prompt);
    if (inputs.empty()) {
        return std::nullopt;
    }
    // Swapped out rather than copied: GCC's optimizer takes a copied optional string for uninitialized.
    std::optional<QString> answer;
    answer.swap(inputs.front());
    inputs.pop_front();
    return answer;
}

// The screen is shown before onModal runs, so the handler sees it visible.
void ScriptedDialogs::showModal(QWidget& screen) {
    modalScreens.push_back(screen.objectName());
    screen.show();
    if (onModal) {
        onModal(screen);
    }
}

void ScriptedDialogs::doEvents() {
    QApplication::processEvents();
}

void RecordingNavigator::open(ScreenId id) {
    // Pass-through screens open for real and are not added to opened.
    if (std::find(passThrough_.begin(), passThrough_.end(), id) != passThrough_.end()) {
        Navigator::open(id);
        return;
    }
    opened.push_back(id);
    if (onOpen) {
        onOpen(id);
    }
}

TestGame::TestGame() {
    RegisterScreens(navigator);
    ctx.navigator = &navigator;
    ctx.random = &random;
    ctx.sound = &sound;
    ctx.dialogs = &dialogs;
    // The network module's code, linked in.
    ctx.network = [] {
        static TcpNetwork network;
        return static_cast<NetworkServices*>(&network);
    };
    ctx.programDir = dir.path();
}

void TestGame::useDefaultKeys() {
    ctx.state.KeyRight = 39;
    ctx.state.KeyLeft = 37;
    ctx.state.KeyUp = 38;
    ctx.state.KeyDown = 40;
    ctx.state.KeySelect = 13;
    ctx.state.KeyTaunt = 32;
}

void ExpectFreshChickenInSlot(const GameState& s, int slot, const BuiltChicken& c) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    EXPECT_EQ(s.ChickenType[slot], c.type);
    EXPECT_EQ(s.ChickenRank[slot], c.rank);
    EXPECT_EQ(s.ChickenMaxHP[slot], c.maxHP);
    EXPECT_EQ(s.ChickenHP[slot], c.maxHP);
    EXPECT_EQ(s.ChickenPower[slot], c.power);
    EXPECT_EQ(s.ChickenDefense[slot], c.defense);
    EXPECT_EQ(s.ChickenSpeed[slot], c.speed);
    EXPECT_EQ(s.ChickenArmor[slot], c.armor);
    EXPECT_EQ(s.ChickenAttack[slot], c.attack);
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    // Creates any missing parent folders first; the result is true only when the file opens and
    // every byte is written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void SaveShot(QWidget& screen, const QString& name) {
    const QString dir = qEnvironmentVariable("VORLUND_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        screen.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

PictureLibrary& GamePictures() {
    // Built by the first call only and never deleted. A load error is reported as a failure of
    // whichever test calls first.
    static PictureLibrary* library = [] {
        auto* l = new PictureLibrary;
        const QString error = l->loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), [] {});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return l;
    }();
    return *library;
}
