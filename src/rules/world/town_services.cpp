/*
 * Runs the town's paid services: the snack shop, and the service screen that heals, slaughters or
 * trains a chicken as s.ChoosePurpose says. ActivateService sends a screen option to heal,
 * slaughter or train. Each of these checks its preconditions and the cash, asks yes/no through
 * Dialogs where needed, changes GameState and returns a ServiceResult that tells the screen
 * whether to close, what to say and which sound to play. ServiceOptionCaption prices its lines
 * with the same helpers the activations charge with, so a caption and its charge agree. Healing
 * works on ActiveChicken, with the option picking the treatment; the other services take the
 * option as the slot.
 */
#include "rules/world/town_services.h"

#include "platform/dialogs.h"
#include "rules/core/sound.h"
#include "rules/fight/fight_outcome.h"

#include <algorithm>

namespace {
const QString kNotAvailableSuffix = QStringLiteral(" (NA)");

bool validSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// Closes the screen with an optional message and no sound (-1).
ServiceResult closeWith(const QString& message = {}) {
    return {true, message, -1};
}

bool askYes(Dialogs& dialogs, const QString& text, const QString& title) {
    return dialogs.messageBox(text, MsgButtons::YesNo, MsgIcon::Question, title) == MsgResult::Yes;
}

const TrainingService& trainingFor(byte_t purpose) {
    return purpose == ServicePurpose::AttackTraining ? kAttackTraining : kDefenseTraining;
}

// Returns a reference, so train's ++level writes straight into ChickenAttack or ChickenArmor.
byte_t& trainedRating(GameState& s, byte_t purpose, int slot) {
    return purpose == ServicePurpose::AttackTraining ? s.ChickenAttack[slot] : s.ChickenArmor[slot];
}

// Example: attack rating 2 costs (2 + 0) x 15 = 30; armor 1 costs (1 + 1) x 20 = 40.
int trainingPrice(const TrainingService& t, int level) {
    return (level + t.priceStep) * t.priceFactor;
}

// Attack needs rank >= attack + 1; armor needs armor + 1 <= rank / 3 (exact division).
bool rankAllowsTraining(byte_t purpose, int level, int rank) {
    // Example: armor 0 needs rank 3 (3 x 1 <= 3); armor 1 needs rank 6; attack 4 needs rank 5.
    return purpose == ServicePurpose::AttackTraining ? rank >= level + 1 : 3 * (level + 1) <= rank;
}

ServiceResult slaughter(GameState& s, int slot, Dialogs& dialogs) {
    const int price = SlaughterPrice(s.ChickenRank[slot], s.ChickenType[slot]);
    // Cash never goes above what a save can hold, so the question names what will really be paid.
    const int paid = std::min(price, std::max(0, kMaxCash - s.Cash));
    QString text = QStringLiteral("Are you sure you want to slaughter ") + s.ChickenName[slot] +
                   QStringLiteral("?  I'll give you ") + QString::number(price) +
                   QStringLiteral(" cash for it.  You wont be able to get it back!");
    // If Cash is already at or above kMaxCash, paid is 0 and the note says so.
    if (paid < price) {
        text +=
            QStringLiteral("  You can only carry $%1, so you will get $%2 of it.").arg(kMaxCash).arg(paid);
    }
    if (askYes(dialogs, text, kSlaughterTitle)) {
        s.Cash = static_cast<int16>(s.Cash + paid);
        ClearChickenSlot(s, slot);
        PackChickenSlots(s);
    }
    // The screen closes and the slaughter sound plays whether the answer was yes or no.
    return {true, {}, Effect::Slaughter};
}

ServiceResult train(GameState& s, int slot, Dialogs& dialogs) {
    const byte_t purpose = s.ChoosePurpose;
    const TrainingService& t = trainingFor(purpose);
    byte_t& level = trainedRating(s, purpose, slot);
    // A maxed rating gives the default result: the screen stays open, with no sound and no
    // message.
    if (level >= t.lastLevel) {
        return {};
    }
    const int price = trainingPrice(t, level);
    // Cash is checked before rank, so a chicken short of both gets the money message.
    if (s.Cash < price) {
        return closeWith(kNotEnoughForThat);
    }
    if (!rankAllowsTraining(purpose, level, s.ChickenRank[slot])) {
        return closeWith(kNeedsLevelUp);
    }
    // Answering no closes without a message, and nothing is paid.
    if (!askYes(dialogs, kUpgradeQuestion, QString::fromLatin1(t.question))) {
        return closeWith();
    }
    s.Cash = static_cast<int16>(s.Cash - price);
    ++level;
    // Said, so the player knows the money bought something.
    return closeWith(QStringLiteral("%1's %2 is now %3.")
                         .arg(s.ChickenName[slot], purpose == ServicePurpose::AttackTraining
                                                       ? QStringLiteral("attack")
                                                       : QStringLiteral("defense"))
                         .arg(level));
}

ServiceResult heal(GameState& s, int option) {
    // Healing ignores the slot the option would name: the chicken was chosen earlier into
    // ActiveChicken, and option 0..2 picks the treatment.
    const int slot = s.ActiveChicken;
    if (!validSlot(slot)) {
        return closeWith();
    }
    // A chicken at full HP is refused before any price is charged.
    if (s.ChickenHP[slot] == s.ChickenMaxHP[slot]) {
        return closeWith(kNoHealingNeeded);
    }
    const int price = HealingPrice(option, s.ChickenRank[slot]);
    if (s.Cash < price) {
        return closeWith(kNotEnoughMoney);
    }
    s.Cash = static_cast<int16>(s.Cash - price);
    // Summed as int, so the 255 of a massage cannot wrap a byte before the cap. Example: HP 10 of
    // 18 with a bath gives 30, capped to 18, and the fully healed line.
    const int healed = s.ChickenHP[slot] + kHealingServices[option].amount;
    s.ChickenHP[slot] = static_cast<byte_t>(std::min<int>(healed, s.ChickenMaxHP[slot]));
    if (s.ChickenHP[slot] == s.ChickenMaxHP[slot]) {
        return closeWith(QStringLiteral("%1 is fully healed.").arg(s.ChickenName[slot]));
    }
    return closeWith(QStringLiteral("%1 has %2 of %3 HP now.")
                         .arg(s.ChickenName[slot])
                         .arg(s.ChickenHP[slot])
                         .arg(s.ChickenMaxHP[slot]));
}
} // namespace

