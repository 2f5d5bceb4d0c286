// A game pad drives the game through the configured keys: the rules that turn its controls into key
// presses, and SDL's virtual pad walking the hero, picking a menu item and switching Auto Attack.
#include <gtest/gtest.h>

#include "app/sdl_pads.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "rules/core/pad_input.h"
#include "rules/fight/fight_session.h"
#include "rules/world/map_area.h"
#include "rules/world/map_tables.h"
#include "screens/core/frm_story.h"
#include "screens/fight/frm_fight.h"
#include "screens/world/frm_map.h"
#include "support/test_game.h"

#include <QFile>
#include <QTest>

#include <SDL.h>

// Each set call returns the key events for one control change, and tick returns the repeats that
// are due. The third field of an event is true only on events produced by tick.
TEST(PadKeys, ButtonsPressTheConfiguredKeysAndHeldDirectionsRepeat) {
    TestGame game;
    game.useDefaultKeys();
    GameState& s = game.state();
    // Rebinding Select and Taunt shows that A and X follow the bindings in the state, while B and
    // Start give Escape here.
    s.KeySelect = Vk::Q;
    s.KeyTaunt = Vk::Tab;
    PadKeys keys;
    using E = std::vector<PadKeyEvent>;
    EXPECT_EQ(keys.set(PadControl::A, true, 0, s), (E{{Vk::Q, true, false}})) << "A is the Select key";
    // A second set with the same state yields nothing, so a control reported down twice presses
    // its key once.
    EXPECT_EQ(keys.set(PadControl::A, true, 5, s), E{}) << "held, not pressed again";
    EXPECT_EQ(keys.tick(2000), E{}) << "buttons do not repeat";
    EXPECT_EQ(keys.set(PadControl::A, false, 10, s), (E{{Vk::Q, false, false}}));
    EXPECT_EQ(keys.set(PadControl::X, true, 0, s), (E{{Vk::Tab, true, false}})) << "X taunts";
    EXPECT_EQ(keys.set(PadControl::B, true, 0, s), (E{{Vk::Escape, true, false}}));
    EXPECT_EQ(keys.set(PadControl::Start, true, 0, s), (E{{Vk::Escape, true, false}}));

    // Pressed at 1000 ms: nothing comes at 1000 + kRepeatDelayMs - 1, one repeat comes at exactly
    // 1000 + kRepeatDelayMs, and the next comes kRepeatEveryMs later.
    EXPECT_EQ(keys.set(PadControl::Right, true, 1000, s), (E{{Vk::Right, true, false}}));
    EXPECT_EQ(keys.tick(1000 + PadKeys::kRepeatDelayMs - 1), E{});
    EXPECT_EQ(keys.tick(1000 + PadKeys::kRepeatDelayMs), (E{{Vk::Right, true, true}}));
    EXPECT_EQ(keys.tick(1000 + PadKeys::kRepeatDelayMs + PadKeys::kRepeatEveryMs),
              (E{{Vk::Right, true, true}}));
    // By 9000 ms many repeat intervals have passed, yet only one event is expected.
    EXPECT_EQ(keys.tick(9000), (E{{Vk::Right, true, true}})) << "a late tick repeats once, not in a burst";
    // A binding changed while held: the release is of the key that was pressed.
    s.KeyRight = Vk::F2;
    EXPECT_EQ(keys.set(PadControl::Right, false, 9100, s), (E{{Vk::Right, false, false}}));
    // A and Right were released above, so only the three buttons still held come back from
    // releaseAll.
    const E released = keys.releaseAll();
    EXPECT_EQ(released.size(), 3u) << "X, B and Start were still held";
}

// Each case gives stick axes, the directions from the previous reading and the directions
// expected. From rest, 15000 does not turn right but 17000 does. While right is held, 9000 keeps
// it and 7000 drops it, so releasing needs a smaller push than pressing. A negative y is up, and
// {20000, 25000} gives only down, the larger axis.
TEST(PadKeys, TheStickWalksOneWayWithHysteresis) {
    struct Case {
        int x, y;
        StickDirections before;
        bool right, left, up, down;
    };
    const Case cases[] = {
        {0, 0, {}, false, false, false, false},        {15000, 0, {}, false, false, false, false},
        {17000, 0, {}, true, false, false, false},     {9000, 0, {true}, true, false, false, false},
        {7000, 0, {true}, false, false, false, false}, {-32768, 0, {}, false, true, false, false},
        {0, -20000, {}, false, false, true, false},    {20000, 25000, {}, false, false, false, true},
    };
    for (const Case& c : cases) {
        const StickDirections d = StickToDirections(c.x, c.y, c.before);
        EXPECT_EQ(d.right, c.right) << c.x << ", " << c.y;
        EXPECT_EQ(d.left, c.left) << c.x << ", " << c.y;
        EXPECT_EQ(d.up, c.up) << c.x << ", " << c.y;
        EXPECT_EQ(d.down, c.down) << c.x << ", " << c.y;
    }
}

