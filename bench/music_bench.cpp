// Music with the real audio classes: opening and starting a piece once the synthesizer is up (target under
// 5 ms), the start-up load sequence with real music (target under 25 ms), what the synthesizer costs per
// second of music for each setting (a core's share), and a new piece's first block on the audio thread.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "app/fluid_player.h"
#include "app/sdl_sound.h"
#include "app/startup.h"
#include "rules/core/game_context.h"
#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {
const QString kMusic = QStringLiteral(VORLUND_OUT_DIR "/music/");

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A fight starting: its piece is opened and started on the user-interface thread.
void BM_OpenAndStartPiece(benchmark::State& state) {
    SdlAudio audio;
    SdlMusicDevice device(audio, Synthesis::Always, SdlMusicDevice::Output::Mixer,
                          MusicSoundFont(QStringLiteral(VORLUND_OUT_DIR)));
    if (!device.player().waitUntilReady()) {
        state.SkipWithError("no synthesizer");
        return;
    }
    int number = 4;
    for (auto _ : state) {
        if (!device.open(kMusic + QString::number(number) + QStringLiteral(".mid"))) {
            state.SkipWithError("piece missing");
            break;
        }
        device.play();
        number = number == 15 ? 4 : number + 1;
    }
    device.close();
    state.counters["rss_mb"] = ResidentMb();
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

std::shared_ptr<const MidiSong> piece(int n) {
    QFile file(kMusic + QString::number(n) + QStringLiteral(".mid"));
    auto song = file.open(QIODevice::ReadOnly) ? ParseMidiSong(file.readAll()) : std::nullopt;
    return song ? std::make_shared<const MidiSong>(std::move(*song)) : nullptr;
}

// Ten seconds of one piece at the mixer's 44.1 kHz per setting: cpu_share is the share of one core the
// music takes while it plays (piece 2 plays at the title, 11 is one of the busiest fight pieces).
// Arguments: reverb, chorus, polyphony, piece.
void BM_SynthesizerCost(benchmark::State& state) {
    constexpr int kRate = 44100;
    SynthSettings settings;
    settings.reverb = state.range(0) != 0;
    settings.chorus = state.range(1) != 0;
    settings.polyphony = static_cast<int>(state.range(2));
    FluidPlayer player(kRate, true, MusicSoundFont(QStringLiteral(VORLUND_OUT_DIR)), settings);
    const auto song = piece(static_cast<int>(state.range(3)));
    if (!player.waitUntilReady() || !song) {
        state.SkipWithError("no synthesizer or no piece");
        return;
    }
    std::vector<std::int16_t> block(2 * 2048);
    double cpu = 0;
    double audio = 0;
    for (auto _ : state) {
        player.play(song, true);
        const double before = cpuSeconds();
        for (int done = 0; done < 10 * kRate; done += 2048) {
            player.render(block.data(), 2048);
        }
        cpu += cpuSeconds() - before;
        audio += 10;
    }
    state.counters["cpu_share_pct"] = 100 * cpu / audio;
}
BENCHMARK(BM_SynthesizerCost)
    ->ArgNames({"reverb", "chorus", "poly", "piece"})
    ->Args({1, 1, 256, 2}) // FluidSynth's defaults
    ->Args({0, 0, 96, 2})
    ->Args({1, 0, 96, 2}) // the game's
    ->Args({1, 0, 96, 3})
    ->Args({1, 0, 96, 11})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The first mixer block of each new piece, on the audio thread: the synthesizer forgets the last piece and
// loads the samples of the new one's instruments. It must stay well inside the block's own 46 ms.
void BM_PieceStartOnTheAudioThread(benchmark::State& state) {
    FluidPlayer player(44100, true, MusicSoundFont(QStringLiteral(VORLUND_OUT_DIR)));
    std::vector<std::shared_ptr<const MidiSong>> songs;
    for (int n = 1; n <= 17; ++n) {
        songs.push_back(piece(n));
    }
    if (!player.waitUntilReady() || std::find(songs.begin(), songs.end(), nullptr) != songs.end()) {
        state.SkipWithError("no synthesizer or a piece missing");
        return;
    }
    std::vector<std::int16_t> block(2 * 2048);
    std::size_t next = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        player.play(songs[next], true);
        next = (next + 1) % songs.size();
        state.ResumeTiming();
        const double before = cpuSeconds();
        player.render(block.data(), 2048);
        worst = std::max(worst, cpuSeconds() - before);
    }
    state.counters["worst_ms"] = 1000 * worst;
    state.counters["rss_mb"] = ResidentMb();
}
BENCHMARK(BM_PieceStartOnTheAudioThread)->Unit(benchmark::kMillisecond)->Iterations(68);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, true);
}
