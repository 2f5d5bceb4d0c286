// Start-up load sequence without the splash's one-second timer waits: the built-in picture library and the
// 26 replaceable pictures from the program folder. Target: well under 100 ms.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "app/startup.h"
#include "rules/core/game_context.h"
#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"

#include <QApplication>

namespace {
// Builds only the built-in picture library each pass; reading the first tile's bits keeps the
// construction from being optimised away.
void BM_BuiltInPictures(benchmark::State& state) {
    for (auto _ : state) {
        PictureLibrary library;
        benchmark::DoNotOptimize(library.image(PicGroup::Tiles, 0).constBits());
    }
}
BENCHMARK(BM_BuiltInPictures)->Unit(benchmark::kMillisecond);

// Each pass starts from an empty library and loads the replaceable pictures from the build's
// output folder; the callback runs Qt's event loop while loading.
void BM_AllPictures(benchmark::State& state) {
    for (auto _ : state) {
        PictureLibrary library;
        const QString error = library.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"),
                                                      [] { QApplication::processEvents(); });
        // A non-empty string is the load's error: the run is marked failed and the break leaves
        // the timing loop at once.
        if (!error.isEmpty()) {
            state.SkipWithError(error.toLocal8Bit().constData());
            break;
        }
        benchmark::DoNotOptimize(library.image(PicGroup::battle, 7).constBits());
    }
}
BENCHMARK(BM_AllPictures)->Unit(benchmark::kMillisecond);

// Sound and random source are shared by every pass; the context and picture library are fresh each
// pass, so each pass loads from scratch.
void BM_LoadSequence(benchmark::State& state) {
    SilentSound sound;
    SystemRandom random;
    for (auto _ : state) {
        GameContext ctx;
        PictureLibrary library;
        ctx.pictures = &library;
        ctx.sound = &sound;
        ctx.random = &random;
        ctx.programDir = QStringLiteral(VORLUND_OUT_DIR);
        ctx.state.CommandLine = QStringLiteral("nores");
        // Progress messages are discarded; a returned failure ends the run with its message.
        const auto failure = RunLoadSequence(ctx, [](const QString&) {});
        if (failure) {
            state.SkipWithError(failure->message.toLocal8Bit().constData());
            break;
        }
    }
}
BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, false);
}
