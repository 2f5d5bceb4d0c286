// Whole fights through the rules engine alone, on simulated time: no widgets, no timers.
#include <benchmark/benchmark.h>

#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/fight/computer_opponent.h"
#include "rules/fight/fight_clock.h"
#include "rules/fight/fight_engine.h"
#include "rules/fight/fight_odds.h"
#include "rules/fight/fight_run.h"

#include <atomic>
#include <new>

// Every allocation in the process, so a figure can say how many a fight makes.
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The same fighters for every run: a Jo-trained hero with AutoAttack against a stage-6 opponent, the six
// types against each other in turn.
void FillFight(GameState& s, int heroType, int oppType) {
    s.ActiveChicken = 0;
    s.TrainerPic = Pic::Jo;
    s.ChickenPower[0] = 24;
    s.ChickenDefense[0] = 20;
    s.ChickenSpeed[0] = 30;
    s.ChickenHP[0] = 32;
    s.ChickenMaxHP[0] = 32;
    s.ChickenAttack[0] = 8;
    s.ChickenArmor[0] = 2;
    s.ChickenType[0] = static_cast<byte_t>(heroType);
    s.ChickenRank[0] = 8;
    s.Snacks = 3;
    s.OppMaxHP = 40;
    s.OppPower = 30;
    s.OppDefense = 30;
    s.OppSpeed = 30;
    s.OppAttack = 10;
    s.OppArmor = 3;
    s.OppType = static_cast<byte_t>(oppType);
    s.OppSnacks = 2;
    s.OppTrainerName = QStringLiteral("Grace");
    s.Stage = 6;
    s.GameType = 1;
    s.AutoAttack = kTrue;
}

struct Arena {
    SeededRandom random{0x9E3779B97F4A7C15ull};
    SilentSound sound;
    GameContext ctx;
    FightListener quiet;
    ComputerOpponent computer;
    FightEngine engine{ctx, quiet, computer};
    Arena() {
        ctx.random = &random;
        ctx.sound = &sound;
    }
};

constexpr std::int64_t kDayMs = 24 * 3600 * 1000LL;

void Report(benchmark::State& state, std::int64_t ticks, long allocations) {
    state.counters["fights/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ticks/fight"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    state.counters["allocs/fight"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The fast path; with threads, each plays its own fights.
void BM_SimulatedFight(benchmark::State& state) {
    Arena arena;
    std::int64_t ticks = 0;
    int fight = state.thread_index();
    const long before = gAllocations.load();
    for (auto _ : state) {
        FillFight(arena.ctx.state, 1 + fight % 6, 1 + (fight / 6) % 6);
        arena.engine.start();
        FightRun run(arena.engine, false);
        ticks += run.runUntilDecided(kDayMs);
        benchmark::DoNotOptimize(arena.engine.outcome());
        ++fight;
    }
    Report(state, ticks, state.threads() == 1 ? gAllocations.load() - before : 0);
}
BENCHMARK(BM_SimulatedFight);
BENCHMARK(BM_SimulatedFight)->Threads(2)->UseRealTime();

// The same fights ticked timer by timer, as the screen's timers would fire them.
void BM_TickedFight(benchmark::State& state) {
    Arena arena;
    std::int64_t ticks = 0;
    int fight = 0;
    for (auto _ : state) {
        FillFight(arena.ctx.state, 1 + fight % 6, 1 + (fight / 6) % 6);
        arena.engine.start();
        FightClock clock(arena.engine);
        ticks += clock.runUntilDecided(kDayMs);
        benchmark::DoNotOptimize(arena.engine.outcome());
        ++fight;
    }
    Report(state, ticks, 0);
}
BENCHMARK(BM_TickedFight);

// What the calculator's odds cost: the opponent drawn by the set-up, both sides choosing as the computer.
void BM_OddsFight(benchmark::State& state) {
    OddsSimulator simulator;
    int fight = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(simulator.play({Pic::Kan, ChickenTypeId::Dark, 6}, fight % kOddsFightCount,
                                                static_cast<std::uint64_t>(fight), 1));
        ++fight;
    }
    Report(state, 0, gAllocations.load() - before);
}
BENCHMARK(BM_OddsFight);

} // namespace

BENCHMARK_MAIN();
