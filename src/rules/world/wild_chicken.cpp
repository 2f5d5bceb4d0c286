/*
 * Runs the wild chicken of a wild area from spawn to party. The spawn timer's SpawnTick places a
 * chicken and may start the walk timer, ChickenStep moves it, and CatchCheck after each hero step
 * stops the walk when the hero stands on it; then KeepChicken names it and fills the lowest free
 * slot, or ReleaseChicken lets it go. WildChickenTimers is the shared state: the spawn timer runs
 * while no chicken is out and the walk timer while one is, and SpawnTick and CatchCheck each
 * switch one off and the other on.
 */
#include "rules/world/wild_chicken.h"

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/random.h"
#include "rules/core/saved_games.h"
#include "rules/core/stats.h"
#include "rules/core/tables.h"

std::optional<WildArea> WildAreaFor(int areaId) {
    for (const WildArea& a : kWildAreas) {
        if (a.area == areaId) {
            return a;
        }
    }
    return std::nullopt;
}

void SpawnTick(GameState& s, Random& random, WildChickenTimers& timers) {
    const auto area = WildAreaFor(s.AreaId);
    if (!area) {
        timers.chicken.running = false;
        return;
    }
    // The place is drawn on every tick, even one where no chicken comes out.
    s.WildChickenX = static_cast<byte_t>(random.Range(1, kMapWidth));
    s.WildChickenY = static_cast<byte_t>(random.Range(1, kMapHeight));
    // Example: in the Desert (threshold 30) draws of 30..100 bring a chicken out, walking every
    // 800 ms, and the spawn timer stops.
    if (random.Range(1, 100) >= area->spawnThreshold) {
        timers.chicken.interval = area->stepMs;
        timers.chicken.running = true;
        timers.spawn.running = false;
    }
    s.WildChickenType = s.AreaId;
}

void ChickenStep(GameState& s, Random& random, WildChickenTimers& timers) {
    if (!WildAreaFor(s.AreaId)) {
        timers.chicken.running = false;
    }
    // A corrupt position is pulled back onto the map before the step.
    int x = std::clamp<int>(s.WildChickenX, 1, kMapWidth);
    int y = std::clamp<int>(s.WildChickenY, 1, kMapHeight);
    switch (random.Range(1, 4)) {
    case 1:
        s.WildChickenFacing = 0;
        // Stepping off one edge puts the chicken at the opposite edge: from x = 1 west to
        // kMapWidth.
        x = x == 1 ? kMapWidth : x - 1;
        break;
    case 2:
        s.WildChickenFacing = 2;
        x = x == kMapWidth ? 1 : x + 1;
        break;
    case 3:
        s.WildChickenFacing = 1;
        y = y == 1 ? kMapHeight : y - 1;
        break;
    default:
        s.WildChickenFacing = 3;
        y = y == kMapHeight ? 1 : y + 1;
        break;
    }
    s.WildChickenX = static_cast<byte_t>(x);
    s.WildChickenY = static_cast<byte_t>(y);
}

std::optional<CatchResult> CatchCheck(GameState& s, WildChickenTimers& timers) {
    // Only a chicken that is out can be caught, so a position left by a spawn tick that brought
    // none out is ignored.
    if (!timers.chicken.running || s.WildChickenX != s.HeroX || s.WildChickenY != s.HeroY) {
        return std::nullopt;
    }
    timers.chicken.running = false;
    timers.spawn.running = true;
    // A taken slot 2 counts as no room: the no-room line is said, without the keep question.
    if (s.slotOccupied(2)) {
        return CatchResult{kNoRoomLine, false};
    }
    // Clamped so ChickenTypeFor always gets a type in 1..6.
    const int type = std::clamp<int>(s.WildChickenType, 1, 6);
    return CatchResult{QStringLiteral("We caught the ") + QLatin1String(ChickenTypeFor(type).name) +
                           QStringLiteral(" chicken!  Do we want to keep it?"),
                       true};
}

NameRefusal CheckChickenName(const QString& name) {
    // Checked first, so a name of blanks only is reported as empty whatever its length.
    if (name.trimmed().isEmpty()) {
        return NameRefusal::Empty;
    }
    // The length counts UTF-16 units of the untrimmed name.
    if (name.size() > kMaxChickenName) {
        return NameRefusal::TooLong;
    }
    if (name.contains(QLatin1Char(','))) {
        return NameRefusal::Comma;
    }
    if (name.trimmed().startsWith(QLatin1Char('"'))) {
        return NameRefusal::LeadingQuote;
    }
    if (!NameReadsBack(name)) {
        return NameRefusal::Unreadable;
    }
    return NameRefusal::None;
}

