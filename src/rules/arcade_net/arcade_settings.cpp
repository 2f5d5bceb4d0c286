/*
 * Reads and writes the arcade options file and turns its values into game state. One visiting
 * list, visitValues, fixes the order and range of all 22 values, so the writer prints them in that
 * order after the header and the reader checks each against the same range. A file is either read
 * whole or rejected. LoadArcadeSettings writes the defaults first when the file is missing, and
 * BuildArcadePlayer and OpponentChoiceFrom turn the list indexes into player state and the
 * opponent choice.
 */
#include "rules/arcade_net/arcade_settings.h"

#include "platform/random.h"
#include "platform/text_file.h"
#include "rules/core/game_state.h"

namespace {
// Highest index of each list the file refers to.
constexpr int kLastGameType = 2;
constexpr int kLastSnacks = 10;
constexpr int kLastStage = 12;
constexpr int kLastDifficulty = 6;
constexpr int kLastTrainer = kCustomTrainerChoice;
constexpr int kLastType = 6;
constexpr int kLastRank = 9;
constexpr int kArcadeRandomStageLast = 10; // "Bridge" is never drawn

// The single description of the file's layout. Visit order is line order, and min and max are the
// inclusive bounds the reader enforces, so adding a field here changes both the written file and
// what an existing file must hold.
template <typename Visit> void visitValues(ArcadeSettings& s, Visit&& visit) {
    visit(s.gameType, 0, kLastGameType);
    visit(s.snacks, 0, kLastSnacks);
    visit(s.stage, 0, kLastStage);
    visit(s.difficulty, 0, kLastDifficulty);
    visit(s.trainer, 0, kLastTrainer);
    visit(s.type, 0, kLastType);
    visit(s.rank, 0, kLastRank);
    visit(s.opponentCustom, 0, 1);
    for (int row = 0; row < int(kStatSliders.size()); ++row) {
        visit(s.opponentStats[row], kStatSliders[row].min, kStatSliders[row].max);
    }
    visit(s.opponentType, 0, kLastType);
    for (int row = 0; row < int(kStatSliders.size()); ++row) {
        visit(s.playerStats[row], kStatSliders[row].min, kStatSliders[row].max);
    }
    visit(s.playerCustom, 0, 1);
}
} // namespace

namespace {
TextFileWriter settingsWriter(const ArcadeSettings& settings) {
    TextFileWriter writer;
    writer.printText(kArcadeHeader);
    // visitValues takes a mutable reference, so the writer walks a copy instead of the caller's
    // settings.
    ArcadeSettings copy = settings;
    visitValues(copy, [&writer](int& value, int, int) { writer.printNumber(value); });
    return writer;
}
} // namespace

QByteArray ArcadeSettingsBytes(const ArcadeSettings& settings) {
    return settingsWriter(settings).bytes();
}

bool WriteArcadeSettings(const QString& path, const ArcadeSettings& settings) {
    return settingsWriter(settings).saveTo(path);
}

std::optional<ArcadeSettings> ReadArcadeSettings(const QString& path) {
    auto reader = TextFileReader::open(path);
    QString header;
    if (!reader || !reader->readText(header)) {
        return std::nullopt;
    }
    ArcadeSettings settings;
    bool ok = true;
    visitValues(settings, [&](int& value, int min, int max) {
        long long read = 0;
        // After the first failure `ok` stays false and no further numbers are read. The partly
        // filled settings are then discarded below.
        if (ok && reader->readNumber(read, min, max)) {
            value = static_cast<int>(read);
        } else {
            ok = false;
        }
    });
    if (!ok) {
        return std::nullopt;
    }
    return settings;
}

std::optional<ArcadeSettings> LoadArcadeSettings(const QString& path) {
    // A missing file is created with the defaults and then read back like any other. A failed
    // write gives nothing rather than defaults.
    if (!FileExists(path) && !WriteArcadeSettings(path, ArcadeSettings{})) {
        return std::nullopt;
    }
    return ReadArcadeSettings(path);
}

void BuildArcadePlayer(GameState& s, Random& random, const ArcadeSettings& settings) {
    // Every field set below is set after the reset, starting from the reset values.
    ResetGame(s);
    s.ActiveChicken = 0;
    if (settings.trainer == kCustomTrainerChoice) {
        s.TrainerPic = kCustomTrainer.pic;
        s.TrainerName = s.CustomName;
    } else {
        SetTrainerChoice(s, settings.trainer == kRandomTrainerChoice ? random.Range(0, 7) : settings.trainer);
    }
    s.Stage = static_cast<byte_t>(
        settings.stage == kRandomStageChoice ? random.Range(0, kArcadeRandomStageLast) : settings.stage);
    // List index 0 to 5 becomes type 1 to 6, and index 6 is the random choice. Likewise rank index
    // 3 becomes rank 4.
    const int type = settings.type == kRandomTypeChoice ? random.Range(1, 6) : settings.type + 1;
    const int rank = settings.rank + 1;
    BuildRankedChicken(s, s.TrainerPic, type, rank);
    // Custom stats overwrite what BuildRankedChicken gave slot 0.
    if (settings.playerCustom != 0) {
        const StatValues& v = settings.playerStats;
        s.ChickenMaxHP[0] = static_cast<byte_t>(v[Health]);
        s.ChickenPower[0] = static_cast<byte_t>(v[Power]);
        s.ChickenDefense[0] = static_cast<byte_t>(v[Defense]);
        s.ChickenSpeed[0] = static_cast<byte_t>(v[Speed]);
        s.ChickenAttack[0] = static_cast<byte_t>(v[Attack]);
        s.ChickenArmor[0] = static_cast<byte_t>(v[Armor]);
    }
    s.GameType = static_cast<byte_t>(settings.gameType + 1);
    // Set after the custom stats, so a custom health of 60 also starts the chicken at 60 HP.
    s.ChickenHP[0] = s.ChickenMaxHP[0];
    s.Snacks = static_cast<byte_t>(settings.snacks);
    // Both sides start with the same snack count.
    s.OppSnacks = s.Snacks;
}

ArcadeOpponentChoice OpponentChoiceFrom(const ArcadeSettings& settings) {
    const StatValues& v = settings.opponentStats;
    ArcadeOpponentChoice choice;
    choice.difficulty = settings.difficulty;
    choice.custom = settings.opponentCustom != 0;
    choice.maxHP = v[Health];
    choice.power = v[Power];
    choice.defense = v[Defense];
    choice.speed = v[Speed];
    choice.attack = v[Attack];
    choice.armor = v[Armor];
    choice.typeChoice = settings.opponentType;
    return choice;
}