namespace {
// SDL's virtual game controller, plugged in while the game runs.
class VirtualPad {
public:
    // The pad is declared as a game controller with every standard axis and button, so the enum
    // values used by button() and axis() are valid indices. If attaching fails, index_ is
    // negative, joystick_ stays null and ok() is false.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // The tests compare connectedName() with this string.
        desc.name = "Vorlund Test Pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(value));
    }
    // Clearing joystick_ makes a second call do nothing, such as the destructor's call after an
    // explicit unplug.
    void unplug() {
        if (joystick_) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(index_);
            joystick_ = nullptr;
        }
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// A game with its pads, the screen under test in front.
struct PadGame : TestGame {
    // The member pads is built from ctx before this body runs; the body then points ctx.pads at it
    // so the screens see the pad.
    PadGame() {
        useDefaultKeys();
        ctx.pads = &pads;
    }
    // Pad input ends up as key events for the active window, so each test waits until its screen
    // is active.
    void front(QWidget& screen) {
        screen.show();
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
    }
    // Lets the pad's state reach the game, as the poll timer would.
    void poll(int times = 2) {
        // Each pass reads SDL once, then lets Qt run for 5 ms so the resulting key events arrive
        // before the test checks state.
        for (int i = 0; i < times; ++i) {
            pads.poll();
            QTest::qWait(5);
        }
    }
    // Polling after both the press and the release delivers them as separate key events, like a
    // real button tap.
    void tap(VirtualPad& pad, SDL_GameControllerButton b) {
        pad.button(b, true);
        poll();
        pad.button(b, false);
        poll();
    }
    SdlGamePads pads{ctx};
};
} // namespace

// Checks the reported name, the faster polling while a pad is connected, and that unplugging
// releases a direction that was held.
TEST(VirtualPad, PluggedInItIsShownAndAnUnplugReleasesWhatItHeld) {
    PadGame game;
    ASSERT_TRUE(game.pads.available());
    EXPECT_TRUE(game.pads.connectedName().isEmpty());
    const int idleInterval = game.pads.pollIntervalMs();
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->ok()) << SDL_GetError();
    game.poll();
    EXPECT_EQ(game.pads.connectedName(), QStringLiteral("Vorlund Test Pad"));
    EXPECT_LE(game.pads.pollIntervalMs(), 16) << "a plugged-in pad is read every frame";
    // With a pad, polling happens at most every 16 ms; without one, the interval must be at least
    // ten times longer.
    EXPECT_GE(idleInterval, 10 * game.pads.pollIntervalMs()) << "without a pad the game is not woken often";

    QWidget screen;
    std::vector<std::pair<int, bool>> seen;
    InstallKeyPreview(screen, [&](int vk, Qt::KeyboardModifiers) {
        seen.emplace_back(vk, true);
        return true;
    });
    game.front(screen);
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    game.poll();
    // The left D-pad is still down when the pad goes away.
    pad->unplug();
    game.poll();
    EXPECT_TRUE(game.pads.connectedName().isEmpty());
    EXPECT_EQ(game.pads.pollIntervalMs(), idleInterval);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().first, Vk::Left);
    const size_t pressed = seen.size();
    // Waiting past the repeat delay would produce a repeated Left had the direction stayed held.
    QTest::qWait(PadKeys::kRepeatDelayMs + 100);
    game.poll();
    EXPECT_EQ(seen.size(), pressed) << "nothing repeats once the pad is gone";
}

TEST(VirtualPad, PicksAMenuItem) {
    PadGame game;
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    game.poll();
    // The navigator records the screens opened, so the pick can be checked without leaving the
    // test.
    RecordingNavigator navigator(game.ctx);
    game.ctx.navigator = &navigator;
    frmStory story(game.ctx);
    game.front(story);
    const int before = story.menu->cursor();
    game.tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(story.menu->cursor(), before + 1);
    game.tap(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(story.isVisible()) << "the item was picked";
    ASSERT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.opened[0], ScreenId::Game) << "the second item loads a game";
}

TEST(VirtualPad, WalksTheHeroOnTheMapWithTheStick) {
    PadGame game;
    for (const char* name : {"0.map", "7.map", "8.map"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORLUND_OUT_DIR "/") + name, game.file(name)));
    }
    // Sets up the town area with the hero at its start, using map files copied from the build
    // output.
    game.random.fallbackToLow(true);
    GameState& s = game.state();
    s.TrainerPic = 16;
    s.StoryStep = 50;
    s.AreaId = Area::Town;
    ASSERT_TRUE(LoadArea(s, AppDir(game.ctx), game.random).ok);
    s.HeroX = kTownStartX;
    s.HeroY = kTownStartY;
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    game.poll();
    frmMap map(game.ctx);
    game.front(map);
    const int startX = s.HeroX;
    const int startY = s.HeroY;
    // -30000 is well past the press threshold from the stick test, and returning to 0 releases it.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    game.poll();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    game.poll();
    EXPECT_EQ(s.HeroFacing, 0) << "the stick pushed left";
    // The next step is taken once this one is done, as with the keyboard.
    QTest::qWait(600);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    game.poll();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    game.poll();
    EXPECT_NE(QPoint(s.HeroX, s.HeroY), QPoint(startX, startY)) << "the hero walked";
    // Left gives facing 0 and down gives 3.
    EXPECT_EQ(s.HeroFacing, 3) << "facing the last way pressed: down";
}

TEST(VirtualPad, BSwitchesAutoAttackInAFight) {
    PadGame game;
    GameState& s = game.state();
    s.ActiveChicken = 1;
    // One chicken and an opponent are set up so a fight against the computer can start, with
    // AutoAttack off at first.
    s.ChickenHP[1] = s.ChickenMaxHP[1] = 24;
    s.ChickenSpeed[1] = 30;
    s.ChickenType[1] = ChickenTypeId::Sky;
    s.OppMaxHP = 20;
    s.OppSpeed = 20;
    s.OppType = ChickenTypeId::Earth;
    s.GameType = 1;
    s.AutoTaunt = 0;
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    game.poll();
    auto session = FightSession::AgainstComputer(game.ctx);
    frmFight fight(game.ctx, *session);
    session->start();
    game.front(fight);
    ASSERT_EQ(s.AutoAttack, kFalse);
    game.tap(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(s.AutoAttack, kTrue);
    game.tap(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(s.AutoAttack, kFalse);
    // The timers are stopped before fight and session go out of scope, so no fight timer fires
    // after the test.
    fight.stopAllTimers();
}
