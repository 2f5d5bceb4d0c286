/*
 * Drives two NetLobby instances, a host and a client, through a pair of FakeLinks to check the
 * lobby protocol end to end. It covers opening and connecting, settings and chat sent as
 * code-value-terminator messages, approvals, the handshake chain, the countdown into the fight,
 * and every path that closes a lobby. The fixture joins the lobbies only when Connect is called.
 * FakeLink::Pump then carries queued sends across, while arrive injects raw bytes straight into
 * one side. Lag, ping, stall and countdown steps happen where a test calls their handlers, and
 * assertions read LobbyRecorder, RecordingSound, each lobby's getters and its game state.
 */
#include <gtest/gtest.h>

#include "rules/arcade_net/net_lobby.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "support/fake_link.h"
#include "support/handshake_checks.h"
#include "support/lobby_recorder.h"
#include "support/test_game.h"

#include <algorithm>
#include <functional>

namespace {

// Searches every effect the recorder has logged, so this is true if the effect was played at any
// point, whatever its order or how often it repeated.
bool Played(const RecordingSound& sound, int effect) {
    return std::find(sound.effects.begin(), sound.effects.end(), effect) != sound.effects.end();
}

// The fight screen's share of a networked fight: the opponent's taunts.
struct TauntRecorder : FightListener {
    // Keeps each taunt exactly as delivered, leading space included, so a test can compare the
    // whole sequence.
    void opponentTaunted(const QString& text) override { taunts.push_back(text); }
    std::vector<QString> taunts;
};

// A host and a client lobby joined by an in-memory connection.
class NetLobbyTest : public ::testing::Test {
protected:
    // The lobbies are built from members declared above them (games, links, recorders), and
    // members are initialised in declaration order, so host and client must stay declared after
    // those six.
    NetLobbyTest()
        : host(hostGame.ctx, LobbyRole::Host, hostLink, hostSeen),
          client(clientGame.ctx, LobbyRole::Client, clientLink, clientSeen) {}

    void SetUp() override {
        // Set on both games' random sources before either lobby opens, so every test starts from
        // the same configuration.
        hostGame.random.fallbackToLow(true);
        clientGame.random.fallbackToLow(true);
        // The host listens on 8000, the port Connect later dials; a failing ASSERT here aborts
        // SetUp and with it the test.
        ASSERT_TRUE(host.open(QStringLiteral("8000")));
        ASSERT_TRUE(client.open());
    }

    // Returns at once when already joined, so a test may call Connect and then a helper that calls
    // it again, as MessagesOutsideTheirStateAreIgnored does before Handshake.
    void Connect() {
        if (hostLink.isConnected()) {
            return;
        }
        // The client asks to connect first, entering its connecting state, and only then does
        // FakeLink::Connect join the links and trigger both sides' connected handling.
        client.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("8000"));
        FakeLink::Connect(hostLink, clientLink);
    }
    // Delivers whatever each link has queued in sent to the other side; nothing crosses between
    // the lobbies until this runs.
    void Pump() { FakeLink::Pump(hostLink, clientLink); }
    // Lets the lobby lag timers run out on both sides.
    void LagOver() {
        // An accepted change locks the changing side's controls until its lag timer fires; firing
        // both sides' timers unlocks either one, whichever made the change.
        host.lagTimerFired();
        client.lagTimerFired();
    }
    // Host Marlee with an Earth chicken of rank 5 on the Forest, client Kan with a Demon of rank 20.
    void ChooseAndApprove() {
        // Every setter is followed by LagOver because a second change inside the lag second is
        // refused, which would fail the next ASSERT.
        Connect();
        ASSERT_TRUE(host.setOwnTrainer(1));
        LagOver();
        ASSERT_TRUE(host.setOwnType(0));
        LagOver();
        ASSERT_TRUE(host.setOwnRank(4));
        LagOver();
        ASSERT_TRUE(host.setStage(3));
        LagOver();
        ASSERT_TRUE(client.setOwnTrainer(3));
        LagOver();
        ASSERT_TRUE(client.setOwnType(5));
        LagOver();
        ASSERT_TRUE(client.setOwnRank(10));
        LagOver();
        // The first Pump gives each side the other's choices before approving; the second carries
        // the approvals, and the last LagOver leaves both sides unlocked.
        Pump();
        host.setApproval(true);
        client.setApproval(true);
        Pump();
        LagOver();
    }
    void Handshake() {
        ChooseAndApprove();
        // startVisible is true on the host only once both approvals are in; start then queues the
        // host's first handshake message, and Pump runs the exchange through to the countdown.
        ASSERT_TRUE(host.startVisible());
        host.start();
        Pump();
    }

    // Games, links and recorders come before the lobbies that take references to them; see the
    // constructor.
    TestGame hostGame;
    TestGame clientGame;
    FakeLink hostLink;
    FakeLink clientLink;
    LobbyRecorder hostSeen;
    LobbyRecorder clientSeen;
    NetLobby host;
    NetLobby client;
};

