// The game coordinator as two players' games and their abusers meet it, on loopback in this process: invite
// codes, the directory, the connect-back check, the relay and its limits.
#include <gtest/gtest.h>

#include "board_server/game_coordinator.h"
#include "board_server/game_directory.h"
#include "support/board_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

// Draws 2000 codes and checks their length, their alphabet and how they spread. With 32 symbols at
// 5 bits each, 8 characters give 40 bits, about 1.1e12 codes.
TEST(InviteCodes, EightUnambiguousCharactersFromTheSecureSource) {
    std::set<QString> seen;
    std::set<QChar> symbols;
    for (int i = 0; i < 2000; ++i) {
        const QString code = NewInviteCode();
        ASSERT_EQ(code.size(), kInviteLength);
        for (const QChar c : code) {
            EXPECT_TRUE(QByteArray(kInviteAlphabet).contains(char(c.unicode()))) << code.toStdString();
            symbols.insert(c);
        }
        seen.insert(code);
    }
    // Among 2000 draws from 2^40 codes, the chance of any repeat is about 2000²/2 / 2^40 ≈ 1.8e-6,
    // so a repeat here points at a weak source rather than at bad luck.
    EXPECT_EQ(seen.size(), 2000u) << "40 bits: no repeats in a few thousand";
    // The 2000 × 8 = 16000 characters give each of the 32 symbols about 500 expected hits, so a
    // missing symbol means it is never drawn.
    EXPECT_EQ(symbols.size(), 32u) << "every symbol is drawn";
    for (const char look : {'I', 'L', 'O', 'U'}) {
        EXPECT_FALSE(QByteArray(kInviteAlphabet).contains(look)) << look;
    }
}

// A table of typed inputs and the code each one should read as. Hyphens, inner spaces and outer
// spaces drop out, and lower case is raised. For example " 0o1i-lL23 " trims and loses its hyphen
// to "0o1ilL23", whose o becomes 0 and whose i, l and L become 1, giving "00111123". Wrong
// lengths, U, underscores, the empty string and a non-ASCII letter are refused.
TEST(InviteCodes, ReadAsPlayersTypeThem) {
    const struct {
        const char* typed;
        const char* code; // nullptr: refused
    } cases[] = {
        {"ABCD-EFGH", "ABCDEFGH"},
        {"abcd efgh", "ABCDEFGH"},
        {" 0o1i-lL23 ", "00111123"},
        {"ABCDEFG", nullptr},
        {"ABCDEFGHJ", nullptr},
        {"ABCDEFGU", nullptr},
        {"ABCD_EFGH", nullptr},
        {"", nullptr},
        {"ABCD\xc3\x84"
         "EFG",
         nullptr},
    };
    for (const auto& c : cases) {
        const auto read = ReadInviteCode(QString::fromUtf8(c.typed));
        // Acceptance must match the table first; the value is compared only when both a reading
        // and an expected code exist.
        EXPECT_EQ(read.has_value(), c.code != nullptr) << c.typed;
        if (read && c.code) {
            EXPECT_EQ(*read, QString::fromLatin1(c.code)) << c.typed;
        }
    }
    // The shown form splits the eight characters 4 + 4 with a hyphen, which ReadInviteCode strips
    // again.
    EXPECT_EQ(ShownInviteCode(QStringLiteral("ABCDEFGH")), QStringLiteral("ABCD-EFGH"));
}