QString NameRefusalText(NameRefusal refusal) {
    switch (refusal) {
    case NameRefusal::None:
        break;
    case NameRefusal::Empty:
        return QStringLiteral("Your chicken needs a name.");
    case NameRefusal::TooLong:
        return QStringLiteral("That name is too long: 6 characters at the most.");
    case NameRefusal::Comma:
        return QStringLiteral("A name cannot hold a comma.");
    case NameRefusal::LeadingQuote:
        return QStringLiteral("A name cannot start with a double quote.");
    case NameRefusal::Unreadable:
        return QStringLiteral("A name cannot start or end with a blank, and holds only letters, digits and "
                              "signs of Western European writing.");
    }
    return {};
}

QString AskChickenName(Dialogs& dialogs) {
    QString prompt = kNamePrompt;
    for (;;) {
        // A cancelled box gives an empty name, which is refused as Empty, so the loop only ends on
        // an acceptable name.
        const QString name = dialogs.inputBox(prompt, kNameTitle, QString()).value_or(QString());
        const NameRefusal refusal = CheckChickenName(name);
        if (refusal == NameRefusal::None) {
            return name;
        }
        // Rebuilt from kNamePrompt each time, so only the latest reason shows.
        prompt = NameRefusalText(refusal) + QStringLiteral("\n\n") + kNamePrompt;
    }
}

std::optional<int> KeepTargetSlot(const GameState& s) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!s.slotOccupied(slot)) {
            return slot;
        }
    }
    return std::nullopt;
}

void FillCaughtChicken(GameState& s, int slot, int type, const QString& name) {
    // .at throws std::out_of_range for a type outside 1..6.
    const CaughtChicken& base = kCaughtChickens.at(type - 1);
    ChickenStats stats{base.maxHP, base.power, base.defense, base.speed};
    // Only the seven trainers a player can be adjust their catch.
    const bool rosterTrainer = std::any_of(kRoster.begin(), kRoster.end(),
                                           [&](const TrainerInfo& t) { return t.pic == s.TrainerPic; });
    // Any other TrainerPic keeps the base stats.
    if (rosterTrainer) {
        ApplyTrainerModifier(stats, s.TrainerPic, 1);
    }
    s.ChickenName[slot] = name;
    s.ChickenExp[slot] = 0;
    s.ChickenType[slot] = static_cast<byte_t>(type);
    s.ChickenRank[slot] = 1;
    s.ChickenMaxHP[slot] = static_cast<byte_t>(stats.health);
    s.ChickenPower[slot] = static_cast<byte_t>(stats.power);
    s.ChickenDefense[slot] = static_cast<byte_t>(stats.defense);
    s.ChickenSpeed[slot] = static_cast<byte_t>(stats.speed);
    s.ChickenExpNext[slot] = static_cast<int16>(base.expNext);
    s.ChickenAttack[slot] = static_cast<byte_t>(base.attack);
    s.ChickenArmor[slot] = static_cast<byte_t>(base.armor);
    // Set from the stored max, after its cast, so the chicken starts at exactly full health.
    s.ChickenHP[slot] = s.ChickenMaxHP[slot];
}

void ReleaseChicken(WildChickenTimers& timers) {
    // The walk timer was already stopped by CatchCheck.
    timers.spawn.running = true;
}

std::optional<QString> KeepChicken(GameState& s, Dialogs& dialogs, WildChickenTimers& timers) {
    // Outside a wild area or in another dialogue mode nothing changes, not even the timers.
    if (!WildAreaFor(s.AreaId) || s.DialogMode != 2) {
        return std::nullopt;
    }
    // A full party is never overwritten: the chicken is let go with the no-room line instead.
    const auto slot = KeepTargetSlot(s);
    if (!slot) {
        timers.spawn.running = true;
        return kNoRoomLine;
    }
    const QString name = AskChickenName(dialogs);
    // Restarted after the name is typed and before the slot is filled; both paths through here
    // leave the spawn timer running.
    timers.spawn.running = true;
    FillCaughtChicken(s, *slot, std::clamp<int>(s.WildChickenType, 1, 6), name);
    return std::nullopt;
}