int HealingPrice(int option, int rank) {
    // .at throws std::out_of_range for an option outside 0..2. Example: a shower at rank 5 costs
    // int(5 x 0.4) + 1 = 3; a massage costs int(14.5) = 14.
    const HealingService& h = kHealingServices.at(option);
    return static_cast<int>(rank * h.factor) + h.plus;
}

int AttackTrainingPrice(int attack) {
    return trainingPrice(kAttackTraining, attack);
}

int DefenseTrainingPrice(int armor) {
    return trainingPrice(kDefenseTraining, armor);
}

int SlaughterPrice(int rank, int type) {
    // Truncated before multiplying by type: rank 3, type 2 gives int(7.5) = 7, times 2 = 14.
    return static_cast<int>(rank * kSlaughterFactor) * type;
}

bool ServiceSlotUsable(const GameState& s, int slot) {
    // A slot with rank 0 counts as unusable even if it holds a chicken.
    return validSlot(slot) && s.slotOccupied(slot) && s.ChickenRank[slot] != 0;
}

QString ServiceTitle(const GameState& s) {
    // ChoosePurpose 1..4 maps to kServiceTitles 0..3; any other value gives an empty title.
    if (s.ChoosePurpose < 1 || s.ChoosePurpose > kServiceTitles.size()) {
        return {};
    }
    return QString::fromLatin1(kServiceTitles[s.ChoosePurpose - 1]);
}

QString ServiceOptionCaption(const GameState& s, int option) {
    if (!validSlot(option)) {
        return {};
    }
    const byte_t purpose = s.ChoosePurpose;
    if (purpose == ServicePurpose::Healing) {
        // Without a valid ActiveChicken the rank is 0, so each line shows only the plus, e.g. $1
        // for a shower.
        const int rank = validSlot(s.ActiveChicken) ? s.ChickenRank[s.ActiveChicken] : 0;
        return QString::fromLatin1(kHealingServices[option].caption) +
               QString::number(HealingPrice(option, rank));
    }
    if (purpose < ServicePurpose::Slaughter || purpose > ServicePurpose::DefenseTraining) {
        return {};
    }
    if (!ServiceSlotUsable(s, option)) {
        return kNotAvailable;
    }
    const QString& name = s.ChickenName[option];
    if (purpose == ServicePurpose::Slaughter) {
        return name + QStringLiteral(" - $") +
               QString::number(SlaughterPrice(s.ChickenRank[option], s.ChickenType[option]));
    }
    const TrainingService& t = trainingFor(purpose);
    const int level =
        purpose == ServicePurpose::AttackTraining ? s.ChickenAttack[option] : s.ChickenArmor[option];
    // Same limit as train, so a maxed line reads " (NA)" and activating it changes nothing.
    if (level >= t.lastLevel) {
        return name + kNotAvailableSuffix;
    }
    return name + QStringLiteral(" (") + QString::number(trainingPrice(t, level)) + QLatin1Char(')');
}

ServiceResult ActivateSnackShop(GameState& s, int option) {
    // In the shop, option 1 is OK and option 0 buys; any other option is ignored without closing.
    if (option == kShopOkOption) {
        return closeWith();
    }
    if (option != 0) {
        return {};
    }
    // The snack cap is checked before the cash, so a full bag is reported even when money is short
    // too.
    if (s.Snacks >= kMaxStorySnacks) {
        return closeWith(kNoMoreSnacks);
    }
    if (s.Cash < kSnackPrice) {
        return closeWith(kNotEnoughForThat);
    }
    s.Cash = static_cast<int16>(s.Cash - kSnackPrice);
    ++s.Snacks;
    return closeWith();
}

ServiceResult ActivateService(GameState& s, int option, Dialogs& dialogs) {
    // OK is handled before the slot check, so it always closes.
    if (option == kServiceOkOption) {
        return closeWith();
    }
    if (!validSlot(option)) {
        return {};
    }
    switch (s.ChoosePurpose) {
    case ServicePurpose::Healing:
        // Healing skips ServiceSlotUsable: the option here is a treatment, and heal checks
        // ActiveChicken itself.
        return heal(s, option);
    case ServicePurpose::Slaughter:
    case ServicePurpose::AttackTraining:
    case ServicePurpose::DefenseTraining:
        if (!ServiceSlotUsable(s, option)) {
            return {};
        }
        return s.ChoosePurpose == ServicePurpose::Slaughter ? slaughter(s, option, dialogs)
                                                            : train(s, option, dialogs);
    default:
        return {};
    }
}