// The injected generator yields only CODE0000 and CODE0001 in turn, so the third add finds every
// code it can produce taken. The clock is passed in as milliseconds on each call.
TEST(GameDirectory, AGameLivesWithItsHostAndAGraceAfter) {
    int next = 0;
    GameDirectory directory([&] { return QStringLiteral("CODE000%1").arg(next++ % 2); });
    OpenGame game;
    // The markup in the name is checked below to come back unchanged, not escaped or stripped.
    game.name = QStringLiteral("Nina's <b>den</b>");
    game.trainer = QStringLiteral("Nina");
    game.type = QStringLiteral("Sky");
    game.rank = 20;
    game.isPublic = true;
    game.address = QHostAddress(QStringLiteral("192.0.2.7"));
    const QString first = directory.add(game);
    OpenGame hidden = game;
    hidden.isPublic = false;
    const QString second = directory.add(hidden);
    EXPECT_NE(first, second);
    // An empty string is how add reports that no code could be given.
    EXPECT_EQ(directory.add(game), QString()) << "both codes of this tiny alphabet are taken... ";

    const QJsonArray listed =
        QJsonDocument::fromJson(directory.publicJson(0)).object()[QStringLiteral("games")].toArray();
    ASSERT_EQ(listed.size(), 1) << "only the public game";
    const QJsonObject shown = listed[0].toObject();
    EXPECT_EQ(shown[QStringLiteral("name")].toString(), game.name)
        << "as plain text, for the game to show as such";
    EXPECT_EQ(shown[QStringLiteral("code")].toString(), ShownInviteCode(first));
    // The exact key set keeps the address, the public flag and the secret out of the public list.
    EXPECT_EQ(shown.keys(), (QStringList{"code", "name", "rank", "trainer", "type"}))
        << "nothing unpublished";

    // Once the host leaves at 1000, the code still resolves until 1000 + kGraceMs - 1, but the
    // public list at 1001 already drops the game.
    directory.hostLeft(first, 1000);
    EXPECT_NE(directory.find(first, 1000 + GameDirectory::kGraceMs - 1), nullptr) << "in its grace";
    EXPECT_TRUE(QJsonDocument::fromJson(directory.publicJson(1001))
                    .object()[QStringLiteral("games")]
                    .toArray()
                    .isEmpty());
    // Only the code's secret takes it back, from wherever the host now is.
    const QByteArray secret = directory.game(first)->secret;
    // Only the holder of this 16-byte secret can take the code back.
    EXPECT_EQ(secret.size(), 16);
    // A wrong secret, or none at all, gets a different code, never the reserved one.
    EXPECT_NE(directory.add(game, first, "0000000000000000"), first);
    EXPECT_NE(directory.add(game, first), first);
    OpenGame moved = game;
    moved.address = QHostAddress(QStringLiteral("198.51.100.1"));
    // The right secret keeps the code and takes the new address.
    EXPECT_EQ(directory.add(moved, first, secret), first);
    // Found at time 0 after the re-add, so adding again cleared the earlier leave.
    EXPECT_EQ(directory.find(first, 0)->address, moved.address);
    directory.hostLeft(first, 2000);
    // The grace is half-open: kGraceMs - 1 after leaving still finds the game, and exactly
    // kGraceMs does not.
    EXPECT_EQ(directory.find(first, 2000 + GameDirectory::kGraceMs), nullptr) << "expired";
    // Once expire has run, even an early time finds nothing, so the entry is deleted rather than
    // hidden by time.
    directory.expire(2000 + GameDirectory::kGraceMs);
    EXPECT_EQ(directory.find(first, 0), nullptr);
}

namespace {

// A line-speaking client of the coordinator.
struct Line {
    explicit Line(quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(3000));
    }
    void say(const QByteArray& text) {
        // Each command ends with a newline because the coordinator reads lines; flush sends it
        // without waiting for the event loop.
        socket.write(text + '\n');
        socket.flush();
    }
    // The next line, or empty when none came within the wait.
    QByteArray hear(int waitMs = 3000) {
        (void)QTest::qWaitFor(
            [&] { return socket.canReadLine() || socket.state() != QAbstractSocket::ConnectedState; },
            waitMs);
        // The wait also ends when the socket disconnects, so a closed connection yields an empty
        // line instead of the whole wait.
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }
    // Bytes until `count` came or the wait ran out.
    QByteArray take(qsizetype count, int waitMs = 3000) {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                // Reads whatever is there on each poll, so the result can run past `count` when
                // more arrived.
                got += socket.readAll();
                return got.size() >= count;
            },
            waitMs);
        return got;
    }
    bool closes(int waitMs = 3000) {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, waitMs);
    }
    QTcpSocket socket;
};

