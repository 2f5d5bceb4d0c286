// Whole fights through the rules engine alone, on a simulated clock: no widgets, no timers.
#include <benchmark/benchmark.h>

#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/fight/computer_opponent.h"
#include "rules/fight/fight_clock.h"
#include "rules/fight/fight_engine.h"

namespace {

// Fast, seeded draws so the figure measures the rules and not the generator's seeding.
class BenchRandom : public Random {
public:
    std::int16_t RandomInt(int low, int count) override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::int16_t>(low + static_cast<int>(state_ % static_cast<std::uint64_t>(count)));
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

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

void BM_SimulatedFight(benchmark::State& state) {
    BenchRandom random;
    SilentSound sound;
    GameContext ctx;
    ctx.random = &random;
    ctx.sound = &sound;
    FightListener quiet;
    ComputerOpponent computer;
    std::int64_t ticks = 0;
    int fight = 0;
    for (auto _ : state) {
        const int snacks = 3;
        FillFight(ctx.state, 1 + fight % 6, 1 + (fight / 6) % 6);
        ctx.state.Snacks = snacks;
        FightEngine engine(ctx, quiet, computer);
        engine.start();
        FightClock clock(engine);
        ticks += clock.runUntilDecided(24 * 3600 * 1000LL);
        benchmark::DoNotOptimize(engine.outcome());
        ++fight;
    }
    state.counters["fights/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ticks/fight"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulatedFight);

} // namespace

BENCHMARK_MAIN();
