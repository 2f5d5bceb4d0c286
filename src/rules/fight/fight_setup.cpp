/*
 * Fills GameState's opponent block for the coming fight and builds the player's chicken for arcade
 * and networked games. DrawOpponent always draws a random trainer first, then the opponent's
 * stats: from a difficulty row (which custom numbers may replace) in arcade, or from the Stage's
 * row in story. On the town and final stages the story path replaces that trainer with the
 * champion. Names come from one shared string table built on first use, so repeated drawing reuses
 * strings instead of making new ones. Every stat is stored narrowed to byte_t.
 */
#include "rules/fight/fight_setup.h"

#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/core/stats.h"

#include <algorithm>

namespace {
// Both ends can come up; a fixed stat such as the final's {50, 50} always gives 50.
byte_t draw(Random& random, const StatRange& range) {
    return static_cast<byte_t>(random.Range(range.low, range.high));
}

// Every name the set-up gives an opponent's trainer, made once as shared strings: simulated fights draw
// opponents by the million and must not allocate a name each time. The random trainers come first, in
// their table's order, then the champions.
constexpr std::size_t kSharedNameCount = kRandomOpponentTrainers.size() + kTownChampions.size() + 1;
const std::array<QString, kSharedNameCount>& SharedNames() {
    // A function-local static, so it is built on the first call and shared after that. Indexes
    // 0..18 hold the random trainers, the next seven hold the town champions, and the last holds
    // the final champion.
    static const std::array<QString, kSharedNameCount> names = [] {
        std::array<QString, kSharedNameCount> all;
        std::size_t i = 0;
        for (const OpponentTrainer& trainer : kRandomOpponentTrainers) {
            all[i++] = QString::fromLatin1(trainer.name);
        }
        for (const TownChampion& champion : kTownChampions) {
            all[i++] = QString::fromLatin1(champion.name);
        }
        all[i] = QString::fromLatin1(kFinalChampion.name);
        return all;
    }();
    return names;
}

void drawOpponentTrainer(GameState& s, Random& random) {
    // rand(1..19) minus one gives 0..18. The same index reads the name and the picture, so both
    // always belong to the same trainer.
    const std::size_t index = static_cast<std::size_t>(random.Range(1, 19) - 1);
    s.OppTrainerName = SharedNames().at(index);
    s.OppTrainerPic = kRandomOpponentTrainers.at(index).pic;
}

void setOpponentTrainer(GameState& s, const TownChampion& champion) {
    const auto& names = SharedNames();
    const auto first = names.begin() + static_cast<std::ptrdiff_t>(kRandomOpponentTrainers.size());
    // The search skips the random trainers, so only champion entries can match. Repeated champion
    // names (Jo, Frank, Paula) hold the same text, so the first match serves them all. A name not
    // found falls back to a new string.
    const auto found = std::find(first, names.end(), QLatin1String(champion.name));
    s.OppTrainerName = found != names.end() ? *found : QString::fromLatin1(champion.name);
    s.OppTrainerPic = champion.pic;
    s.OppType = champion.type;
}

// Story and arcade rows both give ranges for the four stats, drawn in this order, and fixed ratings.
template <typename OpponentRow> void drawOpponentStats(GameState& s, Random& random, const OpponentRow& row) {
    s.OppMaxHP = draw(random, row.maxHP);
    s.OppPower = draw(random, row.power);
    s.OppDefense = draw(random, row.defense);
    s.OppSpeed = draw(random, row.speed);
    s.OppArmor = static_cast<byte_t>(row.armor);
    s.OppAttack = static_cast<byte_t>(row.attack);
}

void generateArcadeOpponent(GameState& s, Random& random, const ArcadeOpponentChoice& choice) {
    // This draw comes before the stats, so the custom branch below may overwrite it with a second
    // draw.
    s.OppType = static_cast<byte_t>(random.Range(1, 6));
    const ArcadeDifficulty& row =
        kArcadeDifficulties.at(std::clamp(choice.difficulty, 0, int(kArcadeDifficulties.size()) - 1));
    drawOpponentStats(s, random, row);
    // The stats are drawn even for a custom opponent, so the random sequence advances the same way
    // whether or not custom numbers replace them.
    if (choice.custom) {
        s.OppMaxHP = static_cast<byte_t>(choice.maxHP);
        s.OppPower = static_cast<byte_t>(choice.power);
        s.OppDefense = static_cast<byte_t>(choice.defense);
        s.OppSpeed = static_cast<byte_t>(choice.speed);
        s.OppAttack = static_cast<byte_t>(choice.attack);
        s.OppArmor = static_cast<byte_t>(choice.armor);
        // typeChoice 0..5 gives type 1..6.
        s.OppType = choice.typeChoice == kRandomTypeChoice ? static_cast<byte_t>(random.Range(1, 6))
                                                           : static_cast<byte_t>(choice.typeChoice + 1);
    }
}

void generateStoryOpponent(GameState& s, Random& random) {
    // Only the types unlocked so far; after the town title GameLevel passes the six types.
    const int unlockedTypes = std::clamp<int>(s.GameLevel, 1, static_cast<int>(kChickenTypes.size()));
    s.OppType = static_cast<byte_t>(random.Range(1, unlockedTypes));
    // Any stage past the final uses the final's row.
    const StoryOpponent& row = kStoryOpponents.at(std::min<int>(s.Stage, kFinalStage));
    drawOpponentStats(s, random, row);
    s.OppSnacks = static_cast<byte_t>(row.snacks);
    if (s.Stage == kTownStage) {
        // A trainer without a town champion keeps the random trainer drawn earlier.
        if (const auto champion = TownChampionFor(s.TrainerPic)) {
            setOpponentTrainer(s, *champion);
        }
    } else if (s.Stage == kFinalStage) {
        setOpponentTrainer(s, kFinalChampion);
    }
    // This is set on every story draw, so an earlier arcade game type never carries into story.
    s.GameType = kStoryGameType;
}
} // namespace