// Short limits keep the timeout tests to a few seconds. The coordinator's clock is `now`, which
// only the test moves, yet the idle test below closes without moving it, so those socket limits
// run on real timers.
struct Coordinator : testing::Test {
    Coordinator() {
        settings.firstLineMs = 1000;
        settings.pairMs = 1000;
        settings.checkMs = 1000;
        settings.idleMs = 1500;
        settings.bytesPerSecond = 1000;
        settings.burstBytes = 8000;
        coordinator = std::make_unique<GameCoordinator>(directory, settings, [this] { return now; });
        QString error;
        // Port 0 lets the system pick a free port; start returns the bound one, or 0 with `error`
        // filled.
        port = coordinator->start(QHostAddress::LocalHost, 0, &error);
        EXPECT_NE(port, 0) << error.toStdString();
    }
    // A host registered on the coordinator; `reachable` says whether its game port listens.
    struct Host {
        std::unique_ptr<Line> control;
        QTcpServer game;
        QByteArray code;
        QByteArray secret;
        bool direct = false;
    };
    // Listening first gives a real port number. An unreachable host closes it again, so the
    // coordinator's connect-back check to that port fails.
    std::unique_ptr<Host> registerHost(bool reachable, bool isPublic = true) {
        auto host = std::make_unique<Host>();
        EXPECT_TRUE(host->game.listen(QHostAddress::LocalHost));
        const quint16 gamePort = host->game.serverPort();
        if (!reachable) {
            host->game.close(); // nothing answers there now
        }
        host->control = std::make_unique<Line>(port);
        // The `-` slot is where a returning host puts code:secret to reclaim its code, as the
        // invite-only step below does.
        host->control->say("HOST " + QByteArray::number(gamePort) + (isPublic ? " 1" : " 0") +
                           " 7 Ryu Dark - Ryu's dojo");
        // The reply reads CODE, the code, 1 or 0 for whether the connect-back succeeded, and the
        // secret.
        const QList<QByteArray> reply = host->control->hear().split(' ');
        EXPECT_EQ(reply.size(), 4);
        if (reply.size() == 4) {
            host->secret = reply[3];
            EXPECT_EQ(reply[0], "CODE");
            host->code = reply[1];
            host->direct = reply[2] == "1";
        }
        return host;
    }
    // A client that asked for `code` through the relay, and the host's side that joined it.
    struct Match {
        std::unique_ptr<Line> client;
        std::unique_ptr<Line> host;
    };
    // A client's FIND makes the coordinator send PAIR with a token down the host's control line.
    // The host then opens a second connection and JOINs with that token, and the coordinator
    // relays between the two.
    Match relayed(Host& host) {
        Match match;
        match.client = std::make_unique<Line>(port);
        match.client->say("FIND " + host.code);
        const QList<QByteArray> pair = host.control->hear().split(' ');
        EXPECT_EQ(pair.value(0), "PAIR");
        match.host = std::make_unique<Line>(port);
        // The host's lobby speaks at once; what it sends with its JOIN reaches the client after RELAY.
        match.host->socket.write("JOIN " + pair.value(1) + "\n9^");
        EXPECT_EQ(match.client->hear(), "RELAY");
        EXPECT_EQ(match.client->take(2), "9^");
        return match;
    }
    GameDirectory directory;
    CoordinatorSettings settings;
    // Only the grace-period test moves this clock.
    qint64 now = 1'000'000;
    std::unique_ptr<GameCoordinator> coordinator;
    quint16 port = 0;
};

} // namespace