// Checks the state right after open with no connection: NetRole 1 for the host, 2 for the client,
// and identical setting defaults on both sides.
TEST_F(NetLobbyTest, LobbiesLoadWithTheirDefaultsAndWait) {
    EXPECT_EQ(hostGame.state().NetRole, 1);
    EXPECT_EQ(clientGame.state().NetRole, 2);
    EXPECT_EQ(hostLink.listenedPort, 8000);
    EXPECT_EQ(host.address(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(host.status(), QStringLiteral("Waiting for client to connect..."));
    EXPECT_EQ(client.status(), QStringLiteral("Waiting to connect . . ."));
    EXPECT_EQ(client.address(), QStringLiteral("000.000.000.000"));
    EXPECT_EQ(client.portText(), QStringLiteral("8000"));
    for (const NetLobby* lobby : {&host, &client}) {
        EXPECT_FALSE(lobby->controlsEnabled());
        EXPECT_EQ(lobby->gameType(), 0);
        EXPECT_EQ(lobby->ownTrainer(), 8);
        EXPECT_EQ(lobby->opponentTrainer(), 8);
        EXPECT_EQ(lobby->stage(), 12);
        EXPECT_EQ(lobby->snacks(), 3);
        EXPECT_EQ(lobby->ownType(), 6);
        EXPECT_EQ(lobby->opponentType(), 6);
        EXPECT_EQ(lobby->ownRank(), 9);
        EXPECT_EQ(lobby->opponentRank(), 9);
        EXPECT_FALSE(lobby->startVisible());
        EXPECT_TRUE(lobby->returnVisible());
    }
    // Nothing can be changed or approved before a client is connected.
    EXPECT_FALSE(host.setStage(2));
    // setApproval returns nothing, so the refusal shows as approvedByMe staying false and no bytes
    // queued on the host link.
    host.setApproval(true);
    EXPECT_FALSE(host.approvedByMe());
    EXPECT_TRUE(hostLink.sent.empty());
}

// Each case is a port text the host must reject: empty, non-numeric, zero, above the TCP limit of
// 65535, or a valid port the fake link refuses to listen on.
TEST_F(NetLobbyTest, HostThatCannotListenClosesWithTheLoadingMessage) {
    struct Case {
        const char* port;
        bool refuse;
    };
    for (const Case& c :
         {Case{"", false}, Case{"80a", false}, Case{"0", false}, Case{"70000", false}, Case{"8000", true}}) {
        // A fresh game, link, recorder and lobby per case, so one case's close cannot carry into
        // the next; the fixture's lobbies take no part.
        TestGame game;
        FakeLink link;
        link.refuseListen = c.refuse;
        LobbyRecorder seen;
        NetLobby lobby(game.ctx, LobbyRole::Host, link, seen);
        EXPECT_FALSE(lobby.open(QString::fromLatin1(c.port))) << c.port;
        EXPECT_EQ(lobby.phase(), LobbyPhase::Closed);
        // A failed open resets NetRole to 0 and reports exactly one close carrying a notice.
        EXPECT_EQ(game.state().NetRole, 0);
        ASSERT_EQ(seen.closes, 1);
        ASSERT_TRUE(seen.closeNotice.has_value());
        EXPECT_TRUE(seen.closeNotice->text.startsWith(
            QStringLiteral("Unexpected error occured during loading of server!")))
            << c.port;
        // The fixed prefix is 50 characters, so a size above 51 needs at least two more, room for
        // a separator plus some description.
        EXPECT_GT(seen.closeNotice->text.size(), 51) << "the description follows";
    }
}

TEST_F(NetLobbyTest, ConnectingEnablesBothSides) {
    // Port 8001 differs from the host's 8000; the later FakeLink::Connect joins the links
    // regardless of the dialed port.
    client.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("8001"));
    EXPECT_EQ(client.status(), QStringLiteral("Connecting . . ."));
    EXPECT_EQ(clientLink.connectedPort, 8001);
    // A second click while connecting does nothing.
    clientLink.connectedPort = 0;
    client.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("8002"));
    EXPECT_EQ(clientLink.connectedPort, 0);

    // Joining the links moves both sides to Connected: status text, enabled controls, a running
    // ping and one connect sound each.
    FakeLink::Connect(hostLink, clientLink);
    for (NetLobby* lobby : {&host, &client}) {
        EXPECT_EQ(lobby->status(), QStringLiteral("Connected..."));
        EXPECT_TRUE(lobby->controlsEnabled());
        EXPECT_TRUE(lobby->pingRunning());
    }
    EXPECT_TRUE(Played(hostGame.sound, Effect::Connect));
    EXPECT_TRUE(Played(clientGame.sound, Effect::Connect));
    // The host sends no settings when a client connects.
    EXPECT_TRUE(hostLink.sent.empty());
}

// A refused connection can be retried: a titled notice appears and the client goes back to
// waiting. A port text that is no number is not recoverable: the lobby closes and NetRole returns
// to 0.
TEST_F(NetLobbyTest, ClientConnectFailures) {
    client.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("8000"));
    clientLink.onConnectFailed(QStringLiteral("Connection refused"));
    ASSERT_EQ(clientSeen.notices.size(), 1u);
    EXPECT_EQ(clientSeen.notices[0].text,
              QStringLiteral("Couldn't connect to server. Check the IP and try again!"));
    EXPECT_EQ(clientSeen.notices[0].title, QStringLiteral("Connection Error"));
    EXPECT_EQ(client.status(), QStringLiteral("Waiting to connect . . ."));
    EXPECT_NE(client.phase(), LobbyPhase::Closed);

    client.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("port"));
    EXPECT_EQ(client.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(clientSeen.closeNotice.has_value());
    EXPECT_TRUE(clientSeen.closeNotice->text.startsWith(
        QStringLiteral("Unexpected error occured while trying to connect!")));
    EXPECT_EQ(clientGame.state().NetRole, 0);
}