std::optional<TownChampion> TownChampionFor(int playerPic) {
    for (const TownChampion& champion : kTownChampions) {
        if (champion.playerPic == playerPic) {
            return champion;
        }
    }
    return std::nullopt;
}

void GenerateOpponent(GameContext& ctx, const ArcadeOpponentChoice& arcade) {
    // The track is the stage offset from Music::FirstStage, and it plays before the opponent is
    // drawn.
    PlayTrack(ctx, ctx.state.Stage + Music::FirstStage);
    DrawOpponent(ctx.state, *ctx.random, arcade);
}

void DrawOpponent(GameState& s, Random& random, const ArcadeOpponentChoice& arcade) {
    drawOpponentTrainer(s, random);
    if (!s.storyMode()) {
        generateArcadeOpponent(s, random, arcade);
    } else {
        generateStoryOpponent(s, random);
    }
}

RankedChicken RankedChickenFor(int trainerPic, int type, int rank) {
    // The Aqua rates apply only to the stats; the type passed on is still Sky.
    const int ratesType = type == ChickenTypeId::Sky ? ChickenTypeId::Aqua : type;
    // Example: rank 7 gives armor 2 (integer division) and attack 7.
    return {StatsFor(trainerPic, ratesType, rank), rank / 3, rank};
}

void BuildRankedChicken(GameState& s, int trainerPic, int type, int rank) {
    PutChickenInSlot0(s, RankedChickenFor(trainerPic, type, rank), type, rank);
}

void PutChickenInSlot0(GameState& s, const RankedChicken& chicken, int type, int rank) {
    s.ChickenType[0] = static_cast<byte_t>(type);
    s.ChickenRank[0] = static_cast<byte_t>(rank);
    s.ChickenMaxHP[0] = static_cast<byte_t>(chicken.stats.health);
    s.ChickenPower[0] = static_cast<byte_t>(chicken.stats.power);
    s.ChickenDefense[0] = static_cast<byte_t>(chicken.stats.defense);
    s.ChickenSpeed[0] = static_cast<byte_t>(chicken.stats.speed);
    s.ChickenArmor[0] = static_cast<byte_t>(chicken.armor);
    s.ChickenAttack[0] = static_cast<byte_t>(chicken.attack);
    // The chicken starts at its new maximum health.
    s.ChickenHP[0] = s.ChickenMaxHP[0];
}

void SetTrainerChoice(GameState& s, int index) {
    const TrainerInfo& trainer = kTrainerChoices.at(index);
    s.TrainerPic = trainer.pic;
    s.TrainerName = QString::fromLatin1(trainer.name);
}

int RankFromListIndex(int index) {
    // Example: index 4 gives rank 5, and index 10 gives 20.
    return index == 10 ? 20 : index + 1;
}

void BuildMultiplayerChicken(GameState& s, Random& random, const MultiplayerChoice& choice) {
    ResetGame(s);
    const int rank = RankFromListIndex(choice.rankIndex);
    // Random picks list index 0..7 from rand(1..8).
    SetTrainerChoice(s, choice.trainerIndex == kRandomTrainerChoice ? random.Range(1, 8) - 1
                                                                    : choice.trainerIndex);
    // Only the host passes a stage index; without one, Stage keeps whatever ResetGame left.
    if (choice.stageIndex) {
        // Random draws 0..11.
        s.Stage = static_cast<byte_t>(*choice.stageIndex == kRandomStageChoice ? random.Range(0, 11)
                                                                               : *choice.stageIndex);
    }
    const int type = choice.typeIndex == kRandomTypeChoice ? random.Range(1, 6) : choice.typeIndex + 1;
    s.GameType = static_cast<byte_t>(choice.gameTypeIndex + 1);
    s.Snacks = static_cast<byte_t>(choice.snackIndex);
    BuildRankedChicken(s, s.TrainerPic, type, rank);
    s.ActiveChicken = 0;
}
