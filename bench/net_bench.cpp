// The two-player protocol over 127.0.0.1: the start handshake B..K from the host's Start to both
// countdowns (goal: under 20 ms), and the round trip of one "H" to its "O" answer (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

#include <functional>
#include <memory>

#include "app/tcp_link.h"
#include "platform/random.h"
#include "rules/arcade_net/net_fight.h"
#include "rules/arcade_net/net_link.h"
#include "rules/arcade_net/net_lobby.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"

namespace {

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs the event loop until `done`, at most five seconds.
bool Spin(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// One copy of the game with its lobby, watching the fight the lobby makes.
struct Player : LobbyListener, FightListener {
    explicit Player(LobbyRole role) : role(role) {
        ctx.random = &random;
        ctx.sound = &sound;
    }
    void open(const QString& port) {
        lobby.reset();
        link = std::make_unique<TcpLink>();
        lobby = std::make_unique<NetLobby>(ctx, role, *link, *this);
        lobby->open(port, QStringLiteral("127.0.0.1"));
    }
    void fightStarted() override { lobby->fight()->observe(this); }
    // Without a screen nothing ticks, so each refresh is the peer's "O" arriving.
    void refreshed(const FightDisplay&) override { ++hpReports; }

    LobbyRole role;
    GameContext ctx;
    SystemRandom random;
    SilentSound sound;
    std::unique_ptr<TcpLink> link;
    std::unique_ptr<NetLobby> lobby;
    int hpReports = 0;
};

// Both lobbies connected, chickens chosen and approved: the host's Start is one click away.
bool ReadyToStart(Player& host, Player& client, const QString& port) {
    host.open(port);
    client.open(port);
    client.lobby->connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!Spin([&] { return host.lobby->connected() && client.lobby->phase() == LobbyPhase::Connected; })) {
        return false;
    }
    host.lobby->setApproval(true);
    client.lobby->setApproval(true);
    return Spin([&] { return host.lobby->startVisible(); });
}

void BM_HandshakeLoopback(benchmark::State& state) {
    const QString port = QString::number(FreePort());
    Player host(LobbyRole::Host);
    Player client(LobbyRole::Client);
    for (auto _ : state) {
        state.PauseTiming();
        if (!ReadyToStart(host, client, port)) {
            state.SkipWithError("lobbies did not connect");
            break;
        }
        state.ResumeTiming();
        host.lobby->start();
        const bool done = Spin([&] {
            return host.lobby->phase() == LobbyPhase::Countdown &&
                   client.lobby->phase() == LobbyPhase::Countdown;
        });
        state.PauseTiming();
        if (!done) {
            state.SkipWithError("handshake stalled");
            break;
        }
        host.lobby->closeAfterFight();
        client.lobby->closeAfterFight();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HandshakeLoopback)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_HitToHPRoundTrip(benchmark::State& state) {
    const QString port = QString::number(FreePort());
    Player host(LobbyRole::Host);
    Player client(LobbyRole::Client);
    if (!ReadyToStart(host, client, port)) {
        state.SkipWithError("lobbies did not connect");
        return;
    }
    host.lobby->start();
    if (!Spin([&] { return client.lobby->phase() == LobbyPhase::Countdown; })) {
        state.SkipWithError("handshake stalled");
        return;
    }
    for (auto _ : state) {
        const int before = host.hpReports;
        // A miss: the client keeps its HP and answers with it.
        host.link->send(EncodeNumber(Wire::Hit, 0));
        if (!Spin([&] { return host.hpReports > before; })) {
            state.SkipWithError("no answer");
            break;
        }
    }
}
// Back to back, the round trips run far faster than any game sends (a lobby drops a peer above
// kMaxFightMessagesPerPing in one ping interval), so one run stays well within that count.
BENCHMARK(BM_HitToHPRoundTrip)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, true);
}
