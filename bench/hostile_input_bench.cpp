// The game against hostile input, measured: the longest event handler while a peer floods the host's
// lobby with chat lines over a real socket, and the peak memory of every file reader given a 200 MB file.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/data_file.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "rules/core/game_context.h"
#include "rules/core/music.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "rules/world/map_file.h"
#include "screens/arcade_net/frm_lobby.h"
#include "screens/kit/navigator.h"

namespace {

// Times every event the application hands to an object.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        longestNs = std::max<qint64>(longestNs, clock.nsecsElapsed());
        return handled;
    }
    qint64 longestNs = 0;
};

TimedApplication* g_app = nullptr;

// Answers every box at once, so a closing lobby does not wait for a player.
class AnsweringDialogs : public Dialogs {
public:
    MsgResult messageBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgResult::Ok;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    void showModal(QWidget&) override {}
    void doEvents() override { QCoreApplication::processEvents(); }
};

quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

bool Spin(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

// A peer connects to a hosting lobby and sends `lines` chat lines as fast as the socket takes them.
void BM_ChatFloodOnTheHostsLobby(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    qint64 longest = 0;
    bool dropped = true;
    for (auto _ : state) {
        QTemporaryDir dir;
        GameContext ctx;
        ctx.programDir = dir.path();
        SystemRandom random;
        SilentSound sound;
        AnsweringDialogs dialogs;
        Navigator navigator(ctx);
        ctx.random = &random;
        ctx.sound = &sound;
        ctx.dialogs = &dialogs;
        ctx.navigator = &navigator;
        const QString port = QString::number(FreePort());
        OpenLobby(ctx, LobbyRole::Host, port);
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port.toUShort());
        if (!peer.waitForConnected(2000) || !Spin([&] { return navigator.isLoaded(ScreenId::Server); })) {
            state.SkipWithError("no lobby to flood");
            break;
        }
        QCoreApplication::processEvents();
        g_app->longestNs = 0;
        QByteArray chunk;
        for (int i = 0; i < lines; ++i) {
            chunk += "Pflood line " + QByteArray::number(i) + "^";
            if (chunk.size() > 16 * 1024 || i + 1 == lines) {
                peer.write(chunk);
                peer.flush();
                chunk.clear();
                QCoreApplication::processEvents();
            }
        }
        Spin([&] { return !navigator.isLoaded(ScreenId::Server); }, 2000);
        dropped = dropped && !navigator.isLoaded(ScreenId::Server);
        longest = std::max(longest, g_app->longestNs);
        navigator.closeAll({ScreenId::Server});
        QCoreApplication::processEvents();
    }
    state.counters["longest_handler_ms"] = static_cast<double>(longest) / 1e6;
    state.counters["peer_dropped"] = dropped ? 1 : 0;
}
BENCHMARK(BM_ChatFloodOnTheHostsLobby)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Highest resident memory of the process so far, in MiB.
double PeakResidentMb() {
    return StatusMb("VmHWM:");
}

// Each reader of the game given a 200 MB file in the place of its own (a sparse file: no room on disk).
void BM_ReadersGivenA200MbFile(benchmark::State& state) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("graphics"));
    const auto big = [&](const QString& name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.resize(200LL * 1024 * 1024);
        return file.fileName();
    };
    const QString text = big(QStringLiteral("config.ini"));
    const QString map = big(QStringLiteral("7.map"));
    const QString midi = big(QStringLiteral("1.mid"));
    const QString effect = big(QStringLiteral("snd1.snd"));
    big(QStringLiteral("graphics/0.bmp"));
    const double before = PeakResidentMb();
    int refused = 0;
    for (auto _ : state) {
        refused = 0;
        refused += TextFileReader::open(text) ? 0 : 1;
        refused += ReadMapFile(map) ? 0 : 1;
        refused += ReadDataFile(midi, kMaxMidiFileSize) ? 0 : 1;
        refused += ReadDataFile(effect, kMaxEffectFileSize) ? 0 : 1;
        PictureLibrary pictures;
        refused += pictures.loadReplaceable(dir.path() + QLatin1Char('/'), {}).isEmpty() ? 0 : 1;
    }
    state.counters["readers_refusing"] = refused;
    state.counters["peak_rise_mb"] = PeakResidentMb() - before;
    state.counters["peak_mb"] = PeakResidentMb();
}
BENCHMARK(BM_ReadersGivenA200MbFile)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TimedApplication app(argc, argv);
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
