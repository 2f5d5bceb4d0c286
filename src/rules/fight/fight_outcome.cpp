/*
 * Applies a finished fight to the game state: the win's cash and experience from the stage reward
 * table, a possible rank gain, story progress and the follow-up music and screens. WinFight runs
 * SettleWin, which uses WinPayout for the experience, credits the cash, words the result through
 * WinningsLine and may call gainRank once. LoseFight changes nothing in the state and only says
 * what follows.
 */
#include "rules/fight/fight_outcome.h"

#include "rules/core/sound.h"
#include "rules/core/stats.h"
#include "rules/core/tables.h"

#include <algorithm>
#include <limits>

namespace {
byte_t clampByte(int value) {
    // Pins values before narrowing, so 250 + 10 gives 255 rather than wrapping to 4.
    return static_cast<byte_t>(std::clamp(value, 0, 255));
}

// One rank, by the type's rates and the trainer's modifier; Myst's modifier only applies when an arcade
// chicken is built, never at a rank-up.
void gainRank(GameState& s, int slot) {
    const int type = s.ChickenType[slot];
    ChickenStats gains = TypeRates(type);
    if (s.TrainerPic != Pic::Myst) {
        ApplyTrainerModifier(gains, s.TrainerPic, 1);
    }
    // The threshold is looked up with the rank before the increment below.
    s.ChickenExpNext[slot] = NextExpThreshold(type, s.ChickenRank[slot]);
    s.ChickenRank[slot] = static_cast<byte_t>(s.ChickenRank[slot] + 1);
    s.ChickenMaxHP[slot] = clampByte(s.ChickenMaxHP[slot] + gains.health);
    s.ChickenPower[slot] = clampByte(s.ChickenPower[slot] + gains.power);
    s.ChickenDefense[slot] = clampByte(s.ChickenDefense[slot] + gains.defense);
    s.ChickenSpeed[slot] = clampByte(s.ChickenSpeed[slot] + gains.speed);
}

} // namespace

int16 NextExpThreshold(int type, int rankBefore) {
    // Type and rank are 1-based. The at() calls throw std::out_of_range for values outside the
    // tables.
    return kExpThresholds.at(kExpThresholdRow.at(type - 1)).at(rankBefore - 1);
}

Payout WinPayout(const GameState& s, int stage, int slot) {
    const StageReward& reward = kStageRewards.at(std::clamp<int>(stage, 0, kStageRewards.size() - 1));
    const int rank = s.ChickenRank.at(slot);
    Payout pay;
    // Experience stops at the stage's own rank limit (when nonzero) or at kMaxStoryRank.
    const bool capped = (reward.expBelowRank != 0 && rank >= reward.expBelowRank) || rank >= kMaxStoryRank;
    pay.experience = capped ? 0 : reward.experience;
    // Pays only the room left under kMaxCash, never less than 0. If the cash is 20 below the cap
    // and the reward is 50, 20 is paid.
    pay.cash = std::clamp(kMaxCash - s.Cash, 0, reward.cash);
    return pay;
}

QString WinningsLine(int cash, int experience) {
    if (cash > 0 && experience > 0) {
        return QStringLiteral("We won $%1 and %2 experience.").arg(cash).arg(experience);
    }
    if (cash > 0) {
        // Said outright, so a capped chicken's player is not left wondering.
        return QStringLiteral("We won $%1 and no experience.").arg(cash);
    }
    if (experience > 0) {
        return QStringLiteral("We won %1 experience.").arg(experience);
    }
    // An empty line, which SettleWin skips, when nothing was won.
    return {};
}

std::vector<QString> SettleWin(GameState& s) {
    std::vector<QString> lines;
    const int slot = FightingSlot(s);
    const bool story = s.storyMode();
    const StageReward& reward = kStageRewards.at(std::min<int>(s.Stage, kStageRewards.size() - 1));
    // The rank is read before any change, so the payout and rankable use the rank the chicken
    // fought at.
    const int rank = s.ChickenRank[slot];
    const int experience = WinPayout(s, s.Stage, slot).experience;
    if (story && s.Stage == kTownStage) {
        s.GameLevel = 7;
        lines.push_back(kTownChampionLine);
    } else if (story && s.Stage == kFinalStage) {
        s.GameLevel = kEndingGameLevel;
    }
    const int expBefore = s.ChickenExp[slot];
    if (rank < kMaxStoryRank) {
        // The sum is capped at the int16 maximum so the stored experience cannot wrap negative.
        s.ChickenExp[slot] = static_cast<int16>(
            std::min<int>(s.ChickenExp[slot] + experience, std::numeric_limits<int16>::max()));
    }
    const int cashBefore = s.Cash;
    s.Cash = static_cast<int16>(std::min(s.Cash + reward.cash, kMaxCash));
    if (story) {
        // Uses the amounts actually added, so capped cash or experience is reported as it was
        // credited. Inserting at the front puts this line before the town champion line.
        const QString won = WinningsLine(s.Cash - cashBefore, s.ChickenExp[slot] - expBefore);
        if (!won.isEmpty()) {
            lines.insert(lines.begin(), won);
        }
    }

    const int type = s.ChickenType[slot];
    const bool rankable = rank >= 1 && rank < kMaxStoryRank && type >= 1 && type <= int(kChickenTypes.size());
    // At most one rank per win, even if the experience passes several thresholds. rankable keeps
    // the table lookups in range.
    if (rankable && s.ChickenExp[slot] >= s.ChickenExpNext[slot]) {
        gainRank(s, slot);
        lines.push_back(s.ChickenName[slot] + kNewLevelSuffix);
    }
    // The HP left at the end of the fight carries over into the slot.
    s.ChickenHP[slot] = clampByte(s.HeroHP);
    return lines;
}

AfterFight WinFight(GameState& s) {
    AfterFight after;
    // Read before SettleWin, so the ending comes only from the win that raises the level.
    const int levelBefore = s.GameLevel;
    std::vector<QString> lines = SettleWin(s);
    // The lines belong in the map's dialogue box; an arcade game has no map to show them in.
    if (s.storyMode()) {
        after.storyLines = std::move(lines);
    }
    after.music = s.storyMode() ? Music::StoryWin : Music::Menu;
    // Only the win that takes the title ends the story; a rematch of a won final goes back to the map.
    after.ending = s.storyMode() && levelBefore < kEndingGameLevel && s.GameLevel == kEndingGameLevel;
    if (after.ending) {
        s.SceneLevel = kEndingGameLevel;
    }
    return after;
}

AfterFight LoseFight(const GameState& s) {
    AfterFight after;
    after.music = Music::Menu;
    after.closeMap = true;
    after.toTitle = s.storyMode();
    return after;
}
