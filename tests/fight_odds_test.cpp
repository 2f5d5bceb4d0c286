/*
 * Tests the fight odds machinery. The first test sets up 10,000 random fights and plays each one
 * twice from the same seed: once tick by tick on FightClock and once through FightRun's jumps. It
 * requires the two results to match exactly, including random draws, spoken lines and reported
 * decisions. The other tests check that OddsCalculator gives the same tallies on one and two
 * threads and that OddsSimulator separates strong chickens from weak ones. They also check how
 * OddsEstimate's margin behaves at its extremes and that cancelling clears the tally.
 */
#include <gtest/gtest.h>

#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/fight/computer_opponent.h"
#include "rules/fight/fight_clock.h"
#include "rules/fight/fight_odds.h"
#include "rules/fight/fight_run.h"

#include <vector>

namespace {

// Ten minutes of simulated fight time, 600,000 ms. Both run modes stop there, so an undecided
// fight still ends, and both report the same end time.
constexpr std::int64_t kLimitMs = 10 * 60 * 1000;

// Counts draws, so the two ways of running a fight must also draw exactly alike.
class CountingRandom : public Random {
public:
    // Draws still come from SeededRandom, so the sequence is the seeded one. The count lets the
    // comparison catch a run that draws a different number of times even when the outcome agrees.
    explicit CountingRandom(std::uint64_t seed) : inner_(seed) {}
    std::int16_t RandomInt(int low, int count) override {
        ++draws;
        return inner_.RandomInt(low, count);
    }
    long draws = 0;

private:
    SeededRandom inner_;
};

// Keeps every line and every decision in the order they arrive, so a decision reported twice, or a
// line out of order, shows up as a difference.
struct LineRecorder : FightListener {
    void say(FightLine line) override { lines.push_back(line); }
    void fightDecided(FightOutcome outcome) override { decided.push_back(outcome); }
    std::vector<FightLine> lines;
    std::vector<FightOutcome> decided;
};

// The defaulted operator== compares every member, so ASSERT_EQ fails on any difference in outcome,
// HP, snacks, behaviors, tick count, end time, draw count, lines or decisions.
struct FightResult {
    FightOutcome outcome;
    int heroHP, oppHP, snacks, oppSnacks, heroBehavior, oppBehavior, ticks;
    std::int64_t endMs;
    long draws;
    std::vector<FightLine> lines;
    std::vector<FightOutcome> decided;
    bool operator==(const FightResult&) const = default;
};

// One fight from `setup`, the hero choosing as the computer does, either ticking timer by timer on the
// simulated clock the tests trust or through the jumping run.
FightResult Play(const GameState& setup, std::uint64_t seed, bool jumping) {
    // Each call builds its own random source from the seed, so both runs start from the same
    // sequence and their draw counts start at zero.
    CountingRandom random(seed);
    SilentSound sound;
    GameContext ctx;
    ctx.random = &random;
    ctx.sound = &sound;
    // The fight changes ctx.state, not the caller's setup, so the same setup can be played twice.
    ctx.state = setup;
    LineRecorder seen;
    ComputerOpponent computer;
    FightEngine engine(ctx, seen, computer);
    engine.start();
    int ticks = 0;
    std::int64_t end = 0;
    // FightRun returns how many ticks it played, which is compared with the loop's own count.
    if (jumping) {
        FightRun run(engine, true);
        ticks = run.runUntilDecided(kLimitMs);
        end = run.now();
    } else {
        FightClock clock(engine);
        // Each pass steps the clock, lets the computer choose for the hero, then syncs. The loop
        // stops on a decision, at the time limit, or when step() returns false.
        while (engine.outcome() == FightOutcome::None && clock.now() < kLimitMs && clock.step()) {
            ++ticks;
            ComputerHeroActs(engine);
            clock.sync();
        }
        end = clock.now();
    }
    // HP and snacks come from the state the fight changed; the behaviors come from the engine's
    // two fighters.
    const GameState& s = ctx.state;
    return {engine.outcome(),           s.HeroHP, s.OppHP, s.Snacks,     s.OppSnacks, engine.hero().behavior,
            engine.opponent().behavior, ticks,    end,     random.draws, seen.lines,  seen.decided};
}

// Nine trainer pictures, picked with Range(0, 8).
constexpr std::array<int, 9> kTrainerPics{Pic::Frank, Pic::Marlee, Pic::Jo,   Pic::Kan,   Pic::Ryu,
                                          Pic::Paula, Pic::Myst,   Pic::Nina, Pic::Custom};
// Eleven ranks, picked with Range(0, 10); 20 lies past the 1 to 10 run.
constexpr std::array<int, 11> kRanks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};

} // namespace

