// One copy of the game's two-player side without screens, for tests that put each copy in a home of its
// own (network namespaces behind NAT): the lobby over a real socket, the timers a lobby screen runs, and a
// fight that the host wins by attacking. It prints what a test compares, one fact a line:
//   CODE ABCD-EFGH DIRECT 0|1      (host, once the community server gave the code)
//   CONNECTED RELAY 0|1            (either side)
//   OUTCOME Won|Lost HERO n OPP n  (either side, then it exits 0)
// and exits 1 with a line saying why on any failure or after the time limit.
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "app/tcp_link.h"
#include "rules/arcade_net/lobby_invite.h"
#include "rules/arcade_net/net_fight.h"
#include "rules/arcade_net/net_link.h"
#include "rules/arcade_net/net_lobby.h"
#include "rules/fight/fight_session.h"
#include "support/lobby_recorder.h"
#include "support/test_game.h"

namespace {

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void Fail(const QString& why) {
    Say(QStringLiteral("FAILED ") + why);
    std::fflush(stdout);
    std::_Exit(1);
}

std::optional<CoordinatorAddress> Address(const QString& text) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (colon <= 0 || !ok || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return CoordinatorAddress{text.left(colon), quint16(port)};
}

struct Peer : FightListener {
    void fightDecided(FightOutcome outcome) override {
        if (reported) {
            return;
        }
        reported = true;
        // The last hit's report crosses the wire after the outcome: a moment for both sides to agree.
        QTimer::singleShot(1500, [this, outcome] {
            const GameState& s = game.state();
            Say(QStringLiteral("OUTCOME %1 HERO %2 OPP %3")
                    .arg(outcome == FightOutcome::Won ? QStringLiteral("Won") : QStringLiteral("Lost"))
                    .arg(s.HeroHP)
                    .arg(s.OppHP));
            QCoreApplication::exit(0);
        });
    }
    TestGame game;
    LobbyRecorder seen;
    bool reported = false;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const auto value = [&args](const char* name) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const bool host = args.value(1) == QStringLiteral("host");
    const auto games = Address(value("--games"));
    if ((!host && args.value(1) != QStringLiteral("client")) || !games) {
        std::fprintf(stderr, "usage: net_peer host|client --games HOST:PORT [--port N] [--code CODE]\n");
        return 2;
    }
    QTimer::singleShot(60000, [] { Fail(QStringLiteral("no outcome within a minute")); });

    Peer peer;
    peer.game.random.fallbackToLow(true);
    peer.game.state().CustomName = QStringLiteral("Peer");
    TcpLink link;
    NetLobby lobby(peer.game.ctx, host ? LobbyRole::Host : LobbyRole::Client, link, peer.seen);
    LobbyInvite invite(peer.game.ctx, link, *games);
    peer.seen.onFightStarted = [&] { lobby.fight()->observe(&peer); };

    // The lobby screen's timers.
    QTimer lag, ping, countdown, stall, fight;
    QObject::connect(&lag, &QTimer::timeout, [&] { lobby.lagTimerFired(); });
    QObject::connect(&ping, &QTimer::timeout, [&] { lobby.pingFired(); });
    QObject::connect(&countdown, &QTimer::timeout, [&] { lobby.countdownTick(); });
    QObject::connect(&stall, &QTimer::timeout, [&] { lobby.stallTick(); });
    lag.start(kLobbyLagMs);
    ping.start(kPingMs);
    countdown.start(200); // the countdown's pace does not matter here
    stall.start(kStallTickMs);

    bool approved = false;
    bool connected = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (peer.seen.closes > 0) {
            Fail(QStringLiteral("the lobby closed: ") +
                 (peer.seen.closeNotice ? peer.seen.closeNotice->text : QString()));
        }
        if (!connected && lobby.connected() && lobby.phase() == LobbyPhase::Connected) {
            connected = true;
            Say(QStringLiteral("CONNECTED RELAY %1").arg(link.viaRelay() ? 1 : 0));
        }
        if (connected && !approved && !lobby.lagTimerRunning()) {
            lobby.setApproval(true);
            approved = true;
        }
        if (host && lobby.startVisible()) {
            lobby.start();
        }
        if (host && lobby.fight() && !peer.reported) {
            FightEngine& engine = lobby.fight()->engine();
            if (engine.outcome() == FightOutcome::None) {
                if (engine.canCommand()) {
                    engine.selectCommand(Command::Attack);
                    engine.carryOut();
                } else {
                    engine.heroTick();
                }
            }
        }
    });
    watch.start(20);

    if (host) {
        invite.changed = [&] {
            if (!invite.code().isEmpty()) {
                Say(QStringLiteral("CODE %1 DIRECT %2").arg(invite.code()).arg(invite.direct() ? 1 : 0));
                invite.changed = nullptr;
            }
        };
        if (!lobby.open(value("--port").isEmpty() ? QStringLiteral("8000") : value("--port"))) {
            Fail(QStringLiteral("the host could not listen"));
        }
        invite.offer(QStringLiteral("Ryu"), QStringLiteral("Dark"), 3);
    } else {
        lobby.open(QStringLiteral("8000"));
        lobby.connectByCode(*games, value("--code"));
        QTimer::singleShot(0, [&] {
            if (!peer.seen.notices.empty()) {
                Fail(peer.seen.notices.back().text);
            }
        });
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!connected && !peer.seen.notices.empty()) {
                Fail(peer.seen.notices.back().text);
            }
        });
    }
    return app.exec();
}
