/*
 * Runs two copies of the game's network lobby against each other over real TCP sockets on the
 * loopback address, one as host and one as client. Each Player owns a TestGame, a TcpLink and a
 * NetLobby built on them. It attaches itself to the lobby's fight when its LobbyRecorder reports a
 * fight started, then collects the lines, opponent speed-bar updates and outcomes that fight
 * reports. Before each test the fixture opens the host's listener on a free port and an
 * unconnected client lobby. Tests then call Connect, fire the lobbies' timers by hand, and use
 * WaitFor to let socket traffic arrive between steps.
 */
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/tcp_link.h"
#include "rules/arcade_net/net_fight.h"
#include "rules/arcade_net/net_link.h"
#include "rules/arcade_net/net_lobby.h"
#include "rules/core/tables.h"
#include "screens/fight/fight_words.h"
#include "support/handshake_checks.h"
#include "support/lobby_recorder.h"
#include "support/loopback.h"
#include "support/test_game.h"

#include <memory>

namespace {

// One copy of the game: its lobby over a real socket, and this object watching the lobby's fight as its
// screen would (from the countdown's end or the first early fight message).
struct Player : FightListener {
    // Low random draws make fight results repeatable. The hook reads the lobby member when the
    // fight starts, so it follows whichever lobby openLobby made last.
    explicit Player(LobbyRole role) : role(role) {
        game.random.fallbackToLow(true);
        seen.onFightStarted = [this] { lobby->fight()->observe(this); };
    }
    // The old lobby is destroyed before its link is replaced, because the lobby holds the link by
    // reference. Each call makes a fresh TcpLink, so a reopened lobby starts without a socket.
    // open()'s result is stored rather than asserted, so a test can check a refused open.
    void openLobby(const QString& port, const QString& address = QStringLiteral("000.000.000.000")) {
        lobby.reset();
        link = std::make_unique<TcpLink>();
        lobby = std::make_unique<NetLobby>(game.ctx, role, *link, seen);
        opened = lobby->open(port, address);
    }
    // Keeps each fight line as text rendered against the current game state. lastSaid returns the
    // newest line, or an empty string if there is none.
    void say(FightLine line) override { said.push_back(FightLineText(line, game.state())); }
    // Counts only updates to the opponent's bar and ignores the value.
    void speedBarChanged(Side side, int) override { opponentBars += side == Side::Opponent ? 1 : 0; }
    void fightDecided(FightOutcome outcome) override { decided.push_back(outcome); }
    QString lastSaid() const { return said.empty() ? QString() : said.back(); }

    LobbyRole role;
    TestGame game;
    LobbyRecorder seen;
    std::unique_ptr<TcpLink> link;
    std::unique_ptr<NetLobby> lobby;
    bool opened = false;
    int opponentBars = 0;
    std::vector<QString> said;
    std::vector<FightOutcome> decided;
};

class NetLoopbackTest : public ::testing::Test {
protected:
    // The host listens on the port FreePort reports, and that open must succeed because every test
    // connects to it. The client lobby is given a fixed port text and is not connected here.
    void SetUp() override {
        port = FreePort();
        portText = QString::number(port);
        host.openLobby(portText);
        ASSERT_TRUE(host.opened);
        client.openLobby(QStringLiteral("8000"));
    }

    // Both connected flags are polled first. The host's status is then checked at once, while the
    // client's status is polled separately.
    void Connect() {
        client.lobby->connectToHost(kLoopback, portText);
        ASSERT_TRUE(WaitFor([&] { return host.lobby->connected() && client.lobby->connected(); }));
        ASSERT_EQ(host.lobby->status(), QStringLiteral("Connected..."));
        ASSERT_TRUE(WaitFor([&] { return client.lobby->status() == QStringLiteral("Connected..."); }));
    }
    // Fires both lobbies' lag timers directly instead of waiting for them. The match test calls
    // this between each exchange of settings or chat.
    void LagOver() {
        host.lobby->lagTimerFired();
        client.lobby->lagTimerFired();
    }