TEST(FightRun, JumpingPlaysEveryFightExactlyAsTicking) {
    // The fixed seed makes the 10,000 setups the same on every run, so the fight index in a
    // failure message reproduces that fight.
    SeededRandom pick(2026);
    GameState setup;
    int decided = 0;
    for (int i = 0; i < 10000; ++i) {
        const OddsChoice choice{kTrainerPics[pick.Range(0, 8)], pick.Range(1, 6), kRanks[pick.Range(0, 10)]};
        const int fight = pick.Range(0, kOddsFightCount - 1);
        SetUpOddsFight(setup, pick, choice, fight);
        // Every game type, AutoAttack now and then, low snacks and wounded heroes (Regen can start).
        if (fight == kOddsArcadeFight) {
            // Only the arcade fight has its game type varied, across the whole span from
            // Deathmatch to Behavior.
            setup.GameType = static_cast<byte_t>(pick.Range(GameTypeId::Deathmatch, GameTypeId::Behavior));
        }
        // Roughly one fight in eight has AutoAttack on.
        setup.AutoAttack = pick.Range(1, 8) == 1 ? kTrue : kFalse;
        setup.Snacks = static_cast<byte_t>(pick.Range(0, 3));
        // The hero starts between 1 HP and full, never at 0.
        setup.ChickenHP[0] = static_cast<byte_t>(pick.Range(1, setup.ChickenMaxHP[0]));
        // The fight seed is drawn after setup, so every fight gets a different one.
        const std::uint64_t seed = pick.next();
        const FightResult ticking = Play(setup, seed, false);
        const FightResult jumping = Play(setup, seed, true);
        ASSERT_EQ(jumping, ticking) << "fight " << i << " kind " << fight << " type " << choice.type
                                    << " rank " << choice.rank;
        decided += ticking.outcome != FightOutcome::None ? 1 : 0;
    }
    // The comparison means something only if fights are fought out.
    EXPECT_GT(decided, 9000);
}

TEST(FightOdds, TheSameSeedGivesTheSameOddsOnOneAndTwoThreads) {
    // Both calculators get the same choice and seed 77, so only the thread count differs.
    const OddsChoice choice{Pic::Kan, ChickenTypeId::Dark, 6};
    OddsCalculator one(1);
    OddsCalculator two(2);
    one.start(choice, 77);
    two.start(choice, 77);
    one.wait();
    two.wait();
    const OddsCalculator::Tally a = one.tally();
    const OddsCalculator::Tally b = two.tally();
    for (int fight = 0; fight < kOddsFightCount; ++fight) {
        SCOPED_TRACE(fight);
        EXPECT_TRUE(a[fight].settled);
        // Every fight must have stopped because its margin reached the target, not for some other
        // reason.
        EXPECT_LE(a[fight].margin(), OddsCalculator::kTargetMargin);
        EXPECT_EQ(a[fight].wins, b[fight].wins);
        EXPECT_EQ(a[fight].fights, b[fight].fights);
    }
    // An even fight needs thousands of fights to reach the margin; a sure one stops at the least.
    EXPECT_EQ(a[0].fights, OddsCalculator::kMinFights);
    EXPECT_GT(a[kOddsArcadeFight].fights, 4 * OddsCalculator::kMinFights);
}

TEST(FightOdds, StrongAndWeakChickensAtBothEndsOfTheLadder) {
    OddsSimulator simulator;
    for (int type = ChickenTypeId::Earth; type <= ChickenTypeId::Demon; ++type) {
        SCOPED_TRACE(type);
        // A rank-10 chicken must win more than 1,980 of 2,000 fights; a rank-1 chicken must win
        // fewer than 20.
        const int strongWins = simulator.play({Pic::Frank, type, 10}, 0, 11, 2000);
        const int weakWins = simulator.play({Pic::Frank, type, 1}, 7, 12, 2000);
        EXPECT_GT(strongWins, 0.99 * 2000);
        EXPECT_LT(weakWins, 0.01 * 2000);
    }
}

TEST(FightOdds, TheMarginIsHonestAtTheEnds) {
    // With no fights there is nothing to estimate, so the margin is the whole range, 1.0.
    EXPECT_EQ((OddsEstimate{}).margin(), 1.0);
    // All won: still a margin, narrowing as fights add up.
    const OddsEstimate few{50, 50};
    const OddsEstimate many{5000, 5000};
    // With every fight won, p(1 - p) is zero, so the test requires a margin that stays positive
    // yet shrinks: above 0.03 at 50 fights and below 0.001 at 5,000.
    EXPECT_GT(few.margin(), 0.03);
    EXPECT_LT(many.margin(), 0.001);
    EXPECT_GT(many.margin(), 0.0);
    // Half won over 10,000 fights: about 1.96 x 0.5 / 100.
    EXPECT_NEAR((OddsEstimate{5000, 10000}).margin(), 0.0098, 0.0001);
}

TEST(FightOdds, CancellingForgetsTheChoice) {
    OddsCalculator calculator(2);
    calculator.start({Pic::Nina, ChickenTypeId::Aqua, 4}, 5);
    // Cancelling straight after start must leave the calculator finished, with zero fights in
    // every estimate.
    calculator.cancel();
    EXPECT_TRUE(calculator.finished());
    for (const OddsEstimate& estimate : calculator.tally()) {
        EXPECT_EQ(estimate.fights, 0);
    }
}
