/*
 * Feeds random and hostile messages into the network lobby and its fight through an in-memory
 * FakeLink, then checks that game state and lobby values stay in range after every step. Each
 * round builds a fresh FuzzSide as host or client, connects its link pair, approves, and in most
 * rounds feeds a fixed handshake so the lobby reaches Countdown. Up to 60 steps follow. Each step
 * delivers one batch of '^'-terminated messages, then may fire one timer or fight action. The
 * fixed seed replays the same sequence for a given round count.
 */
#include <gtest/gtest.h>

#include "rules/arcade_net/net_fight.h"
#include "rules/arcade_net/net_lobby.h"
#include "rules/core/tables.h"
#include "support/fake_link.h"
#include "support/lobby_recorder.h"
#include "support/test_game.h"

#include <memory>
#include <random>

namespace {

// One side: the lobby, and the fight it makes once a fight message or the countdown asks for it.
struct FuzzSide {
    // game, link and seen are declared before lobby and so are built first; the lobby's
    // constructor receives them.
    explicit FuzzSide(LobbyRole role) : lobby(game.ctx, role, link, seen) { game.random.fallbackToLow(true); }
    TestGame game;
    FakeLink link;
    FakeLink peer;
    LobbyRecorder seen;
    NetLobby lobby;
};

// Whatever a hostile peer sends, in whatever state, every value the game later uses as an index, a
// picture, a track or an HP stays in range, and nothing crashes (run under ASan and UBSan).
// Longer runs: VORLUND_FUZZ_ROUNDS=20000 tests/vorlund_tests --gtest_filter='NetProtocolFuzz*'
TEST(NetProtocolFuzz, HostileMessagesInEveryState) {
    const QByteArray envRounds = qgetenv("VORLUND_FUZZ_ROUNDS");
    // Without the variable, 200 rounds run.
    const int rounds = envRounds.isEmpty() ? 200 : envRounds.toInt();
    std::mt19937 rng(4242);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // The first byte of each message, drawn from message letters, digits, space, carriage return
    // and the terminator itself.
    const QByteArray codes("0123456789PBCDEFGIJKAYHOQRTZ^ \r");
    // Boundary values: 255/256 and 32767/32768 around byte and 16-bit limits, plus a huge value, a
    // negative, non-numbers, empty and padded text.
    const std::vector<QByteArray> numbers{
        "0",   "1",   "2",   "5",   "6",     "9",     "10",          "11", "12", "13", "17", "20", "21",
        "100", "101", "255", "256", "32767", "32768", "99999999999", "-1", "x",  "",   " 3", "1.5"};
    int fights = 0;
    for (int round = 0; round < rounds; ++round) {
        FuzzSide side(pick(0, 1) == 0 ? LobbyRole::Host : LobbyRole::Client);
        side.lobby.open();
        if (side.lobby.role() == LobbyRole::Client) {
            side.lobby.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("8000"));
            // The argument order of Connect differs by role.
            FakeLink::Connect(side.peer, side.link);
        } else {
            FakeLink::Connect(side.link, side.peer);
        }
        side.lobby.setApproval(true);
        // Most rounds run through the handshake into the countdown first.
        if (pick(0, 3) != 0) {
            if (side.lobby.role() == LobbyRole::Client) {
                // The handshake strings are fixed. On the host side one message comes before
                // start() and the rest after it.
                side.link.arrive("B9^C9^D9^E9^F16^GBo^I2^J3^K4^");
            } else {
                side.link.arrive("01^");
                side.lobby.start();
                side.link.arrive("B9^C9^D9^E9^F16^GBo^J3^K4^");
            }
            EXPECT_EQ(side.lobby.phase(), LobbyPhase::Countdown);
        }
        // A round ends early once the lobby closes.
        for (int i = 0; i < 60 && side.lobby.phase() != LobbyPhase::Closed; ++i) {
            // Lets the round count a fight only when it first appears.
            const bool fightBefore = side.lobby.fight() != nullptr;
            QByteArray arrival;
            const int count = pick(1, 8);
            for (int k = 0; k < count; ++k) {
                arrival += codes[pick(0, static_cast<int>(codes.size()) - 1)];
                // One message in four carries 0 to 60 random bytes instead of a listed number.
                if (pick(0, 3) == 0) {
                    for (int len = pick(0, 60); len > 0; --len) {
                        arrival += static_cast<char>(pick(0, 255));
                    }
                } else {
                    arrival +=
                        numbers[static_cast<std::size_t>(pick(0, static_cast<int>(numbers.size()) - 1))];
                }
                arrival += '^';
            }
            side.link.arrive(arrival);
            // Cases 4 and 5 do nothing, so two steps in six only deliver messages.
            switch (pick(0, 5)) {
            case 0:
                side.lobby.countdownTick();
                break;
            case 1:
                side.lobby.lagTimerFired();
                break;
            case 2:
                side.lobby.stallTick();
                break;
            case 3:
                if (side.lobby.fight() && side.lobby.fight()->engine().canCommand()) {
                    side.lobby.fight()->engine().selectCommand(pick(0, 3));
                    side.lobby.fight()->engine().carryOut();
                } else if (side.lobby.fight()) {
                    side.lobby.fight()->engine().heroTick();
                }
                break;
            default:
                break;
            }
            const GameState& s = side.game.state();
            ASSERT_LE(s.Stage, 11);
            ASSERT_LE(s.OppType, 6);
            ASSERT_LE(s.ChickenRank[1], 20);
            ASSERT_GE(s.HeroHP, 0);
            ASSERT_GE(s.OppHP, 0);
            // If OppMaxHP is negative, the bound is 0.
            ASSERT_LE(s.OppHP, std::max<int>(s.OppMaxHP, 0));
            ASSERT_LE(side.lobby.opponentTrainer(), 9);
            ASSERT_LE(side.lobby.opponentType(), 6);
            ASSERT_LE(side.lobby.opponentRank(), 10);
            ASSERT_LE(side.lobby.stage(), 12);
            ASSERT_LE(side.lobby.gameType(), 2);
            ASSERT_LE(side.lobby.snacks(), 10);
            // Allows up to 64 characters past the limit.
            ASSERT_LE(side.lobby.incoming().size(), kMaxIncomingChars + 64);
            // Every newline in the chat must be part of a CRLF pair.
            ASSERT_EQ(side.lobby.incoming().count(QLatin1Char('\n')),
                      side.lobby.incoming().count(QStringLiteral("\r\n")));
            if (s.OppTrainerPic != 0) {
                ASSERT_TRUE(TrainerByPic(s.OppTrainerPic).has_value());
            }
            if (side.lobby.fight() && !fightBefore) {
                ++fights;
            }
            if (side.lobby.fight()) {
                ASSERT_GE(side.lobby.fight()->engine().opponent().speedBar, 0);
                ASSERT_LE(side.lobby.fight()->engine().opponent().speedBar, 10);
                const TickTimer hero = side.lobby.fight()->engine().hero().timer;
                // A running hero timer must have a positive interval.
                ASSERT_TRUE(!hero.running || hero.interval > 0);
            }
        }
    }
    // The hostile messages reached the fight in many rounds, not only the lobby.
    EXPECT_GT(fights, rounds / 4);
}

} // namespace
