#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/fight/computer_opponent.h"
#include "rules/fight/fight_engine.h"

// The fights a chicken's odds are worked out for: the eight story tournaments by Stage, then one arcade
// fight against a chicken of the same rank.
constexpr int kOddsArcadeFight = 8;
constexpr int kOddsFightCount = 9;
// Snacks the chicken brings to every simulated fight (the arcade opponent gets as many).
constexpr int kOddsSnacks = 3;

// The calculator's choice: a trainer picture, a type 1..6 and a rank.
struct OddsChoice {
    int trainerPic = 0;
    int type = 1;
    int rank = 1;
    bool operator==(const OddsChoice&) const = default;
};

// The seed the calculator uses for a choice: the same choice always shows the same odds.
std::uint64_t OddsSeedFor(const OddsChoice& choice);

// The tally of one fight kind.
struct OddsEstimate {
    int wins = 0;
    int fights = 0;
    // The margin reached the target; the tally no longer changes.
    bool settled = false;
    double chance() const { return fights > 0 ? static_cast<double>(wins) / fights : 0.0; }
    // Half the width of the 95 % (Wilson) interval, which stays honest at 0 % and 100 %.
    double margin() const;
};

// Sets up one simulated fight in `s`: the hero in slot 0 as the choice makes it (story: the calculator's
// stats; arcade: the arcade's build; attack rank and armor rank / 3 in both) and the opponent drawn by the
// fight set-up's own rules for that tournament, or a random trainer and type of the same rank for arcade.
void SetUpOddsFight(GameState& s, Random& random, const OddsChoice& choice, int fight);

// Plays simulated fights on one thread, both sides fighting as the computer does; reused batch after batch,
// so a fight allocates nothing.
class OddsSimulator {
public:
    OddsSimulator();
    // Plays `count` fights of kind `fight` with draws from `seed` and returns the wins.
    int play(const OddsChoice& choice, int fight, std::uint64_t seed, int count);

private:
    SeededRandom random_{0};
    SilentSound sound_;
    GameContext ctx_;
    FightListener quiet_;
    ComputerOpponent computer_;
    FightEngine engine_;
};

// Works out the odds of a choice on a pool of threads, batch by batch. Batches are numbered per fight kind
// and seeded from (seed, kind, number); a kind's tally is the sum of its first batches in order, up to the
// first where the margin reaches the target. The result for a seed is the same on any number of threads.
class OddsCalculator {
public:
    using Tally = std::array<OddsEstimate, kOddsFightCount>;
    static constexpr int kBatchFights = 250;
    static constexpr int kMaxBatches = 80;
    static constexpr int kMinFights = 1000;
    static constexpr double kTargetMargin = 0.01;

    // `threads` 0: one per core.
    explicit OddsCalculator(int threads = 0);
    ~OddsCalculator();
    OddsCalculator(const OddsCalculator&) = delete;
    OddsCalculator& operator=(const OddsCalculator&) = delete;

    // Drops any computation under way and starts on `choice`.
    void start(const OddsChoice& choice, std::uint64_t seed);
    // Stops the work and keeps the tally so far (the time limit); finished() from then on.
    void stop();
    // Stops the work and forgets the choice (the list changed, the window closes).
    void cancel();
    // Blocks until the work is done (tests).
    void wait();

    Tally tally() const;
    bool finished() const { return running_.load() == 0; }
    int threads() const { return threadCount_; }

private:
    void work(std::stop_token stop);
    void record(int fight, int batch, int wins);

    int threadCount_;
    OddsChoice choice_;
    std::uint64_t seed_ = 0;
    std::vector<std::jthread> workers_;
    std::atomic<int> nextJob_{0};
    std::atomic<int> running_{0};
    std::array<std::atomic<bool>, kOddsFightCount> settled_{};
    mutable std::mutex mutex_;
    Tally tally_{};
    std::array<std::array<int, kMaxBatches>, kOddsFightCount> batchWins_{};
    std::array<std::array<bool, kMaxBatches>, kOddsFightCount> batchDone_{};
    std::array<int, kOddsFightCount> counted_{}; // batches summed into the tally, in order
};