// Each case names the setter on the owning side, the exact bytes it queues (a one-character code,
// the value in decimal, then ^), the peer getter that must show the value after Pump, and that
// value. Client cases change only the client's own choices, which the host sees as opponent
// values.
TEST_F(NetLobbyTest, SettingsTravelBothWaysAndLockForALagSecond) {
    Connect();
    struct Case {
        const char* name;
        std::function<bool()> change;
        QByteArray wire;
        std::function<int()> seenOnPeer;
        int expected;
    };
    // For example host.setStage(11) queues code 4, digits 11 and the terminator, giving 411^, and
    // client.stage() reads 11 once pumped.
    const std::vector<Case> cases{
        {"host game type", [&] { return host.setGameType(2); }, "12^", [&] { return client.gameType(); }, 2},
        {"host stage", [&] { return host.setStage(11); }, "411^", [&] { return client.stage(); }, 11},
        {"host snacks", [&] { return host.setSnacks(0); }, "30^", [&] { return client.snacks(); }, 0},
        {"host trainer", [&] { return host.setOwnTrainer(6); }, "96^",
         [&] { return client.opponentTrainer(); }, 6},
        {"host type", [&] { return host.setOwnType(2); }, "62^", [&] { return client.opponentType(); }, 2},
        {"host rank", [&] { return host.setOwnRank(10); }, "210^", [&] { return client.opponentRank(); }, 10},
        {"client trainer", [&] { return client.setOwnTrainer(0); }, "90^",
         [&] { return host.opponentTrainer(); }, 0},
        {"client type", [&] { return client.setOwnType(5); }, "65^", [&] { return host.opponentType(); }, 5},
        {"client rank", [&] { return client.setOwnRank(0); }, "20^", [&] { return host.opponentRank(); }, 0},
    };
    for (const Case& c : cases) {
        // The name's prefix picks the sending link, and the lobby is chosen from that link's
        // address, so the link and lobby always belong to the same side.
        FakeLink& link = QByteArray(c.name).startsWith("host") ? hostLink : clientLink;
        NetLobby& lobby = &link == &hostLink ? host : client;
        // Clearing sent leaves only this case's bytes for sentBytes to compare.
        link.sent.clear();
        ASSERT_TRUE(c.change()) << c.name;
        EXPECT_EQ(link.sentBytes(), c.wire) << c.name;
        EXPECT_FALSE(lobby.controlsEnabled()) << c.name;
        EXPECT_TRUE(lobby.lagTimerRunning()) << c.name;
        // Locked: a second change within the lag second is not possible.
        EXPECT_FALSE(c.name[0] == 'h' ? host.setSnacks(5) : client.setOwnRank(3)) << c.name;
        Pump();
        EXPECT_EQ(c.seenOnPeer(), c.expected) << c.name;
        // Without LagOver the next case's setter would still meet this case's lock and fail its
        // ASSERT.
        LagOver();
        EXPECT_TRUE(lobby.controlsEnabled()) << c.name;
    }
    // The client has no game options of its own.
    EXPECT_FALSE(client.setStage(1));
    EXPECT_FALSE(client.setGameType(1));
}

// Builds on ChooseAndApprove, then checks which changes keep the approvals and which withdraw them
// on both sides.
TEST_F(NetLobbyTest, ApprovalsShowStartAndAnyChangeWithdrawsBoth) {
    ChooseAndApprove();
    EXPECT_TRUE(host.approvedByMe());
    EXPECT_TRUE(host.approvedByThem());
    EXPECT_TRUE(client.approvedByThem());
    EXPECT_TRUE(host.startVisible());
    // Start is a host-only button: the client's stays hidden even with both approvals in.
    EXPECT_FALSE(client.startVisible());
    // The approval built each side's chicken from its own choices.
    EXPECT_EQ(hostGame.state().TrainerName, QStringLiteral("Marlee"));
    EXPECT_EQ(hostGame.state().Stage, 3);
    EXPECT_EQ(clientGame.state().ChickenType[0], ChickenTypeId::Demon);
    EXPECT_EQ(clientGame.state().ChickenRank[0], 20);

    // The taunt box keeps the approvals.
    ASSERT_TRUE(host.setDefaultTauntsOnly(true));
    Pump();
    LagOver();
    EXPECT_TRUE(client.defaultTauntsOnly());
    EXPECT_EQ(clientGame.state().UseDefaultTauntsOnly, 1);
    EXPECT_TRUE(host.startVisible());

    // A stage change on the host withdraws both approvals and hides Start.
    ASSERT_TRUE(host.setStage(7));
    EXPECT_FALSE(host.approvedByMe());
    EXPECT_FALSE(host.startVisible());
    Pump();
    EXPECT_FALSE(client.approvedByMe());
    EXPECT_FALSE(host.approvedByThem());
    EXPECT_FALSE(host.startVisible());
    // start while Start is hidden does nothing: the phase stays Connected and no handshake message
    // is sent.
    host.start();
    EXPECT_EQ(host.phase(), LobbyPhase::Connected) << "Start needs both approvals";

    // Approve again; a change on the client withdraws both as well.
    LagOver();
    host.setApproval(true);
    client.setApproval(true);
    Pump();
    LagOver();
    ASSERT_TRUE(host.startVisible());
    ASSERT_TRUE(client.setOwnType(1));
    Pump();
    EXPECT_FALSE(client.approvedByMe());
    EXPECT_FALSE(host.approvedByMe());
    EXPECT_FALSE(host.startVisible());
}

