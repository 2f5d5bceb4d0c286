#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "screens/arcade_net/frm_lobby.h"
#include "screens/core/frm_new.h"
#include "screens/core/frm_options.h"
#include "screens/kit/navigator.h"
#include "screens/tools/frm_calculator.h"
#include "support/test_game.h"

// A pad player has arrows, a select key, a back key and the taunt key: every feature of a screen is
// reached from where the screen puts the focus when it opens, by those keys alone. Nothing here moves the
// focus by hand or touches a mouse.
namespace {

// Fails the test on any mouse event delivered while it lives.
class NoMouse : public QObject {
public:
    NoMouse() { qApp->installEventFilter(this); }
    ~NoMouse() override {
        qApp->removeEventFilter(this);
        EXPECT_EQ(seen_, 0) << "a mouse event reached a widget";
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++seen_;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int seen_ = 0;
};

struct KeyReach : testing::Test {
    KeyReach() {
        game.useDefaultKeys();
        RegisterScreens(game.navigator);
    }
    // A key to whatever holds the focus in `screen`, as the keyboard or a pad delivers it.
    void press(QWidget& screen, int vk) {
        QWidget* to = screen.focusWidget() ? screen.focusWidget() : &screen;
        QTest::keyClick(to, Qt::Key(QtKeyFromVirtualKey(vk)));
    }
    // Presses `vk` until `done` holds, at most `limit` times; true when it came to hold.
    bool pressUntil(QWidget& screen, int vk, const std::function<bool()>& done, int limit = 12) {
        for (int i = 0; i < limit && !done(); ++i) {
            press(screen, vk);
        }
        return done();
    }
    GameState& s() { return game.state(); }
    TestGame game;
    NoMouse noMouse;
};

} // namespace

TEST_F(KeyReach, TheCalculatorsOddsOpenFromItsLists) {
    frmCalculator calc;
    calc.show();
    QApplication::setActiveWindow(&calc);
    ASSERT_NE(calc.focusWidget(), nullptr) << "the calculator opens with a list in focus";
    EXPECT_TRUE(pressUntil(calc, Vk::Right, [&] { return calc.oddsShown(); }));
    EXPECT_TRUE(pressUntil(calc, Vk::Left, [&] { return !calc.oddsShown(); }));
}

TEST_F(KeyReach, TheControlsScreensVolumesMoveWithLeftAndRight) {
    frmOptions screen(game.ctx);
    screen.show();
    // Down the menu, trying Left on each item (and Right to undo a Left that only moved the cursor),
    // until both loudnesses have moved.
    const int music = screen.musicVolume->value();
    const int effects = screen.effectsVolume->value();
    const auto volumes = [&] {
        return std::make_pair(screen.musicVolume->value(), screen.effectsVolume->value());
    };
    for (int i = 0; i < 8 && (volumes().first == music || volumes().second == effects); ++i) {
        press(screen, s().KeyDown);
        const auto before = volumes();
        press(screen, s().KeyLeft);
        if (volumes() == before) {
            press(screen, s().KeyRight);
        }
    }
    EXPECT_LT(screen.musicVolume->value(), music);
    EXPECT_LT(screen.effectsVolume->value(), effects);
}

TEST_F(KeyReach, TrainingModeIsTickedByTheTauntKey) {
    frmNew screen(game.ctx);
    screen.show();
    const bool before = screen.chkHard->isChecked();
    press(screen, s().KeyTaunt);
    EXPECT_NE(screen.chkHard->isChecked(), before);
}

TEST_F(KeyReach, TheClientsAddressIsTypedOverItsPattern) {
    OpenLobby(game.ctx, LobbyRole::Client);
    auto* lobby = game.navigator.find<frmLobby>(ScreenId::Client);
    ASSERT_NE(lobby, nullptr);
    lobby->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(lobby));
    // Tab is how a keyboard reaches a box; the pattern is selected as the box takes the focus.
    ASSERT_TRUE(pressUntil(
        *lobby, Vk::Tab, [&] { return lobby->focusWidget() == lobby->txtIP; }, 30));
    QCoreApplication::processEvents(); // the selection follows the focus once events have run
    QTest::keyClicks(lobby->txtIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lobby->txtIP->text(), QStringLiteral("127.0.0.1"));
    game.navigator.closeAll({ScreenId::Client});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