TEST_F(Coordinator, AReachableHostIsFoundDirectly) {
    auto host = registerHost(true);
    EXPECT_TRUE(host->direct);
    Line client(port);
    // Typed in the hyphenated lower-case form a player might copy.
    client.say("FIND " + ShownInviteCode(QString::fromLatin1(host->code)).toLower().toLatin1());
    // The client is sent to the host's address as the coordinator saw it, here loopback, and the
    // coordinator then hangs up.
    EXPECT_EQ(client.hear(), "DIRECT 127.0.0.1 " + QByteArray::number(host->game.serverPort()));
    EXPECT_TRUE(client.closes());
    EXPECT_EQ(coordinator->relays(), 0) << "the relay carries nothing";

    Line list(port);
    list.say("LIST");
    const QByteArray games = list.hear();
    ASSERT_TRUE(games.startsWith("GAMES "));
    const QJsonArray shown =
        QJsonDocument::fromJson(games.mid(6)).object()[QStringLiteral("games")].toArray();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Ryu's dojo"));

    // The host makes its game invite-only: registered again under its code's secret, it keeps its code, and
    // its first connection closing no longer ends it.
    Line again(port);
    // Flag 0 makes the game private, and code:secret in the `-` slot reclaims the code.
    again.say("HOST " + QByteArray::number(host->game.serverPort()) + " 0 7 Ryu Dark " + host->code + ':' +
              host->secret + " Ryu's dojo");
    EXPECT_TRUE(again.hear().startsWith("CODE " + host->code + " 1 "));
    // The short wait lets the coordinator handle the closed control connection before the next
    // checks.
    host->control->socket.disconnectFromHost();
    QTest::qWait(100);
    Line unlisted(port);
    unlisted.say("LIST");
    EXPECT_EQ(unlisted.hear(), R"(GAMES {"games":[]})");
    Line later(port);
    later.say("FIND " + host->code);
    EXPECT_TRUE(later.hear().startsWith("DIRECT ")) << "still open, by invitation";
}

TEST_F(Coordinator, AnUnreachableHostIsRelayedByteForByte) {
    auto host = registerHost(false);
    EXPECT_FALSE(host->direct);
    Match match = relayed(*host);
    EXPECT_EQ(coordinator->relays(), 1);
    // The game's own messages, unchanged both ways, however they arrive.
    match.client->socket.write("0^G");
    match.client->socket.write("Nina^");
    EXPECT_EQ(match.host->take(8), "0^GNina^");
    match.host->socket.write("A12^A7^");
    EXPECT_EQ(match.client->take(7), "A12^A7^");
    // One side leaving ends the match for the other, as a lost connection.
    match.host->socket.disconnectFromHost();
    EXPECT_TRUE(match.client->closes());
    // The relay count falls only after the coordinator handles the close, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return coordinator->relays() == 0; }, 3000));
}

TEST_F(Coordinator, AFloodingOrEndlessOrSilentSideEndsTheMatch) {
    auto host = registerHost(false);
    {
        Match flood = relayed(*host);
        // 8100 bytes in one write, 100 more than the burst allowance of 8000.
        flood.client->socket.write(QByteArray(settings.burstBytes + 100, '1').replace(0, 1, "^"));
        EXPECT_TRUE(flood.host->closes()) << "the other side is told by its connection closing";
        EXPECT_TRUE(flood.client->closes());
    }
    {
        Match endless = relayed(*host);
        // One run of bytes with no `^`, one byte longer than kMaxRelayedMessage.
        endless.host->socket.write(QByteArray(kMaxRelayedMessage + 1, '7'));
        EXPECT_TRUE(endless.client->closes());
    }
    {
        Match quiet = relayed(*host);
        // Still open after half a second, yet closed within the next three with idleMs at 1500.
        EXPECT_FALSE(quiet.client->closes(500));
        EXPECT_TRUE(quiet.client->closes(3000)) << "idle past its limit";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return coordinator->relays() == 0; }, 3000));
}

TEST_F(Coordinator, ItJoinsNothingButARegisteredPair) {
    auto host = registerHost(false);
    // A made-up token joins nobody.
    Line stranger(port);
    // A token of plausible shape that no PAIR ever issued.
    stranger.say("JOIN 0123456789abcdef");
    EXPECT_TRUE(stranger.hear().startsWith("ERROR"));
    EXPECT_TRUE(stranger.closes());
    // A wrong code is told plainly; so is garbage, and a line too long.
    Line wrong(port);
    wrong.say("FIND ZZZZ-ZZZZ");
    EXPECT_EQ(wrong.hear(), "ERROR No open game has that invite code.");
    Line garbage(port);
    garbage.say("CONNECT 10.0.0.1 22");
    EXPECT_EQ(garbage.hear(), "ERROR Not understood.");
    Line longLine(port);
    // No newline is ever sent; the coordinator answers once the line runs past
    // kMaxCoordinatorLine.
    longLine.socket.write(QByteArray(kMaxCoordinatorLine + 10, 'A'));
    EXPECT_EQ(longLine.hear(), "ERROR Not understood.");
    // A silent connection is let go.
    Line silent(port);
    // No first line arrives, so firstLineMs of 1000 closes it.
    EXPECT_TRUE(silent.closes(3000));
    // The host leaves: a relayed game's code is no more use once its host is gone.
    host->control->socket.disconnectFromHost();
    QTest::qWait(100);
    Line late(port);
    late.say("FIND " + host->code);
    // Within the grace the code is still known, so the answer names the departed host rather than
    // an unknown code.
    EXPECT_EQ(late.hear(), "ERROR The host of that game has left.");
    // Moving the clock by exactly kGraceMs reaches the expiry edge shown in the directory test.
    now += GameDirectory::kGraceMs;
    Line expired(port);
    expired.say("FIND " + host->code);
    EXPECT_EQ(expired.hear(), "ERROR No open game has that invite code.");
    EXPECT_EQ(coordinator->relays(), 0);
}

