/*
 * Tests the network lobby screens by running a host game and a client game in one process, each
 * with its own navigator, dialogs and state, and opening their lobbies through OpenLobby. The
 * client reaches the host over loopback on a port found free at setup. Helpers drive the widgets
 * with simulated clicks and keys, then poll with WaitFor until the other side shows the change,
 * because every message crosses a real socket. Lag, countdown, ping and fight timers are fired by
 * hand instead of waited for. The usual order is Connect, settings changes each followed by
 * LagOver, ApproveBoth, Start, countdown ticks, then the fight. A subclass adds a community server
 * process that hands out invite codes and relays matches.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/ui/widgets.h"
#include "rules/arcade_net/invite.h"
#include "rules/arcade_net/net_link.h"
#include "rules/core/extra_settings.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/tables.h"
#include "screens/arcade_net/frm_fight2.h"
#include "screens/arcade_net/frm_lobby.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"
#include "support/board_process.h"
#include "support/loopback.h"
#include "support/test_game.h"

namespace {

// QTest clicks the centre when no point is given; (2, 2) stays inside even a small label.
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

// With VORLUND_SCREENSHOTS set to a folder, the screens are saved there as PNG files to look at.
void Snap(QWidget* screen, const char* name) {
    // Read on each call, so a run without the variable grabs nothing.
    const QByteArray dir = qgetenv("VORLUND_SCREENSHOTS");
    if (!dir.isEmpty() && screen) {
        // mkpath also creates missing parent folders and accepts one that already exists.
        QDir().mkpath(QString::fromLocal8Bit(dir));
        // The ".png" suffix picks the file format, and a later run with the same name overwrites
        // the file.
        screen->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
}

// A host and a client game in one process, their lobbies opened the way the mode menu opens them.
class FrmLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures only when the screens are to be looked at; the rules never need them.
        static std::unique_ptr<PictureLibrary> pictures;
        if (!qgetenv("VORLUND_SCREENSHOTS").isEmpty() && !pictures) {
            pictures = std::make_unique<PictureLibrary>();
        }
        // Low draws are what HostAttacksToTheEnd counts on (a hit of 1 each time); the screens
        // must be registered before OpenLobby or a fight can open them.
        for (TestGame* game : {&host, &client}) {
            game->ctx.pictures = pictures.get();
            game->random.fallbackToLow(true);
            RegisterScreens(game->navigator);
        }
        // The host listens on this port, and Connect types it into the client's box.
        port = QString::number(FreePort());
        // Opening only shows the lobbies; nothing connects until a test calls Connect.
        OpenLobby(host.ctx, LobbyRole::Host, port);
        OpenLobby(client.ctx, LobbyRole::Client);
        // A failed ASSERT here skips the test body, so tests may dereference Server() and Client()
        // without checks.
        ASSERT_NE(Server(), nullptr);
        ASSERT_NE(Client(), nullptr);
    }
    void TearDown() override {
        for (TestGame* game : {&host, &client}) {
            // Closes whichever of the fight and lobby screens are still open in each game.
            game->navigator.closeAll({ScreenId::Fight2, ScreenId::Server, ScreenId::Client});
        }
        // Runs pending deleteLater calls now, while host and client still exist, so closed screens
        // are destroyed before the games they point into.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looked up on each call because lobbies close and fresh ones open (after a match, on Escape,
    // on a lost peer); null when none is open, and tests compare the pointer to spot a fresh
    // lobby.
    frmLobby* Server() { return host.navigator.find<frmLobby>(ScreenId::Server); }
    frmLobby* Client() { return client.navigator.find<frmLobby>(ScreenId::Client); }

    // Types the loopback address and the fixture's port, clicks the client's lbl3[2], then waits
    // until both Label1 texts read "Connected...".
    void Connect() {
        frmLobby& c = *Client();
        c.txtIP->setText(kLoopback);
        c.txtPort->setText(port);
        Click(c.lbl3[2]);
        ASSERT_TRUE(WaitFor([&] {
            return Server()->Label1->text() == QStringLiteral("Connected...") &&
                   Client()->Label1->text() == QStringLiteral("Connected...");
        }));
    }
    // Calls the lag timer slots directly on both sides, ending the lock a change sets off (the
    // "lag second") without waiting real time.
    void LagOver() {
        Server()->lobby().lagTimerFired();
        Client()->lobby().lagTimerFired();
    }
    // Each side ticks its own Check1[0]; the host's lbl3[1] (Start) turns visible only once both
    // approvals have crossed, then any lag lock from the clicks is ended.
    void ApproveBoth() {
        Click(Server()->Check1[0]);
        Click(Client()->Check1[0]);
        ASSERT_TRUE(WaitFor([&] { return Server()->lbl3[1]->isVisible(); }));
        LagOver();
    }
    // The host attacks until the client's chicken falls (low draws hit for 1 every time), each blow seen on
    // both sides; `firstBlow` runs when the host can strike for the first time.
    void HostAttacksToTheEnd(frmFight2& hf, const std::function<void()>& firstBlow = {}) {
        // The host's engine drives the blows; the client's HeroHP is the chicken being hit.
        FightEngine& hero = hf.screen()->engine();
        GameState& cs = client.state();
        // 200 caps the loop so a fight that never ends fails instead of hanging; it stops as soon
        // as the outcome is set.
        for (int blow = 0; blow < 200 && hero.outcome() == FightOutcome::None; ++blow) {
            // Ticks the engine by hand until it takes a command, instead of waiting on its timer.
            while (!hero.canCommand() && hero.outcome() == FightOutcome::None) {
                hero.heroTick();
            }
            // Runs once, before any damage, at the first moment the host may act.
            if (blow == 0 && firstBlow) {
                firstBlow();
            }
            // E.g. before = 5: the wait needs the client's HeroHP at 4 and the host's OppHP at 4
            // too, so each blow has crossed the link before the next is made.
            const int before = cs.HeroHP;
            hero.selectCommand(Command::Attack);
            hero.carryOut();
            // A failed ASSERT inside this void helper returns only from the helper; the calling
            // test goes on.
            ASSERT_TRUE(WaitFor([&] { return cs.HeroHP < before && host.state().OppHP == cs.HeroHP; }));
        }
    }

    TestGame host;
    TestGame client;
    QString port;
};

// Before a client connects the host's game options are disabled and Start is hidden; opening sets
// NetRole to 1 for the host and 2 for the client.
TEST_F(FrmLobbyTest, LobbiesShowTheirDefaults) {
    frmLobby& s = *Server();
    frmLobby& c = *Client();
    EXPECT_EQ(s.objectName(), QStringLiteral("frmServer"));
    EXPECT_EQ(c.objectName(), QStringLiteral("frmClient"));
    EXPECT_EQ(s.size(), QSize(428, 589));
    EXPECT_EQ(c.size(), QSize(434, 600));
    EXPECT_EQ(s.lbl[1]->text(), QStringLiteral("Multiplay Mode - Server Options"));
    EXPECT_EQ(c.lbl[1]->text(), QStringLiteral("Multiplay Mode - Client Options"));
    EXPECT_EQ(s.Label1->text(), QStringLiteral("Waiting for client to connect..."));
    EXPECT_EQ(c.Label1->text(), QStringLiteral("Waiting to connect . . ."));
    EXPECT_EQ(c.txtIP->text(), QStringLiteral("000.000.000.000"));
    EXPECT_EQ(c.txtPort->text(), QStringLiteral("8000"));
    EXPECT_TRUE(s.txtIP->isReadOnly());
    // Later tests compare these combos by index across the two sides, so the list lengths and
    // defaults pinned here matter.
    EXPECT_EQ(s.Combo7->count(), 9);
    EXPECT_EQ(s.Combo9->count(), 10);
    EXPECT_EQ(s.Combo4->itemText(12), QStringLiteral("Random"));
    EXPECT_EQ(s.Combo5->itemText(2), QStringLiteral("Auqa"));
    EXPECT_EQ(s.Combo8->itemText(10), QStringLiteral("20"));
    EXPECT_EQ(s.Combo8->currentIndex(), 9);
    EXPECT_EQ(s.Combo4->currentIndex(), 12);
    EXPECT_EQ(s.Combo3->currentIndex(), 3);
    EXPECT_FALSE(s.Combo7->isEnabled());
    EXPECT_FALSE(s.Check[0]->isEnabled());
    EXPECT_FALSE(s.lbl3[1]->isVisible());
    EXPECT_EQ(host.state().NetRole, 1);
    EXPECT_EQ(client.state().NetRole, 2);
    Snap(&s, "lobby_host_waiting");
}

// Clicking into the client's address box and typing replaces the pattern it shows.
TEST_F(FrmLobbyTest, TypingAnAddressReplacesThePattern) {
    frmLobby& c = *Client();
    ASSERT_EQ(c.txtIP->text(), QStringLiteral("000.000.000.000"));
    // Key clicks reach only the focused widget of an active window, so the client's window is made
    // active first.
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    c.txtIP->setFocus();
    QTest::mouseClick(c.txtIP, Qt::LeftButton, {}, QPoint(4, 4));
    QCoreApplication::processEvents();
    QTest::keyClicks(c.txtIP, QStringLiteral("127.0.0.1"));
    // The typed address replaces the pattern, not appended to it.
    EXPECT_EQ(c.txtIP->text(), QStringLiteral("127.0.0.1"));
}

TEST_F(FrmLobbyTest, SettingsApprovalsChatAndTheWholeMatch) {
    Connect();
    frmLobby* s = Server();
    frmLobby* c = Client();
    // Connecting unlocks the host's own options.
    EXPECT_TRUE(s->Combo7->isEnabled());
    EXPECT_TRUE(s->Check[0]->isEnabled());
    EXPECT_FALSE(c->Combo4->isEnabled()) << "the client only sees the game options";

    s->Combo4->setCurrentIndex(10);
    ASSERT_TRUE(WaitFor([&] { return c->Combo4->currentIndex() == 10; }));
    // The change just made locks the host's options until LagOver.
    EXPECT_FALSE(s->Combo7->isEnabled()) << "locked for the lag second";
    LagOver();
    // The same setting lives under different names on each side: the client's Combo7 is the host's
    // Combo9, and its Combo8 the host's Combo2.
    c->Combo7->setCurrentIndex(2);
    ASSERT_TRUE(WaitFor([&] { return s->Combo9->currentIndex() == 2; }));
    LagOver();
    c->Combo8->setCurrentIndex(0);
    ASSERT_TRUE(WaitFor([&] { return s->Combo2->currentIndex() == 0; }));
    LagOver();

    ApproveBoth();
    // Check1[1] shows the other side's approval.
    EXPECT_TRUE(c->Check1[1]->isChecked());
    // A change withdraws both approvals and hides Start.
    s->Combo3->setCurrentIndex(1);
    ASSERT_TRUE(WaitFor([&] { return !c->Check1[0]->isChecked() && !s->Check1[1]->isChecked(); }));
    EXPECT_FALSE(s->Check1[0]->isChecked());
    EXPECT_FALSE(s->lbl3[1]->isVisible());
    LagOver();

    // Chat both ways, newest on top; peer text stays plain.
    c->txtSend->setText(QStringLiteral("<b>hi</b>"));
    Click(c->Command1);
    // Sending clears the input box at once.
    EXPECT_TRUE(c->txtSend->text().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !s->Text2->toPlainText().isEmpty(); }));
    LagOver();
    s->txtSend->setText(QStringLiteral("ready"));
    // Return in the send box sends as the button does.
    QTest::keyClick(s->txtSend, Qt::Key_Return);
    ASSERT_TRUE(
        WaitFor([&] { return c->Text2->toPlainText().startsWith(QStringLiteral("They Said - ready")); }));
    // The newest line comes first: the host's own "ready" sits above the client's earlier message.
    EXPECT_EQ(s->Text2->toPlainText(), QStringLiteral("You Said - ready\nThey Said - <b>hi</b>\n"));
    LagOver();

    // Both approve again because the change above withdrew the approvals.
    ApproveBoth();
    Snap(s, "lobby_host_connected");
    Snap(c, "lobby_client_connected");
    Click(s->lbl3[1]);
    // Each side has its own wording: "begin" for the client, "start" for the host.
    ASSERT_TRUE(WaitFor(
        [&] { return c->Label1->text() == QStringLiteral("The match will begin in 5 seconds . . ."); }));
    ASSERT_TRUE(WaitFor(
        [&] { return s->Label1->text() == QStringLiteral("The match will start in 5 seconds . . ."); }));
    EXPECT_FALSE(s->lbl3[0]->isVisible()) << "no Return during the countdown";
    // Names are swapped at Start; "Jo" is the client's trainer name.
    EXPECT_EQ(client.state().OppTrainerName, host.state().TrainerName);
    EXPECT_EQ(host.state().OppTrainerName, QStringLiteral("Jo"));
    EXPECT_EQ(client.state().Stage, 10);

    // kCountdownTicks manual ticks on each side take the countdown to its end without real
    // seconds.
    for (int i = 0; i < kCountdownTicks; ++i) {
        s->lobby().countdownTick();
        c->lobby().countdownTick();
    }
    ASSERT_TRUE(WaitFor([&] { return s->fight() && c->fight() && s->fight()->screen()->isVisible(); }));
    // The fight opens as a modal screen on the host.
    EXPECT_EQ(host.dialogs.modalScreens.back(), QStringLiteral("frmFight2"));
    frmFight2* hf = s->fight();
    frmFight2* cf = c->fight();
    EXPECT_EQ(hf->Label1->text(), QStringLiteral("Click Here To Give Up"));
    EXPECT_FALSE(hf->lblLag->isVisible());
    EXPECT_EQ(hf->screen()->lblPeople[1]->pos(), QPoint(424, 368));
    EXPECT_EQ(hf->screen()->lblName2->text(), QStringLiteral("Jo"));

    // Seven messages in one read raise the lag warning on the fight screen.
    c->lobby().link().send("A1^A2^A3^A4^A5^A6^A7^");
    ASSERT_TRUE(WaitFor([&] { return hf->lblLag->isVisible(); }));
    // Giving up leaves one HP and sends nothing; the label still shows the old HP.
    Click(cf->Label1);
    EXPECT_EQ(client.state().HeroHP, 1);
    EXPECT_NE(cf->screen()->lblHP1->text(), QStringLiteral("1"));

    HostAttacksToTheEnd(*hf, [&] {
        Snap(hf->screen(), "fight_host");
        Snap(cf->screen(), "fight_client");
    });
    EXPECT_EQ(hf->screen()->lblTalk->text(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(cf->screen()->lblTalk->text(), QStringLiteral("You have lost the fight!"));
    // The winner's end timer runs for 6000 ms before the fight closes.
    EXPECT_TRUE(hf->screen()->tmrEnemyDead->isActive());
    EXPECT_EQ(hf->screen()->tmrEnemyDead->interval(), 6000);
    // The loser may be on either end timer.
    EXPECT_TRUE(cf->screen()->tmrHeroDead->isActive() || cf->screen()->tmrEnemyDead->isActive());

    // The end timers fire: both lobbies and fights close, fresh lobbies open.
    hf->onFightOver();
    cf->onFightOver();
    // Lets the posted closes and openings run before the lobbies are looked up again.
    QTest::qWait(0);
    ASSERT_NE(Server(), nullptr);
    ASSERT_NE(Client(), nullptr);
    // Different pointers prove both lobbies were closed and replaced.
    EXPECT_NE(Server(), s);
    EXPECT_NE(Client(), c);
    EXPECT_EQ(Server()->Label1->text(), QStringLiteral("Waiting for client to connect..."));
    EXPECT_EQ(Client()->Label1->text(), QStringLiteral("Waiting to connect . . ."));
    // The fresh client lobby keeps the address and port last used.
    EXPECT_EQ(Client()->txtIP->text(), kLoopback);
    EXPECT_EQ(Client()->txtPort->text(), port);
    EXPECT_EQ(host.state().NetFightActive, kFalse);
    EXPECT_EQ(host.sound.music.back(), 2);
    ASSERT_TRUE(WaitFor([&] { return host.navigator.find(ScreenId::Fight2) == nullptr; }));
    // The host listens on the same port again.
    Connect();
}

TEST_F(FrmLobbyTest, ALostPeerClosesTheOtherLobbyWithItsMessage) {
    Connect();
    // The client leaves with lbl3[0] (Return).
    Click(Client()->lbl3[0]);
    QTest::qWait(0);
    EXPECT_EQ(Client(), nullptr);
    EXPECT_EQ(client.state().NetRole, 0);
    // The host first notices only at the socket; its message and closing come at the next ping.
    ASSERT_TRUE(WaitFor([&] { return !Server()->lobby().connected(); }));
    Server()->lobby().pingFired();
    ASSERT_FALSE(host.dialogs.messages.empty());
    EXPECT_EQ(host.dialogs.messages.back().text, QStringLiteral("Client not connected anymore..."));
    // Lets the host's posted close run.
    QTest::qWait(0);
    EXPECT_EQ(Server(), nullptr);
    EXPECT_EQ(host.state().NetRole, 0);
}

TEST_F(FrmLobbyTest, RefusedConnectionAndPortInUse) {
    frmLobby& c = *Client();
    c.txtIP->setText(kLoopback);
    // A port found free, so nothing listens there and the connection is refused.
    c.txtPort->setText(QString::number(FreePort()));
    // Return in the address box connects as the connect label does.
    QTest::keyClick(c.txtIP, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !client.dialogs.messages.empty(); }));
    EXPECT_EQ(client.dialogs.messages.back().text,
              QStringLiteral("Couldn't connect to server. Check the IP and try again!"));
    EXPECT_EQ(client.dialogs.messages.back().title, QStringLiteral("Connection Error"));
    EXPECT_EQ(c.Label1->text(), QStringLiteral("Waiting to connect . . ."));

    TestGame second;
    // A second game hosting on the fixture host's port fails to listen: it shows an error, opens
    // no lobby and leaves NetRole at 0.
    OpenLobby(second.ctx, LobbyRole::Host, port);
    ASSERT_FALSE(second.dialogs.messages.empty());
    EXPECT_TRUE(second.dialogs.messages.back().text.startsWith(
        QStringLiteral("Unexpected error occured during loading of server!")));
    EXPECT_EQ(second.navigator.find(ScreenId::Server), nullptr);
    EXPECT_EQ(second.state().NetRole, 0);
}

TEST_F(FrmLobbyTest, EnterInTheHostsAddressBoxStartsOnlyWhenStartIsShown) {
    Connect();
    // Before both approve, Start is hidden and Return in the host's address box does nothing.
    QTest::keyClick(Server()->txtIP, Qt::Key_Return);
    EXPECT_EQ(Server()->Label1->text(), QStringLiteral("Connected..."));
    ApproveBoth();
    QTest::keyClick(Server()->txtIP, Qt::Key_Return);
    // With Start shown the same key starts the match and the phase leaves Connected.
    EXPECT_NE(Server()->lobby().phase(), LobbyPhase::Connected);
}

// Typing a new port listens only once it is typed; a port that cannot be used is reported and the lobby
// goes on waiting where it was.
TEST_F(FrmLobbyTest, TheHostListensOnAPortOnlyOnceItIsTypedAndSurvivesABadOne) {
    frmLobby& s = *Server();
    const QString newPort = QString::number(FreePort());
    s.txtPort->setFocus();
    s.txtPort->selectAll();
    // Typed key by key; each partial number must not make the host listen.
    QTest::keyClicks(s.txtPort, newPort);
    EXPECT_EQ(s.lobby().portText(), port) << "no listening on a half-typed number";
    EXPECT_TRUE(host.dialogs.messages.empty());
    QTest::keyClick(s.txtPort, Qt::Key_Return);
    EXPECT_EQ(s.lobby().portText(), newPort);

    QTcpServer taken;
    // Listening with no port picks a free one, which this server then holds.
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4));
    s.txtPort->selectAll();
    QTest::keyClicks(s.txtPort, QString::number(taken.serverPort()));
    QTest::keyClick(s.txtPort, Qt::Key_Return);
    ASSERT_EQ(Server(), &s) << "the lobby stays open";
    ASSERT_EQ(host.dialogs.messages.size(), 1u);
    EXPECT_TRUE(host.dialogs.messages[0].text.startsWith(
        QStringLiteral("The port %1 cannot be used").arg(taken.serverPort())));
    // After the error the box shows the port the host still listens on.
    EXPECT_EQ(s.txtPort->text(), newPort);
    s.txtPort->selectAll();
    // Emptying the box and pressing Return restores the last good port.
    QTest::keyClick(s.txtPort, Qt::Key_Backspace);
    QTest::keyClick(s.txtPort, Qt::Key_Return);
    ASSERT_EQ(Server(), &s) << "an emptied box closes nothing";
    EXPECT_EQ(s.txtPort->text(), newPort);

    // The client finds the host on the port it now waits on.
    frmLobby& c = *Client();
    c.txtIP->setText(kLoopback);
    c.txtPort->setText(newPort);
    QTest::keyClick(c.txtIP, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return s.Label1->text() == QStringLiteral("Connected..."); }));
}

// Both lobbies can be left with the keyboard: Escape is "( Return )" wherever that is shown.
TEST_F(FrmLobbyTest, EscapeIsReturn) {
    // Escape on the client's window leaves as Return would.
    QTest::keyClick(Client(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(Client(), nullptr);
    EXPECT_EQ(client.state().NetRole, 0);
    // Escape works even with focus in the host's chat box.
    QTest::keyClick(Server()->txtSend, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(Server(), nullptr);
}

// The lobby's clickable labels are drawn alike: none looks highlighted as a menu's current item would.
TEST_F(FrmLobbyTest, NoClickableLabelLooksHighlighted) {
    for (frmLobby* lobby : {Server(), Client()}) {
        for (const GameLabel* label : lobby->lbl3) {
            // Entries of lbl3 can be null and are skipped.
            if (label) {
                EXPECT_NE(label->textColor(), GameColor::DarkRed) << label->text().toStdString();
                EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
            }
        }
    }
}

} // namespace

namespace {
// Both games told where the community server's coordinator listens (vorlund.ini), the server's own program
// relaying every match (--relay-only), as for two homes behind routers.
class FrmLobbyInviteTest : public FrmLobbyTest {
protected:
    void SetUp() override {
        // BoardProcess keeps its files in the temporary folder; a gamesPort of 0 would mean it
        // never started listening.
        server = std::make_unique<BoardProcess>(data.path(), QStringList{QStringLiteral("--relay-only")});
        ASSERT_NE(server->gamesPort, 0);
        for (TestGame* game : {&host, &client}) {
            ExtraSettings extras;
            // Written before the base SetUp opens the lobbies, so both games find the coordinator
            // when their lobbies open.
            extras.others.emplace_back(kGamesSettingName,
                                       QStringLiteral("127.0.0.1:%1").arg(server->gamesPort));
            ASSERT_TRUE(WriteExtraSettings(PlayerFile(game->ctx, kExtraSettingsFile), extras));
        }
        // A name with markup, checked later to appear as plain text in the list.
        host.state().CustomName = QStringLiteral("Lady <i>Cluck</i>");
        FrmLobbyTest::SetUp();
        // The host's code comes from the server after opening, so it is waited for.
        ASSERT_TRUE(WaitFor([&] { return !Server()->txtCode->text().isEmpty(); }));
    }
    void TearDown() override {
        // Closes the screens first, then stops the server process.
        FrmLobbyTest::TearDown();
        server.reset();
    }
    // The server's public list, read as a player's game reads it.
    std::vector<PublicGame> listed() {
        // Asks the coordinator directly with a QObject owner scoped to this call and waits for the
        // reply; on timeout the list comes back empty and the expectation fails.
        std::vector<PublicGame> games;
        bool done = false;
        QObject owner;
        host.ctx.network()->listOpenGames({QStringLiteral("127.0.0.1"), server->gamesPort}, &owner,
                                          [&](const std::vector<PublicGame>& found, const QString&) {
                                              games = found;
                                              done = true;
                                          });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return games;
    }
    QTemporaryDir data;
    std::unique_ptr<BoardProcess> server;
};
} // namespace

TEST_F(FrmLobbyInviteTest, ACodeJoinsThroughTheRelayAndTheMatchIsPlayedToTheEnd) {
    frmLobby* s = Server();
    const QString code = s->txtCode->text();
    // Nine characters, in the shape "ABCD-EFGH" used further down.
    EXPECT_EQ(code.size(), 9) << code.toStdString();
    EXPECT_EQ(s->lblReach->text(), QStringLiteral("Players come through the community server."));

    // A wrong code is said plainly, and the lobby goes on waiting.
    frmLobby* c = Client();
    c->txtCode->setText(QStringLiteral("zzzz-zzzz"));
    QTest::keyClick(c->txtCode, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !client.dialogs.messages.empty(); }));
    EXPECT_EQ(client.dialogs.messages.back().text, QStringLiteral("No open game has that invite code."));
    EXPECT_EQ(client.dialogs.messages.back().title, QStringLiteral("Invite Code"));
    EXPECT_EQ(c->Label1->text(), QStringLiteral("Waiting to connect . . ."));

    // Made public, the game is in the client's list under its host's name, as plain text.
    s->chkPublic->click();
    ASSERT_TRUE(WaitFor([&] { return listed().size() == 1; }));
    c->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    // Focusing the list asks the server again, since the game went public after the lobby opened.
    c->cboGames->setFocus(Qt::TabFocusReason); // going to the list asks for it again
    ASSERT_TRUE(WaitFor([&] { return c->cboGames->count() == 1; }));
    EXPECT_TRUE(
        c->cboGames->itemText(0).startsWith(QStringLiteral("Lady <i>Cluck</i> - Random, Random, rank 10")));
    EXPECT_EQ(s->txtCode->text(), code) << "the code stays the same";
    // Down picks the listed game, which copies its code into the client's box.
    QTest::keyClick(c->cboGames, Qt::Key_Down);
    EXPECT_EQ(c->txtCode->text(), code);
    QTest::keyClick(c->txtCode, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] {
        return s->Label1->text() == QStringLiteral("Connected...") &&
               c->Label1->text() == QStringLiteral("Connected...");
    }));

    // Through the relay the settings, the countdown and the fight run as they run directly.
    s->Combo4->setCurrentIndex(10);
    ASSERT_TRUE(WaitFor([&] { return c->Combo4->currentIndex() == 10; }));
    LagOver();
    ApproveBoth();
    Click(s->lbl3[1]);
    ASSERT_TRUE(WaitFor(
        [&] { return c->Label1->text() == QStringLiteral("The match will begin in 5 seconds . . ."); }));
    for (int i = 0; i < kCountdownTicks; ++i) {
        s->lobby().countdownTick();
        c->lobby().countdownTick();
    }
    ASSERT_TRUE(WaitFor([&] { return s->fight() && c->fight(); }));
    frmFight2* hf = s->fight();
    frmFight2* cf = c->fight();
    HostAttacksToTheEnd(*hf);
    const GameState& cs = client.state();
    EXPECT_EQ(hf->screen()->lblTalk->text(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(cf->screen()->lblTalk->text(), QStringLiteral("You have lost the fight!"));
    // Both HP records reach 0 through the relay.
    EXPECT_EQ(host.state().OppHP, 0);
    EXPECT_EQ(cs.HeroHP, 0);
    hf->onFightOver();
    cf->onFightOver();
    QTest::qWait(0);
}

// The relay goes away mid-fight (its server stops): both sides find their peer gone at the connection watch,
// as with any lost connection.
TEST_F(FrmLobbyInviteTest, ARelayThatDropsMidFightIsALostConnection) {
    frmLobby* s = Server();
    frmLobby* c = Client();
    c->txtCode->setText(s->txtCode->text());
    QTest::keyClick(c->txtCode, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return s->lobby().connected() && c->lobby().connected(); }));
    LagOver();
    ApproveBoth();
    Click(s->lbl3[1]);
    ASSERT_TRUE(WaitFor([&] { return c->lobby().phase() == LobbyPhase::Countdown; }));
    for (int i = 0; i < kCountdownTicks; ++i) {
        s->lobby().countdownTick();
        c->lobby().countdownTick();
    }
    ASSERT_TRUE(WaitFor([&] { return s->fight() && c->fight(); }));
    // Stopping the server cuts both relayed connections at once.
    server.reset(); // the community server stops
    ASSERT_TRUE(WaitFor([&] { return !s->lobby().connected() && !c->lobby().connected(); }));
    // Each lobby reports the lost peer only when its ping fires, with wording for the side that
    // was lost.
    s->lobby().pingFired();
    c->lobby().pingFired();
    ASSERT_TRUE(WaitFor([&] { return !host.dialogs.messages.empty() && !client.dialogs.messages.empty(); }));
    EXPECT_EQ(host.dialogs.messages.back().text, QStringLiteral("Client not connected anymore..."));
    EXPECT_EQ(client.dialogs.messages.back().text, QStringLiteral("Server not connected anymore..."));
}

// No community server where the game looks: the host plays by address as before and says why it has no code;
// a code typed in the client gets the board's kind of message.
TEST_F(FrmLobbyTest, WithoutACommunityServerTheLobbiesSaySoAndPlayByAddress) {
    // The base fixture writes no coordinator address, so the lobby reports the address in the
    // message as unreachable and shows no code.
    ASSERT_TRUE(
        WaitFor([&] { return Server()->lblReach->text().contains(QStringLiteral("could not be reached")); }));
    EXPECT_TRUE(Server()->txtCode->text().isEmpty());
    frmLobby& c = *Client();
    c.txtCode->setText(QStringLiteral("ABCD-EFGH"));
    QTest::keyClick(c.txtCode, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !client.dialogs.messages.empty(); }));
    EXPECT_EQ(client.dialogs.messages.back().text,
              QStringLiteral("The community server at 127.0.0.1:1 could not be reached."));
    // Playing by address still works.
    Connect();
}

// The network module cannot be had: the mode menu's choice says so and opens nothing.
TEST(FrmLobbyWithoutNetwork, SaysTheModuleIsMissing) {
    TestGame game;
    // The network factory returns null, as when the module cannot be loaded.
    game.ctx.network = [] { return static_cast<NetworkServices*>(nullptr); };
    OpenLobby(game.ctx, LobbyRole::Client);
    EXPECT_EQ(game.navigator.find(ScreenId::Client), nullptr);
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    // Exactly one message, naming the module file, and no lobby opened.
    EXPECT_TRUE(game.dialogs.messages.front().text.contains(QStringLiteral("vorlund_net.so")));
}