    quint16 port = 0;
    QString portText;
    Player host{LobbyRole::Host};
    Player client{LobbyRole::Client};
};

TEST_F(NetLoopbackTest, MatchOverLoopbackFromConnectToFreshLobbies) {
    Connect();
    NetLobby& h = *host.lobby;
    NetLobby& c = *client.lobby;
    // Settings both ways: the host picks Paula's Dark chicken of rank 3 in the Ruins, the client Jo's
    // Earth chicken of rank 1.
    ASSERT_TRUE(h.setOwnTrainer(5));
    // Each side's own choice must show up as the other side's opponent value before the test goes
    // on.
    ASSERT_TRUE(c.setOwnTrainer(2));
    ASSERT_TRUE(WaitFor([&] { return c.opponentTrainer() == 5 && h.opponentTrainer() == 2; }));
    LagOver();
    ASSERT_TRUE(h.setOwnType(4));
    ASSERT_TRUE(c.setOwnType(0));
    ASSERT_TRUE(WaitFor([&] { return c.opponentType() == 4 && h.opponentType() == 0; }));
    LagOver();
    ASSERT_TRUE(h.setOwnRank(2));
    ASSERT_TRUE(c.setOwnRank(0));
    ASSERT_TRUE(WaitFor([&] { return c.opponentRank() == 2 && h.opponentRank() == 0; }));
    LagOver();
    // Only the host sets the stage, and the client mirrors it.
    ASSERT_TRUE(h.setStage(10));
    ASSERT_TRUE(WaitFor([&] { return c.stage() == 10; }));
    LagOver();
    // Chat both ways, newest on top.
    ASSERT_EQ(h.sendChat(QStringLiteral("ready?")), NetLobby::ChatResult::Sent);
    ASSERT_TRUE(WaitFor([&] { return !c.incoming().isEmpty(); }));
    LagOver();
    ASSERT_EQ(c.sendChat(QStringLiteral("yes")), NetLobby::ChatResult::Sent);
    ASSERT_TRUE(WaitFor([&] { return h.incoming().startsWith(QStringLiteral("They Said")); }));
    LagOver();
    EXPECT_EQ(c.incoming(), QStringLiteral("You Said - yes\r\nThey Said - ready?\r\n"));
    EXPECT_EQ(h.incoming(), QStringLiteral("They Said - yes\r\nYou Said - ready?\r\n"));

    // Approvals both ways; a change withdraws both and hides Start.
    h.setApproval(true);
    c.setApproval(true);
    ASSERT_TRUE(WaitFor([&] { return h.startVisible() && c.approvedByThem(); }));
    LagOver();
    // Changing a setting after both approvals withdraws them on both sides, so both must approve
    // again before Start shows.
    ASSERT_TRUE(h.setSnacks(1));
    ASSERT_TRUE(WaitFor([&] { return !c.approvedByMe() && !h.approvedByThem(); }));
    EXPECT_FALSE(h.startVisible());
    LagOver();
    h.setApproval(true);
    c.setApproval(true);
    ASSERT_TRUE(WaitFor([&] { return h.startVisible(); }));

    // The handshake fills both opponent blocks.
    h.start();
    ASSERT_TRUE(
        WaitFor([&] { return h.phase() == LobbyPhase::Countdown && c.phase() == LobbyPhase::Countdown; }));
    const GameState& hs = host.game.state();
    const GameState& cs = client.game.state();
    // setOwnRank(0) and setOwnRank(2) arrive as ranks 1 and 3, so the lobby's rank index is
    // zero-based.
    ExpectOpponentFrom(hs, cs, {Pic::Jo, QStringLiteral("Jo"), ChickenTypeId::Earth, 1});
    ExpectOpponentFrom(cs, hs, {Pic::Paula, QStringLiteral("Paula"), ChickenTypeId::Dark, 3});
    EXPECT_EQ(cs.Stage, 10);
    EXPECT_EQ(cs.Snacks, 1);
    EXPECT_EQ(cs.GameType, 1);

    // Ticking both countdowns to the end opens exactly one fight on each side.
    for (int i = 0; i < kCountdownTicks; ++i) {
        h.countdownTick();
        c.countdownTick();
    }
    ASSERT_EQ(host.seen.fightsOpened, 1);
    ASSERT_EQ(client.seen.fightsOpened, 1);
    ASSERT_NE(h.fight(), nullptr);
    ASSERT_NE(c.fight(), nullptr);

    // The host attacks until the client's chicken falls; low draws make every attack hit for 1.
    FightEngine& hero = h.fight()->engine();
    // The 200-blow cap keeps a broken exchange from looping forever. The hero ticks until it may
    // command, and each blow waits until the client's HeroHP drops and the host's OppHP equals it,
    // which shows the damage crossed the socket.
    for (int blow = 0; blow < 200 && host.decided.empty(); ++blow) {
        while (!hero.canCommand() && host.decided.empty()) {
            hero.heroTick();
        }
        if (!host.decided.empty()) {
            break;
        }
        const int before = cs.HeroHP;
        hero.selectCommand(Command::Attack);
        ASSERT_TRUE(hero.carryOut());
        ASSERT_TRUE(WaitFor([&] { return cs.HeroHP < before && hs.OppHP == cs.HeroHP; }));
    }
    // The outcome may still be in flight after the last blow.
    ASSERT_TRUE(WaitFor([&] { return !host.decided.empty(); }));
    EXPECT_EQ(host.decided, (std::vector<FightOutcome>{FightOutcome::Won}));
    EXPECT_EQ(client.decided, (std::vector<FightOutcome>{FightOutcome::Lost}));
    EXPECT_EQ(host.lastSaid(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(client.lastSaid(), QStringLiteral("You have lost the fight!"));
    EXPECT_EQ(cs.HeroHP, 0);
    // The host's ticks reached the client as the opponent's speed bar all along.
    EXPECT_GT(client.opponentBars, 0);

    // The end of the fight: both close, the host listens again on its port, the client reopens with the
    // address and port it used, not connected.
    h.closeAfterFight();
    c.closeAfterFight();
    // The client's address and port are read before openLobby destroys this lobby.
    const QString address = c.address();
    const QString clientPort = c.portText();
    host.openLobby(portText);
    client.openLobby(clientPort, address);
    ASSERT_TRUE(host.opened);
    // Reopening restores NetRole 1 for the host and 2 for the client.
    EXPECT_EQ(host.game.state().NetRole, 1);
    EXPECT_EQ(client.game.state().NetRole, 2);
    EXPECT_EQ(client.lobby->address(), kLoopback);
    EXPECT_EQ(client.lobby->portText(), portText);
    EXPECT_FALSE(client.lobby->connected());
    EXPECT_EQ(client.lobby->status(), QStringLiteral("Waiting to connect . . ."));
    EXPECT_EQ(host.game.state().NetFightActive, kFalse);
    // And the next match can connect again.
    Connect();
}

TEST_F(NetLoopbackTest, ALostPeerIsNoticedOnBothSides) {
    Connect();
    // Leaving the lobby clears the client's NetRole to 0. The host first sees only its connected
    // flag drop; the close notice appears after its ping timer fires.
    client.lobby->returnClicked();
    EXPECT_EQ(client.game.state().NetRole, 0);
    ASSERT_TRUE(WaitFor([&] { return !host.lobby->connected(); }));
    host.lobby->pingFired();
    ASSERT_TRUE(host.seen.closeNotice.has_value());
    EXPECT_EQ(host.seen.closeNotice->text, QStringLiteral("Client not connected anymore..."));

    // The other way round: the host goes away under a connected client.
    host.openLobby(portText);
    client.openLobby(portText, kLoopback);
    Connect();
    // The lobby is reset before its link, matching the order openLobby keeps.
    host.lobby.reset();
    host.link.reset();
    ASSERT_TRUE(WaitFor([&] { return !client.lobby->connected(); }));
    client.lobby->pingFired();
    ASSERT_TRUE(client.seen.closeNotice.has_value());
    EXPECT_EQ(client.seen.closeNotice->text, QStringLiteral("Server not connected anymore..."));
    EXPECT_EQ(client.game.state().NetRole, 0);
}

TEST_F(NetLoopbackTest, RefusedConnectionAndTheUnsetAddress) {
    // A port FreePort reports has no listener, so the connection is refused.
    const QString nobody = QString::number(FreePort());
    client.lobby->connectToHost(kLoopback, nobody);
    ASSERT_TRUE(WaitFor([&] { return !client.seen.notices.empty(); }));
    EXPECT_EQ(client.seen.notices[0].text,
              QStringLiteral("Couldn't connect to server. Check the IP and try again!"));
    EXPECT_EQ(client.seen.notices[0].title, QStringLiteral("Connection Error"));
    EXPECT_EQ(client.lobby->status(), QStringLiteral("Waiting to connect . . ."));
    // The initial "000.000.000.000" names no host; it never reaches this machine's listener.
    client.lobby->connectToHost(QStringLiteral("000.000.000.000"), portText);
    // The second attempt also ends in a notice, and the host never sees a connection.
    ASSERT_TRUE(WaitFor([&] { return client.seen.notices.size() == 2; }));
    EXPECT_FALSE(host.lobby->connected());
    EXPECT_EQ(client.lobby->phase(), LobbyPhase::Waiting);
}

TEST_F(NetLoopbackTest, APortInUseRefusesTheHostLobby) {
    // A second host on the fixture's port cannot listen, gets a close notice and leaves NetRole at
    // 0.
    Player second(LobbyRole::Host);
    second.openLobby(portText);
    EXPECT_FALSE(second.opened);
    ASSERT_TRUE(second.seen.closeNotice.has_value());
    EXPECT_TRUE(second.seen.closeNotice->text.startsWith(
        QStringLiteral("Unexpected error occured during loading of server!")));
    EXPECT_EQ(second.game.state().NetRole, 0);
}

TEST_F(NetLoopbackTest, OnlyOneClientIsServed) {
    Connect();
    QTcpSocket intruder;
    intruder.connectToHost(QHostAddress::LocalHost, port);
    // Passes if the extra socket either fails to connect or receives nothing within 200 ms. The
    // first client stays connected either way.
    EXPECT_FALSE(intruder.waitForConnected(500) && intruder.waitForReadyRead(200));
    EXPECT_TRUE(host.lobby->connected());
    EXPECT_EQ(host.lobby->status(), QStringLiteral("Connected..."));
}

TEST_F(NetLoopbackTest, HostileBytesOverTheSocket) {
    Connect();
    // Ten bytes past the line limit with no terminator make the host close with a transfer error.
    QByteArray flood(Wire::kMaxLineLength + 10, 'P');
    // Straight through the client's socket: a line that never ends.
    client.lobby->link().send(flood);
    ASSERT_TRUE(WaitFor([&] { return host.lobby->phase() == LobbyPhase::Closed; }));
    ASSERT_TRUE(host.seen.closeNotice.has_value());
    EXPECT_TRUE(host.seen.closeNotice->text.startsWith(
        QStringLiteral("Unexpected error occured during data transfer! ")));
}

} // namespace