TEST_F(Coordinator, OneAddressHoldsOnlyItsShare) {
    std::vector<std::unique_ptr<Line>> lines;
    // Every connection comes from loopback, so all of them count against one address.
    for (int i = 0; i < settings.perAddress; ++i) {
        lines.push_back(std::make_unique<Line>(port));
    }
    // The wait lets the coordinator accept and count every connection before the extra one
    // arrives.
    QTest::qWait(100);
    Line extra(port);
    EXPECT_EQ(extra.hear(), "ERROR Too many connections from your address.");
    // Destroying the Line closes its socket, which should free one place.
    lines.pop_back();
    QTest::qWait(100);
    Line again(port);
    again.say("LIST");
    EXPECT_TRUE(again.hear().startsWith("GAMES ")) << "a place freed is a place again";
}

TEST(GameDirectory, OneAddressHoldsOnlyItsShareOfGames) {
    GameDirectory directory;
    OpenGame game;
    game.address = QHostAddress(QStringLiteral("2001:db8::1"));
    for (int i = 0; i < GameDirectory::kGamesPerAddress; ++i) {
        EXPECT_FALSE(directory.add(game).isEmpty());
    }
    // IPv6 hosts are counted per /64: 2001:db8::1 and 2001:db8::99 share 2001:db8:0:0::/64, while
    // 2001:db8:1::1 is in another.
    game.address = QHostAddress(QStringLiteral("2001:db8::99")); // the same /64
    EXPECT_TRUE(directory.add(game).isEmpty());
    game.address = QHostAddress(QStringLiteral("2001:db8:1::1"));
    EXPECT_FALSE(directory.add(game).isEmpty()) << "another network has its own share";
}

// The real program: games meet on their own port, and the public list is served beside the board.
TEST(BoardProgram, ServesTheOpenGamesBesideTheBoard) {
    QTemporaryDir folder;
    // Runs the full program with its data in a temporary folder, and it reports both the board
    // port and the games port.
    BoardProcess board(folder.path());
    ASSERT_NE(board.port, 0);
    ASSERT_NE(board.gamesPort, 0);
    Line host(board.gamesPort);
    host.say("HOST 1 1 3 Nina Sky - Nina & co");
    // A separate process may answer more slowly, hence the longer wait.
    EXPECT_TRUE(host.hear(5000).startsWith("CODE "));

    QTcpSocket http;
    http.connectToHost(QHostAddress::LocalHost, board.port);
    ASSERT_TRUE(http.waitForConnected(3000));
    // With Connection: close the server ends the reply by closing, so the loop reads until the
    // socket closes or three seconds pass in silence.
    http.write("GET /vorlund/games.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (http.state() == QAbstractSocket::ConnectedState && http.waitForReadyRead(3000)) {
        reply += http.readAll();
    }
    // Picks up any bytes that arrived along with the close.
    reply += http.readAll();
    ASSERT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.left(80).toStdString();
    // The JSON body starts after the blank line that ends the headers.
    const QJsonArray games = QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4))
                                 .object()[QStringLiteral("games")]
                                 .toArray();
    ASSERT_EQ(games.size(), 1);
    // The & comes back as plain text, not escaped.
    EXPECT_EQ(games[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Nina & co"));
}