TEST_F(NetLobbyTest, ChatBothWaysNewestOnTop) {
    Connect();
    EXPECT_EQ(host.sendChat(QStringLiteral("hello")), NetLobby::ChatResult::Sent);
    // A chat message is code P, the raw text and the terminator.
    EXPECT_EQ(hostLink.sentBytes(), QByteArray("Phello^"));
    Pump();
    LagOver();
    EXPECT_EQ(client.sendChat(QStringLiteral("hi back")), NetLobby::ChatResult::Sent);
    Pump();
    LagOver();
    // Each side prefixes a line by who spoke and inserts it at the top, so the later reply comes
    // first on both sides.
    EXPECT_EQ(host.incoming(), QStringLiteral("They Said - hi back\r\nYou Said - hello\r\n"));
    EXPECT_EQ(client.incoming(), QStringLiteral("You Said - hi back\r\nThey Said - hello\r\n"));

    // The terminator cannot appear in chat text since it would end the message early; the sender
    // refuses it with a notice, while an empty text is ignored without one.
    EXPECT_EQ(client.sendChat(QStringLiteral("a^b")), NetLobby::ChatResult::Refused);
    ASSERT_EQ(clientSeen.notices.size(), 1u);
    EXPECT_EQ(clientSeen.notices[0].text, QStringLiteral("You cannot use ^ in your text!"));
    EXPECT_EQ(client.sendChat(QString()), NetLobby::ChatResult::Ignored);

    // A peer's chat cannot forge a line: its line breaks are dropped.
    clientLink.sent.clear();
    // The arriving text carries CR LF and a forged prefix; once the line breaks are dropped, both
    // pieces land in one line behind a single real prefix.
    hostLink.arrive("Pbye\r\nThey Said - forged^");
    EXPECT_TRUE(host.incoming().startsWith(QStringLiteral("They Said - byeThey Said - forged\r\n")));
}

TEST_F(NetLobbyTest, HandshakeRunsTheStrictChainAndFillsBothOpponentBlocks) {
    ChooseAndApprove();
    hostLink.sent.clear();
    clientLink.sent.clear();
    // Both queues are cleared so they hold only what start and the handshake send.
    host.start();
    EXPECT_EQ(host.status(), QStringLiteral("Receiving data . . ."));
    Pump();
    const GameState& h = hostGame.state();
    const GameState& c = clientGame.state();
    // Expectations are built with the same encoders from each side's own state rather than
    // hard-coded, so only order and content are under test.
    const auto num = [](char code, int v) { return EncodeNumber(code, v); };
    // Each side's messages in order; the host's "I" and "J" leave back to back in one send.
    const std::vector<QByteArray> expectedHost{
        num('B', h.ChickenMaxHP[0]),
        num('C', h.ChickenPower[0]),
        num('D', h.ChickenDefense[0]),
        num('E', h.ChickenSpeed[0]),
        num('F', h.TrainerPic),
        EncodeText('G', h.TrainerName),
        num('I', h.Stage) + num('J', h.ChickenType[0]),
        num('K', h.ChickenRank[0]),
    };
    // The client's chain has no I: only the host sends the stage.
    const std::vector<QByteArray> expectedClient{
        num('B', c.ChickenMaxHP[0]), num('C', c.ChickenPower[0]), num('D', c.ChickenDefense[0]),
        num('E', c.ChickenSpeed[0]), num('F', c.TrainerPic),      EncodeText('G', c.TrainerName),
        num('J', c.ChickenType[0]),  num('K', c.ChickenRank[0]),
    };
    EXPECT_EQ(hostLink.sent, expectedHost);
    EXPECT_EQ(clientLink.sent, expectedClient);
    // The seventh send holds two messages, stage 3 and then the host's chicken type, in one write.
    EXPECT_EQ(hostLink.sent[6], QByteArray("I3^J1^"));

    // Every value is stored on the other side.
    ExpectOpponentFrom(h, c, {Pic::Kan, QStringLiteral("Kan"), ChickenTypeId::Demon, 20});
    ExpectOpponentFrom(c, h, {Pic::Marlee, QStringLiteral("Marlee"), ChickenTypeId::Earth, 5});
    EXPECT_EQ(c.Stage, 3);
    // Both play the arena's music: the host at Start, the client on "I".
    EXPECT_EQ(hostGame.sound.music.back(), 7);
    EXPECT_EQ(clientGame.sound.music.back(), 7);

    // Host and client word the countdown differently, start against begin, and both are compared
    // exactly.
    EXPECT_EQ(host.status(), QStringLiteral("The match will start in 5 seconds . . ."));
    EXPECT_EQ(client.status(), QStringLiteral("The match will begin in 5 seconds . . ."));
    for (NetLobby* lobby : {&host, &client}) {
        EXPECT_EQ(lobby->phase(), LobbyPhase::Countdown);
        EXPECT_FALSE(lobby->returnVisible());
        EXPECT_FALSE(lobby->controlsEnabled());
        EXPECT_TRUE(lobby->countdownRunning());
    }
}

