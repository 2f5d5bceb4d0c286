// Music with the real audio classes: opening and starting a piece once the synthesizer is up (target under
// 5 ms), the start-up load sequence with real music (target under 25 ms), and what the synthesizer costs per
// second of music for each setting (a core's share, and the process's memory).
#include <benchmark/benchmark.h>

#include "app/fluid_player.h"
#include "app/sdl_sound.h"
#include "app/startup.h"
#include "core/game_context.h"
#include "core/load_sequence.h"
#include "core/picture_library.h"

#include <QApplication>
#include <QFile>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {
const QString kMusic = QStringLiteral(VORLUND_OUT_DIR "/music/");

double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A fight starting: its piece is opened and started on the user-interface thread.
void BM_OpenAndStartPiece(benchmark::State& state) {
    SdlAudio audio;
    SdlMusicDevice device(audio, Synthesis::Always);
    if (!device.player().waitUntilReady()) {
        state.SkipWithError("no synthesizer");
        return;
    }
    int piece = 4;
    for (auto _ : state) {
        if (!device.open(kMusic + QString::number(piece) + QStringLiteral(".mid"))) {
            state.SkipWithError("piece missing");
            break;
        }
        device.play();
        piece = piece == 15 ? 4 : piece + 1;
    }
    device.close();
    state.counters["rss_mb"] = residentMb();
}
BENCHMARK(BM_OpenAndStartPiece)->Unit(benchmark::kMillisecond);

// The splash's load sequence with the game's own sound, created just before it as the program does.
void BM_LoadSequenceWithMusic(benchmark::State& state) {
    SystemRandom random;
    for (auto _ : state) {
        auto ctx = std::make_unique<GameContext>();
        ctx->programDir = QStringLiteral(VORLUND_OUT_DIR);
        auto library = std::make_unique<PictureLibrary>();
        auto sound = std::make_unique<SdlSound>(*ctx, Synthesis::Always);
        ctx->pictures = library.get();
        ctx->sound = sound.get();
        ctx->random = &random;
        ctx->state.CommandLine = QStringLiteral("nores");
        const auto failure = RunLoadSequence(*ctx, [](const QString&) {});
        state.PauseTiming();
        if (failure) {
            state.SkipWithError(failure->message.toLocal8Bit().constData());
            break;
        }
        if (ctx->state.MidiEnabled != 0 && !sound->device().playing()) {
            state.SkipWithError("the title music did not start");
            break;
        }
        sound.reset();
        library.reset();
        ctx.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSequenceWithMusic)->Unit(benchmark::kMillisecond);

// Ten seconds of the title piece and a fight piece rendered per setting: cpu_share is the share of one core
// the music takes while it plays. Arguments: output rate, reverb, chorus, polyphony.
void BM_SynthesizerCost(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    SynthSettings settings;
    settings.reverb = state.range(1) != 0;
    settings.chorus = state.range(2) != 0;
    settings.polyphony = static_cast<int>(state.range(3));
    FluidPlayer player(rate, true, kMusicSoundFont, settings);
    if (!player.waitUntilReady()) {
        state.SkipWithError("no synthesizer");
        return;
    }
    std::vector<std::shared_ptr<const MidiSong>> songs;
    for (int n : {2, 11}) {
        QFile file(kMusic + QString::number(n) + QStringLiteral(".mid"));
        auto song = file.open(QIODevice::ReadOnly) ? ParseMidiSong(file.readAll()) : std::nullopt;
        if (!song) {
            state.SkipWithError("piece missing");
            return;
        }
        songs.push_back(std::make_shared<const MidiSong>(std::move(*song)));
    }
    std::vector<std::int16_t> block(2 * 1024);
    double cpu = 0;
    double audio = 0;
    for (auto _ : state) {
        for (const auto& song : songs) {
            player.play(song, true);
            const double before = cpuSeconds();
            for (int done = 0; done < 10 * rate; done += 1024) {
                player.render(block.data(), 1024);
            }
            cpu += cpuSeconds() - before;
            audio += 10;
        }
    }
    state.counters["cpu_share_pct"] = 100 * cpu / audio;
}
BENCHMARK(BM_SynthesizerCost)
    ->ArgNames({"rate", "reverb", "chorus", "poly"})
    ->Args({44100, 1, 1, 256}) // FluidSynth's defaults
    ->Args({44100, 1, 0, 256})
    ->Args({44100, 0, 0, 256})
    ->Args({44100, 1, 0, 96})
    ->Args({44100, 1, 0, 48})
    ->Args({32000, 1, 0, 96})
    ->Args({22050, 1, 0, 96})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
