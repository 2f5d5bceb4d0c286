/*
 * Estimates a chosen chicken's win chance in each of the nine fight kinds by playing seeded
 * simulated fights. Worker threads draw job numbers from one shared atomic counter; each job is
 * one batch of one kind, played by that thread's own OddsSimulator, which rebuilds the game state
 * with SetUpOddsFight before every fight. Batch results pass through record under the mutex, which
 * adds batches to a kind's tally strictly in batch order until the Wilson margin reaches the
 * target. Because of that order, the tally depends only on the seed and never on thread timing.
 * start must come before any work, and cancel clears everything a previous run left.
 */
#include "rules/fight/fight_odds.h"

#include "rules/core/stats.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_run.h"
#include "rules/fight/fight_setup.h"

#include <algorithm>
#include <cmath>

namespace {
// A fight the computer cannot decide (neither side can land a blow) counts as not won after this long.
constexpr std::int64_t kSimulatedFightLimitMs = 10 * 60 * 1000;

// Puts the kind in the high bits and the batch in the low bits, then takes the first draw of a
// generator seeded with that mix, so each (seed, kind, batch) gets its own stream whichever thread
// plays it.
std::uint64_t BatchSeed(std::uint64_t seed, int fight, int batch) {
    SeededRandom mix(seed ^ (static_cast<std::uint64_t>(fight) << 40) ^ static_cast<std::uint64_t>(batch));
    return mix.next();
}
} // namespace

// The picture goes from bit 32, the type from bit 16 and the rank from bit 0, so their fields do
// not overlap for small values.
std::uint64_t OddsSeedFor(const OddsChoice& choice) {
    SeededRandom mix((static_cast<std::uint64_t>(choice.trainerPic) << 32) ^
                     (static_cast<std::uint64_t>(choice.type) << 16) ^
                     static_cast<std::uint64_t>(choice.rank));
    return mix.next();
}

double OddsEstimate::margin() const {
    // With no fights yet, 1.0 is returned, so an empty tally never passes the target.
    if (fights <= 0) {
        return 1.0;
    }
    constexpr double z = 1.96;
    const double n = fights;
    const double p = chance();
    // Example: 500 wins in 1000 fights give p 0.5 and 1.96 x sqrt(0.00025 + 0.00000096) / 1.00384,
    // about 0.031, still above the 0.01 target.
    return z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
}

void SetUpOddsFight(GameState& s, Random& random, const OddsChoice& choice, int fight) {
    // The same GameState serves fight after fight, so every field a previous fight changed is
    // reset here.
    s.ActiveChicken = 0;
    s.TrainerPic = static_cast<byte_t>(choice.trainerPic);
    s.Snacks = kOddsSnacks;
    s.AutoAttack = kFalse;
    s.OppBlockActive = kFalse;
    // Kinds 0..7 are story tournaments by Stage; kind 8 is the arcade fight.
    if (fight < kOddsArcadeFight) {
        s.FightMode = FightModeId::Story;
        s.Stage = static_cast<byte_t>(fight);
        // The least story progress at which the tournament opens.
        s.GameLevel = static_cast<byte_t>(fight);
        // The calculator's own stats, with the arcade's attack and armor.
        PutChickenInSlot0(
            s, {StatsFor(choice.trainerPic, choice.type, choice.rank), choice.rank / 3, choice.rank},
            choice.type, choice.rank);
        DrawOpponent(s, random);
        return;
    }
    s.FightMode = FightModeId::Arcade;
    s.GameType = GameTypeId::Deathmatch;
    PutChickenInSlot0(s, RankedChickenFor(choice.trainerPic, choice.type, choice.rank), choice.type,
                      choice.rank);
    // Stage, trainer and type are drawn in this order from the shared generator; reordering them
    // changes every later fight of the batch.
    s.Stage = static_cast<byte_t>(random.Range(0, kStageCount - 1));
    s.OppTrainerPic = kTrainerChoices.at(random.Range(0, static_cast<int>(kTrainerChoices.size()) - 1)).pic;
    s.OppType = static_cast<byte_t>(random.Range(ChickenTypeId::Earth, ChickenTypeId::Demon));
    const RankedChicken opponent = RankedChickenFor(s.OppTrainerPic, s.OppType, choice.rank);
    s.OppMaxHP = static_cast<int16>(opponent.stats.health);
    s.OppPower = static_cast<byte_t>(opponent.stats.power);
    s.OppDefense = static_cast<byte_t>(opponent.stats.defense);
    s.OppSpeed = static_cast<byte_t>(opponent.stats.speed);
    s.OppAttack = static_cast<byte_t>(opponent.attack);
    s.OppArmor = static_cast<byte_t>(opponent.armor);
    s.OppSnacks = kOddsSnacks;
}