TEST_F(NetLobbyTest, CountdownTextsThenTheFightOpens) {
    Handshake();
    const std::vector<QString> texts{
        QStringLiteral("The match will begin in 4 seconds . . ."),
        QStringLiteral("The match will begin in 3 seconds . . ."),
        QStringLiteral("The match will begin in 2 seconds . . ."),
        QStringLiteral("The match will begin in 1 second . . ."),
        QStringLiteral("The match will begin in 0 seconds . . ."),
    };
    // Five ticks count 4 down to 0, with the singular second at 1; the fight must not open before
    // the fifth tick.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(clientSeen.fightsOpened, 0);
        client.countdownTick();
        EXPECT_EQ(client.status(), texts[i]);
    }
    EXPECT_EQ(clientSeen.fightsOpened, 1);
    EXPECT_EQ(clientSeen.fightsStarted, 1) << "the countdown's end makes the fight";
    ASSERT_NE(client.fight(), nullptr);
    EXPECT_EQ(clientGame.state().NetFightActive, kTrue);
    EXPECT_TRUE(client.fight()->engine().hero().timer.running);
    EXPECT_FALSE(client.countdownRunning());
    EXPECT_EQ(client.phase(), LobbyPhase::Fight);
    // A tick after the countdown has ended opens no second fight and starts none.
    client.countdownTick();
    EXPECT_EQ(clientSeen.fightsOpened, 1);
    EXPECT_EQ(clientSeen.fightsStarted, 1);
}

TEST_F(NetLobbyTest, MessagesOutsideTheirStateAreIgnored) {
    Connect();
    // A stray "K" or any handshake code in the lobby starts nothing.
    for (const char* stray : {"K5^", "J2^", "I3^", "G Bob^", "C9^"}) {
        clientLink.arrive(stray);
        hostLink.arrive(stray);
    }
    EXPECT_EQ(host.phase(), LobbyPhase::Connected);
    EXPECT_EQ(client.phase(), LobbyPhase::Connected);
    EXPECT_FALSE(client.countdownRunning());
    EXPECT_EQ(clientGame.state().OppType, 0);
    // Fight messages before the countdown go nowhere.
    clientLink.arrive("H5^A3^");
    EXPECT_EQ(client.fight(), nullptr);
    // Without a built chicken the client does not answer a "B".
    clientLink.arrive("B10^");
    EXPECT_EQ(client.phase(), LobbyPhase::Connected);
    Handshake();
    // During the countdown and fight, lobby messages no longer rebuild the chicken or change settings.
    const GameState before = clientGame.state();
    clientLink.arrive("46^10^22^P hi^0 1^");
    EXPECT_EQ(client.stage(), 3);
    EXPECT_EQ(clientGame.state().ChickenPower[0], before.ChickenPower[0]);
    EXPECT_EQ(clientGame.state().ChickenRank[1], before.ChickenRank[1]);
    EXPECT_TRUE(client.incoming().isEmpty());
    // A repeated handshake message is out of the chain.
    clientLink.arrive("B99^");
    EXPECT_EQ(clientGame.state().OppMaxHP, before.OppMaxHP);
    // Once the countdown runs, the first fight message makes the fight, and each goes straight to it.
    TauntRecorder screen;
    // Hooked before any fight exists so the taunt in the same read is recorded: the A creates the
    // fight and fires this hook, and the T after it reaches the now-observed fight.
    clientSeen.onFightStarted = [&] { client.fight()->observe(&screen); };
    clientLink.arrive("A3^T Eat it!^");
    ASSERT_NE(client.fight(), nullptr);
    EXPECT_EQ(clientSeen.fightsStarted, 1);
    EXPECT_EQ(client.phase(), LobbyPhase::Countdown) << "its screen opens at the countdown's end";
    EXPECT_EQ(client.fight()->engine().opponent().speedBar, 3);
    EXPECT_EQ(screen.taunts, std::vector<QString>{QStringLiteral(" Eat it!")});
    // Detaches the stack-local recorder before it goes out of scope while the fight lives on.
    client.fight()->observe(nullptr);
}

