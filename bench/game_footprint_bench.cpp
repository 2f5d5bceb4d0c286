// The whole game's share of a core and its memory with music on, through the real audio chain: at the title,
// and in an arcade fight. Run it on a null sink, as a sound card without speakers:
//
//     SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null bench/game_footprint_bench
//
// (on the dummy driver nothing is synthesized). Each window lasts VORLUND_FOOTPRINT_SECONDS, 20 by default.
// Targets: under 1 % of a core at the title.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "app/sdl_sound.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/ui/qt_dialogs.h"
#include "rules/core/game_context.h"
#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"
#include "rules/fight/fight_setup.h"
#include "screens/fight/fight_flow.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>

namespace {
// CPU time of the whole process, every thread (the audio thread's synthesis included), in seconds.
double processCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int windowMs() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VORLUND_FOOTPRINT_SECONDS", &ok);
    return 1000 * (ok && seconds > 0 ? seconds : 20);
}

// The program's own set-up, as at start-up: the load sequence, then the title with its music.
struct Game {
    Game() {
        ctx.programDir = QStringLiteral(VORLUND_OUT_DIR);
        sound = std::make_unique<SdlSound>(ctx);
        navigator = std::make_unique<Navigator>(ctx);
        RegisterScreens(*navigator);
        display = CreateDisplayBackend();
        ctx.random = &random;
        ctx.dialogs = &dialogs;
        ctx.sound = sound.get();
        ctx.navigator = navigator.get();
        ctx.pictures = &pictures;
        ctx.display = display.get();
        ctx.state.CommandLine = QStringLiteral("nores");
        failure = RunLoadSequence(ctx, [](const QString&) {});
        if (!failure) {
            navigator->open(ScreenId::Title);
        }
    }
    ~Game() {
        for (ScreenId screen : kGameScreens) {
            navigator->close(screen);
        }
        navigator->close(ScreenId::Title);
    }
    GameContext ctx;
    SystemRandom random;
    QtDialogs dialogs;
    PictureLibrary pictures;
    std::unique_ptr<SdlSound> sound;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<DisplayBackend> display;
    std::optional<StartupFailure> failure;
};

void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(benchmark::State& state, double cpu, double wallMs) {
    state.counters["cpu_share_pct"] = 100 * cpu / (wallMs / 1000);
    state.counters["rss_mb"] = ResidentMb();
}

void BM_TitleWithMusic(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        if (game.failure) {
            state.SkipWithError(game.failure->message.toLocal8Bit().constData());
            return;
        }
        runEvents(3000); // the title settles, the sound font is in
        const double before = processCpu();
        QElapsedTimer wall;
        wall.start();
        runEvents(windowMs());
        report(state, processCpu() - before, static_cast<double>(wall.elapsed()));
    }
}
BENCHMARK(BM_TitleWithMusic)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// An arcade fight with the player's keys left alone; the window ends early if the fight does.
void BM_ArcadeFightWithMusic(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        if (game.failure) {
            state.SkipWithError(game.failure->message.toLocal8Bit().constData());
            return;
        }
        runEvents(3000);
        game.ctx.state.FightMode = FightModeId::Arcade;
        // A strong chicken against a weak one, so the fight outlasts the window with nobody at the keys.
        BuildRankedChicken(game.ctx.state, 0, 1, 20);
        ArcadeOpponentChoice weak;
        weak.custom = true;
        weak.power = 1;
        double before = 0;
        double cpu = -1;
        QElapsedTimer wall;
        QTimer::singleShot(1000, [&] {
            before = processCpu();
            wall.start();
        });
        QTimer::singleShot(1000 + windowMs(), [&] {
            cpu = processCpu() - before;
            if (auto* fight = static_cast<frmFight*>(game.navigator->find(ScreenId::Fight))) {
                fight->stopAllTimers();
                fight->close();
            }
        });
        QElapsedTimer fightTime;
        fightTime.start();
        StartFight(game.ctx, weak);
        if (cpu < 0) {
            const std::string why = "the fight ended after " + std::to_string(fightTime.elapsed() / 1000.0) +
                                    " s, before the window did";
            state.SkipWithError(why.c_str());
            return;
        }
        report(state, cpu, static_cast<double>(wall.elapsed()));
    }
}
BENCHMARK(BM_ArcadeFightWithMusic)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, false);
}