// The engine binds to ctx_, quiet_ and computer_, which are declared before engine_ and so already
// exist when it is built.
OddsSimulator::OddsSimulator() : engine_(ctx_, quiet_, computer_) {
    ctx_.random = &random_;
    ctx_.sound = &sound_;
}

int OddsSimulator::play(const OddsChoice& choice, int fight, std::uint64_t seed, int count) {
    // Reseeding makes a batch's wins depend only on its seed, not on batches this simulator played
    // before.
    random_ = SeededRandom(seed);
    int wins = 0;
    for (int i = 0; i < count; ++i) {
        SetUpOddsFight(ctx_.state, random_, choice, fight);
        engine_.start();
        FightRun run(engine_, true);
        // A fight in which neither side can land a blow ends at the ten-minute simulated limit,
        // and any outcome but Won counts as not won.
        run.runUntilDecided(kSimulatedFightLimitMs);
        wins += engine_.outcome() == FightOutcome::Won ? 1 : 0;
    }
    return wins;
}

OddsCalculator::OddsCalculator(int threads)
    : threadCount_(threads > 0 ? threads
                               : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

OddsCalculator::~OddsCalculator() {
    cancel();
}

void OddsCalculator::start(const OddsChoice& choice, std::uint64_t seed) {
    // Joins any earlier workers and clears their tally first. running_ is set before the threads
    // exist, so finished() is false at once.
    cancel();
    choice_ = choice;
    seed_ = seed;
    nextJob_ = 0;
    running_ = threadCount_;
    for (int i = 0; i < threadCount_; ++i) {
        workers_.emplace_back([this](std::stop_token stop) { work(stop); });
    }
}

void OddsCalculator::stop() {
    for (std::jthread& worker : workers_) {
        // All stops are requested before any join, so the workers wind down together. A worker
        // sees the request only between jobs, so its current batch still finishes and is recorded.
        worker.request_stop();
    }
    workers_.clear(); // joins
}

void OddsCalculator::cancel() {
    // Stopping first keeps workers from recording while the tally is cleared. Stale batchWins_
    // values stay in place, but batchDone_ false keeps them from being summed.
    stop();
    const std::lock_guard lock(mutex_);
    tally_ = {};
    for (auto& row : batchDone_) {
        row.fill(false);
    }
    counted_.fill(0);
    for (auto& settled : settled_) {
        settled = false;
    }
}

void OddsCalculator::wait() {
    for (std::jthread& worker : workers_) {
        worker.join();
    }
    workers_.clear();
}

OddsCalculator::Tally OddsCalculator::tally() const {
    const std::lock_guard lock(mutex_);
    return tally_;
}

void OddsCalculator::work(std::stop_token stop) {
    OddsSimulator simulator;
    constexpr int kJobs = kMaxBatches * kOddsFightCount;
    while (!stop.stop_requested()) {
        // Each job number goes to exactly one thread.
        const int job = nextJob_.fetch_add(1);
        if (job >= kJobs) {
            break;
        }
        // Kinds take turns, so every row fills from the start.
        const int fight = job % kOddsFightCount;
        // Example: job 20 is kind 20 % 9 = 2, batch 20 / 9 = 2.
        const int batch = job / kOddsFightCount;
        if (settled_[fight].load()) {
            continue;
        }
        const int wins = simulator.play(choice_, fight, BatchSeed(seed_, fight, batch), kBatchFights);
        record(fight, batch, wins);
    }
    // running_ reaches 0 only after every worker has left its loop.
    running_.fetch_sub(1);
}

void OddsCalculator::record(int fight, int batch, int wins) {
    const std::lock_guard lock(mutex_);
    batchWins_[fight][batch] = wins;
    batchDone_[fight][batch] = true;
    OddsEstimate& estimate = tally_[fight];
    int& counted = counted_[fight];
    // Batches can arrive out of order. If batch 1 arrives before batch 0, it waits in batchWins_
    // until batch 0 comes, and then both are summed.
    while (!estimate.settled && counted < kMaxBatches && batchDone_[fight][counted]) {
        estimate.wins += batchWins_[fight][counted];
        estimate.fights += kBatchFights;
        ++counted;
        // kMinFights is four batches of 250. Without a margin match, a kind settles after all 80
        // batches, that is 20000 fights.
        if ((estimate.fights >= kMinFights && estimate.margin() <= kTargetMargin) || counted == kMaxBatches) {
            estimate.settled = true;
            settled_[fight] = true;
        }
    }
}