TEST_F(NetLobbyTest, ClientClosesOnBadDataTheHostIgnoresIt) {
    Connect();
    // Out of range, not a number, and fight payloads out of range.
    for (const char* bad : {"47^", "6x^", "211^", "9-1^", "0 1^", "5^", "P^"}) {
        hostLink.arrive(bad);
        EXPECT_EQ(host.phase(), LobbyPhase::Connected) << bad;
    }
    EXPECT_EQ(host.opponentRank(), 9);
    EXPECT_EQ(host.opponentType(), 6);
    // Unknown codes are ignored by both.
    clientLink.arrive("Z1^~^");
    EXPECT_EQ(client.phase(), LobbyPhase::Connected);
    // A message in the same code-value form as those the host ignored closes the client with the
    // transfer error, drops the link and resets NetRole.
    clientLink.arrive("413^");
    EXPECT_EQ(client.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(clientSeen.closeNotice.has_value());
    EXPECT_TRUE(clientSeen.closeNotice->text.startsWith(
        QStringLiteral("Unexpected error occured during data transfer! ")));
    EXPECT_EQ(clientGame.state().NetRole, 0);
    EXPECT_FALSE(clientLink.isConnected());
}

TEST_F(NetLobbyTest, BadHandshakeValuesAndFightValues) {
    struct Case {
        const char* name;
        QByteArray bytes; // arrives at the client during the handshake, after "B"
    };
    // Each case is the rest of a handshake after B20^, well formed up to its last message, which
    // carries the bad value; every one must close the client and reset NetRole.
    const std::vector<Case> cases{
        {"power not a number", "Cx^"},
        {"power too big", "C256^"},
        {"picture not a roster trainer", "C1^D1^E1^F3^"},
        {"stage out of range", "C1^D1^E1^F16^GBob^I12^"},
        {"type 0", "C1^D1^E1^F16^GBob^I1^J0^"},
        {"rank 21", "C1^D1^E1^F16^GBob^I1^J1^K21^"},
    };
    for (const Case& c : cases) {
        TestGame game;
        game.random.fallbackToLow(true);
        FakeLink link;
        FakeLink peer;
        LobbyRecorder seen;
        NetLobby lobby(game.ctx, LobbyRole::Client, link, seen);
        lobby.open();
        lobby.connectToHost(QStringLiteral("127.0.0.1"), QStringLiteral("8000"));
        FakeLink::Connect(peer, link);
        // Approval first, so the client has a built chicken and B20^ moves it into Handshake.
        lobby.setApproval(true);
        link.arrive("B20^");
        ASSERT_EQ(lobby.phase(), LobbyPhase::Handshake) << c.name;
        link.arrive(c.bytes);
        EXPECT_EQ(lobby.phase(), LobbyPhase::Closed) << c.name;
        EXPECT_EQ(game.state().NetRole, 0) << c.name;
    }
}

TEST_F(NetLobbyTest, AStalledHandshakeEndsWithTheTransferMessage) {
    ChooseAndApprove();
    host.start();
    // The client never answers.
    for (int i = 0; i < kHandshakeStallTicks - 1; ++i) {
        host.stallTick();
    }
    EXPECT_EQ(host.phase(), LobbyPhase::Handshake);
    EXPECT_EQ(host.status(), QStringLiteral("Receiving data . . ."));
    host.stallTick();
    EXPECT_EQ(host.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    EXPECT_TRUE(hostSeen.closeNotice->text.startsWith(
        QStringLiteral("Unexpected error occured during data transfer! ")));
    // Outside the handshake the stall ticks do nothing.
    client.stallTick();
    client.stallTick();
    client.stallTick();
    client.stallTick();
    client.stallTick();
    EXPECT_NE(client.phase(), LobbyPhase::Closed);
}

TEST_F(NetLobbyTest, OversizedLineClosesEitherSide) {
    Connect();
    // One byte past kMaxLineLength, with no terminator in sight, is enough to close the side that
    // receives it.
    hostLink.arrive(QByteArray(Wire::kMaxLineLength + 1, 'P'));
    EXPECT_EQ(host.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    EXPECT_TRUE(hostSeen.closeNotice->text.startsWith(
        QStringLiteral("Unexpected error occured during data transfer! ")));
}

TEST_F(NetLobbyTest, ConnectionWatchReportsALostPeer) {
    Connect();
    // Both links are live, so this first pair of pings passes; after the host's link closes, each
    // side's next ping reports the loss with its own text and icon, switches music and resets
    // NetRole.
    host.pingFired();
    client.pingFired();
    EXPECT_EQ(host.phase(), LobbyPhase::Connected) << "a live connection passes the watch";
    hostLink.close();
    host.pingFired();
    client.pingFired();
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    ASSERT_TRUE(clientSeen.closeNotice.has_value());
    EXPECT_EQ(hostSeen.closeNotice->text, QStringLiteral("Client not connected anymore..."));
    EXPECT_EQ(hostSeen.closeNotice->icon, MsgIcon::None);
    EXPECT_EQ(clientSeen.closeNotice->text, QStringLiteral("Server not connected anymore..."));
    EXPECT_EQ(clientSeen.closeNotice->icon, MsgIcon::Information);
    EXPECT_EQ(hostGame.sound.music.back(), 2);
    EXPECT_EQ(clientGame.sound.music.back(), 2);
    EXPECT_EQ(hostGame.state().NetRole, 0);
    EXPECT_EQ(clientGame.state().NetRole, 0);
}

TEST_F(NetLobbyTest, AfterTheOutcomeThePeersCloseIsExpected) {
    Handshake();
    // Once the fight has an outcome, the peer hanging up is not reported as a close;
    // closeAfterFight then ends this lobby, keeps NetRole 2 and clears NetFightActive.
    clientLink.arrive("O0^"); // the peer's chicken is down: this side has won
    ASSERT_NE(client.fight(), nullptr);
    EXPECT_EQ(client.fight()->engine().outcome(), FightOutcome::Won);
    hostLink.close();
    client.pingFired();
    EXPECT_EQ(clientSeen.closes, 0);
    client.closeAfterFight();
    EXPECT_EQ(client.phase(), LobbyPhase::Closed);
    EXPECT_EQ(clientGame.state().NetRole, 2) << "a fresh lobby of the same role follows";
    EXPECT_EQ(clientGame.state().NetFightActive, kFalse) << "nothing of the fight is kept";
}

TEST_F(NetLobbyTest, ReturnClosesAndClearsTheRole) {
    Connect();
    // Return closes the lobby and the connection and resets NetRole, but shows no notice.
    client.returnClicked();
    EXPECT_EQ(client.phase(), LobbyPhase::Closed);
    EXPECT_FALSE(hostLink.isConnected());
    EXPECT_EQ(clientGame.state().NetRole, 0);
    EXPECT_FALSE(clientSeen.closeNotice.has_value());
}

TEST_F(NetLobbyTest, PortChangeDropsTheClient) {
    Connect();
    // Listening again on the new port drops the connected client; the host learns of the loss only
    // at its next ping.
    host.portChanged(QStringLiteral("8123"));
    EXPECT_EQ(hostLink.listenedPort, 8123);
    EXPECT_FALSE(clientLink.isConnected());
    host.pingFired();
    EXPECT_EQ(hostSeen.closeNotice->text, QStringLiteral("Client not connected anymore..."));
}

TEST_F(NetLobbyTest, ANewcomerDuringTheMatchIsTurnedAway) {
    Handshake();
    // During the countdown a new connection on the new port is refused outright and the phase
    // stays Countdown; the ping still reports the lost client.
    host.portChanged(QStringLiteral("8124"));
    FakeLink newcomer;
    FakeLink::Connect(hostLink, newcomer);
    EXPECT_FALSE(hostLink.isConnected());
    EXPECT_EQ(host.phase(), LobbyPhase::Countdown);
    host.pingFired();
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    EXPECT_EQ(hostSeen.closeNotice->text, QStringLiteral("Client not connected anymore..."));
}

TEST_F(NetLobbyTest, LagWarningCountsTheSixthMessageOfOneRead) {
    Handshake();
    // Set by hand, since the countdown has not ended and the fight flag is not yet on.
    clientGame.state().NetFightActive = kTrue;
    clientLink.arrive("A1^A2^A3^A4^A5^");
    EXPECT_EQ(clientSeen.lagWarnings, 0);
    // Seven messages in one read warn twice, once each for the sixth and seventh; the split below
    // has six messages but only three complete ones per read, so neither read warns.
    clientLink.arrive("A1^A2^A3^A4^A5^A6^A7^");
    EXPECT_EQ(clientSeen.lagWarnings, 2);
    // Split arrivals count per read, not per message.
    clientLink.arrive("A1^A2^A3^A");
    clientLink.arrive("4^A5^A6^");
    EXPECT_EQ(clientSeen.lagWarnings, 2);
    ASSERT_NE(client.fight(), nullptr);
    EXPECT_EQ(client.fight()->engine().opponent().speedBar, 6) << "every message reached the fight";
}

// However fast a peer sends, the window hears of it once per read and the peer is dropped long before
// it could hold the game; the player's own lines are kept within the box's size as well.
TEST_F(NetLobbyTest, AChatFloodIsToldOncePerReadAndThenDropped) {
    Connect();
    const auto lines = [](int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i) {
            bytes += "Phi " + QByteArray::number(i) + "^";
        }
        return bytes;
    };
    // Fifty lines in one read give one change notification, newest first; the ping then opens a
    // fresh interval in which up to ten reads of twenty lines must push the count past the limit.
    const int before = hostSeen.changes;
    hostLink.arrive(lines(50));
    EXPECT_EQ(hostSeen.changes, before + 1) << "one redraw for the whole read";
    EXPECT_TRUE(host.incoming().startsWith(QStringLiteral("They Said - hi 49\r\n")));
    EXPECT_EQ(host.incoming().count(QStringLiteral("They Said")), 50);
    host.pingFired();

    // Within one ping interval more lines than anyone types: the peer goes, with the reason.
    for (int read = 0; read < 10 && host.phase() != LobbyPhase::Closed; ++read) {
        hostLink.arrive(lines(20));
    }
    EXPECT_EQ(host.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    EXPECT_TRUE(hostSeen.closeNotice->text.endsWith(kFloodedDescription));
    EXPECT_FALSE(clientLink.isConnected());
}

TEST_F(NetLobbyTest, OneReadOfTwentyThousandLinesIsRefusedWithoutHandlingOne) {
    Connect();
    QByteArray flood;
    for (int i = 0; i < 20000; ++i) {
        flood += "Phi^";
    }
    const int changes = clientSeen.changes;
    // Twenty thousand messages in one read exceed the per-read limit, so the read is refused
    // before any chat is handled: incoming stays empty and the close is the only change.
    clientLink.arrive(flood);
    EXPECT_EQ(client.phase(), LobbyPhase::Closed);
    EXPECT_TRUE(client.incoming().isEmpty());
    EXPECT_EQ(clientSeen.changes, changes + 1) << "only the close is shown";
    ASSERT_TRUE(clientSeen.closeNotice.has_value());
    EXPECT_TRUE(clientSeen.closeNotice->text.endsWith(kFloodedDescription));
}

TEST_F(NetLobbyTest, OwnChatLinesKeepTheBoxWithinItsSize) {
    Connect();
    const QString line(Wire::kMaxChatLength, QLatin1Char('x'));
    // Sends twice as many full-length lines as the box can hold, calling lagTimerFired after each
    // so the next is not locked out; the box stays within its limit, trimmed at a line boundary.
    for (int i = 0; i < 2 * kMaxIncomingChars / Wire::kMaxChatLength; ++i) {
        ASSERT_EQ(client.sendChat(line), NetLobby::ChatResult::Sent);
        client.lagTimerFired();
    }
    EXPECT_LE(client.incoming().size(), kMaxIncomingChars);
    EXPECT_TRUE(client.incoming().startsWith(QStringLiteral("You Said - x")));
    EXPECT_TRUE(client.incoming().endsWith(QStringLiteral("\r\n"))) << "only whole lines are kept";
}

// After the handshake a peer that says nothing for two minutes gives the host's slot back.
TEST_F(NetLobbyTest, ASilentPeerAfterTheHandshakeIsDropped) {
    Handshake();
    // From here kSilentPingsBeforeDrop minus one silent pings pass; a message resets the count,
    // the ping after it hears it, the same number pass again, and the next drops the peer.
    host.pingFired(); // it heard the handshake
    const auto silentPings = [&](int count) {
        for (int ping = 0; ping < count; ++ping) {
            host.pingFired();
            ASSERT_NE(host.phase(), LobbyPhase::Closed) << "ping " << ping;
        }
    };
    silentPings(kSilentPingsBeforeDrop - 1);
    hostLink.arrive("A1^"); // a word from the peer starts the count anew
    host.pingFired();
    silentPings(kSilentPingsBeforeDrop - 1);
    host.pingFired();
    EXPECT_EQ(host.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    EXPECT_EQ(hostSeen.closeNotice->text, kSilentPeerText);
    EXPECT_FALSE(clientLink.isConnected());
    EXPECT_EQ(hostGame.state().NetRole, 0);
}

// A connection that never speaks (a plain TCP client, a port scanner) cannot hold the host's only slot: it
// is dropped by the second ping and the lobby listens again; a real client speaks at once and stays.
TEST_F(NetLobbyTest, AConnectionThatSaysNothingIsDroppedAndTheHostListensAgain) {
    FakeLink stranger;
    // A link that never sends anything survives the first ping but is dropped at the second; the
    // host listens again on the same port with controls disabled.
    FakeLink::Connect(hostLink, stranger);
    ASSERT_EQ(host.phase(), LobbyPhase::Connected);
    const int listens = hostLink.listens;
    host.pingFired();
    EXPECT_EQ(host.phase(), LobbyPhase::Connected) << "a first ping may come at once";
    host.pingFired();
    EXPECT_EQ(host.phase(), LobbyPhase::Waiting);
    EXPECT_FALSE(stranger.isConnected());
    EXPECT_EQ(hostLink.listens, listens + 1);
    EXPECT_EQ(hostLink.listenedPort, 8000);
    EXPECT_TRUE(host.status().startsWith(QStringLiteral("Dropped a connection that said nothing")));
    EXPECT_FALSE(host.controlsEnabled());

    // A real client stays through five rounds because each Pump carries both sides' keep-alives.
    Connect();
    Pump();
    for (int ping = 0; ping < 5; ++ping) {
        host.pingFired();
        client.pingFired();
        Pump();
    }
    EXPECT_EQ(host.phase(), LobbyPhase::Connected);
    EXPECT_EQ(host.status(), QStringLiteral("Connected..."));
}

// In the lobby both sides tell the other they are alive, so players may sit there as long as they like,
// while a peer that goes silent there is dropped as in the fight.
TEST_F(NetLobbyTest, TheLobbyKeepsALivePeerAndDropsASilentOne) {
    Connect();
    Pump();
    // Twice the silent limit in rounds with Pump keeps both lobbies open, and the keep-alives
    // alter no approval.
    for (int ping = 0; ping < 2 * kSilentPingsBeforeDrop; ++ping) {
        host.pingFired();
        client.pingFired();
        Pump();
    }
    EXPECT_EQ(host.phase(), LobbyPhase::Connected);
    EXPECT_EQ(client.phase(), LobbyPhase::Connected);
    EXPECT_FALSE(host.approvedByThem()) << "the keep-alive changes nothing";

    // The client's game hangs: no keep-alives after the last one the host heard.
    host.pingFired();
    for (int ping = 0; ping < kSilentPingsBeforeDrop - 1; ++ping) {
        host.pingFired();
        ASSERT_EQ(host.phase(), LobbyPhase::Connected) << "ping " << ping;
    }
    host.pingFired();
    EXPECT_EQ(host.phase(), LobbyPhase::Closed);
    ASSERT_TRUE(hostSeen.closeNotice.has_value());
    EXPECT_EQ(hostSeen.closeNotice->text, kSilentPeerText);
}

// Empty messages are messages: a stream of bare terminators is a flood like any other.
TEST_F(NetLobbyTest, AFloodOfEmptyMessagesIsDropped) {
    Connect();
    // In one read (the host), and as a trickle of small reads within one ping interval (the client).
    hostLink.arrive(QByteArray(kMaxMessagesPerRead + 1, Wire::kTerminator));
    for (int read = 0; read < 100 && client.phase() != LobbyPhase::Closed; ++read) {
        clientLink.arrive(QByteArray(10, Wire::kTerminator));
    }
    for (const auto* seen : {&hostSeen, &clientSeen}) {
        ASSERT_TRUE(seen->closeNotice.has_value());
        EXPECT_TRUE(seen->closeNotice->text.endsWith(kFloodedDescription));
    }
    EXPECT_EQ(host.phase(), LobbyPhase::Closed);
    EXPECT_EQ(client.phase(), LobbyPhase::Closed);
}

} // namespace
