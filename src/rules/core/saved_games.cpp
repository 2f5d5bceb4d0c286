/*
 * Saves and loads games as text files, and keeps the titles of the save slots. Each save opens
 * with a disguise, an offset and a factor, written plainly. Every number after it is written as
 * (value - offset) * factor, and names are written as text. All fields follow the fixed order
 * forEachSavedItem walks. Reading reverses the arithmetic into a copy of the state. The live state
 * is replaced only when every field reads and passes SavedGameProblem. Writing checks the same
 * rules first. ActivateSaveScreen ties this to the save screen's confirmation and error dialogs.
 */
#include "rules/core/saved_games.h"

#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "rules/core/game_context.h"
#include "rules/core/tables.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {
const QString kTitlesFile = QStringLiteral("save.ini");
const QString kTitlesHeader = QStringLiteral("[SAVE DATA]");
const QString kSaveFolder = QStringLiteral("save");

constexpr int kMaxGameLevel = 8;
constexpr int kMaxSnacks = 3;
constexpr int kLastAreaId = 8;
constexpr int kMaxAttack = 10;
constexpr int kMaxArmor = 3;

// Calls `field` on every saved item in file order (lines 3..47); stops at the first that returns false.
template <typename State, typename Field> bool forEachSavedItem(State& s, Field&& field) {
    if (!(field(s.HeroX) && field(s.HeroY) && field(s.AreaId) && field(s.TrainerName) &&
          field(s.TrainerPic) && field(s.Snacks) && field(s.GameLevel) && field(s.Cash) &&
          field(s.StoryStep))) {
        return false;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (!(field(s.ChickenPower[i]) && field(s.ChickenDefense[i]) && field(s.ChickenSpeed[i]) &&
              field(s.ChickenHP[i]) && field(s.ChickenMaxHP[i]) && field(s.ChickenName[i]) &&
              field(s.ChickenAttack[i]) && field(s.ChickenArmor[i]) && field(s.ChickenExp[i]) &&
              field(s.ChickenType[i]) && field(s.ChickenRank[i]) && field(s.ChickenExpNext[i]))) {
            return false;
        }
    }
    return true;
}

// Both bounds are inclusive.
bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

QString slotProblem(const GameState& s, int i) {
    // An empty slot's name is saved too, so it must read back as well.
    if (!SavedNameFits(s.ChickenName[i])) {
        return QStringLiteral("chicken name");
    }
    // In an empty slot only the name is checked.
    if (!s.slotOccupied(i)) {
        return {};
    }
    // Occupied slots must come first: slot 2 filled while slot 1 is empty is refused.
    if (i > 0 && !s.slotOccupied(i - 1)) {
        return QStringLiteral("chicken slots are not packed");
    }
    if (!inRange(s.ChickenType[i], ChickenTypeId::Earth, ChickenTypeId::Demon) ||
        !inRange(s.ChickenRank[i], 1, kMaxStoryRank) || !inRange(s.ChickenAttack[i], 1, kMaxAttack) ||
        !inRange(s.ChickenArmor[i], 0, kMaxArmor) || s.ChickenMaxHP[i] < 1 ||
        s.ChickenHP[i] > s.ChickenMaxHP[i] || s.ChickenExp[i] < 0 || s.ChickenExpNext[i] < 0) {
        return QStringLiteral("chicken value out of range");
    }
    return {};
}

QString gameFileName(int slot) {
    return QStringLiteral("game.sv") + QString::number(slot);
}
} // namespace

// Refuses characters beyond Latin-1, commas, line breaks, a leading quote, and leading or trailing
// blanks. An empty name passes.
bool NameReadsBack(const QString& name) {
    for (const QChar c : name) {
        if (c.unicode() > 0xFF || c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            return false;
        }
    }
    if (name.isEmpty()) {
        return true;
    }
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    return name.front() != QLatin1Char('"') && !blank(name.front()) && !blank(name.back());
}

bool SavedNameFits(const QString& name) {
    return name.size() <= kMaxSavedNameLength && NameReadsBack(name);
}

bool LoadSlotTitles(GameContext& ctx) {
    const QString path = PlayerFile(ctx, kTitlesFile);
    // A missing titles file is created with every slot titled empty, so a first run has one to
    // read.
    if (!FileExists(path)) {
        std::array<QString, kSaveSlotCount> empty;
        empty.fill(kEmptySlotTitle);
        if (!WriteTextLines(path, kTitlesHeader, empty)) {
            return false;
        }
    }
    // A title that could not be written back as it is (a quoted one spanning lines) is damage.
    return ReadTextLines(path, ctx.state.SaveSlotNames, SavedNameFits);
}

bool WriteSlotTitles(const GameContext& ctx) {
    return WriteTextLines(PlayerFile(ctx, kTitlesFile), kTitlesHeader, ctx.state.SaveSlotNames);
}

QString SavedGamePath(const GameContext& ctx, int slot) {
    return PlayerFile(ctx, kSaveFolder + QLatin1Char('/') + gameFileName(slot));
}

QString SlotCaption(const GameState& s, int slot) {
    return QStringLiteral("FILE ") + QString::number(slot + 1) + QStringLiteral(" - ") +
           s.SaveSlotNames.at(slot);
}

// Factor 0 is refused because reading divides by it. Names are skipped. Each number must stay
// within int16 after subtracting the offset and again after multiplying: with offset -5 and factor
// 3, a value of 20000 shifts to 20005 and multiplies to 60015, which fails.
bool DisguiseFits(const GameState& s, Disguise disguise) {
    return disguise.factor != 0 && forEachSavedItem(s, [&](const auto& item) {
               if constexpr (std::is_same_v<std::decay_t<decltype(item)>, QString>) {
                   return true;
               } else {
                   const int shifted = int(item) - disguise.offset;
                   const int d = shifted * disguise.factor;
                   return inRange(shifted, std::numeric_limits<int16>::min(),
                                  std::numeric_limits<int16>::max()) &&
                          inRange(d, std::numeric_limits<int16>::min(), std::numeric_limits<int16>::max());
               }
           });
}

QString SavedGameProblem(const GameState& s) {
    if (!SavedNameFits(s.TrainerName)) {
        return QStringLiteral("trainer name");
    }
    // What one save can carry, another can: the reader refuses what the writer could not write.
    if (!DisguiseFits(s, kWidestDisguise)) {
        return QStringLiteral("a number too large for a saved game");
    }
    if (!inRange(s.HeroX, 1, kMapWidth) || !inRange(s.HeroY, 1, kMapHeight) || s.AreaId > kLastAreaId ||
        !TrainerByPic(s.TrainerPic) || s.Snacks > kMaxSnacks || s.GameLevel > kMaxGameLevel ||
        !inRange(s.Cash, 0, kMaxCash) || s.StoryStep > kTutorialOver) {
        return QStringLiteral("player value out of range");
    }
    for (int i = 0; i < kSlotCount; ++i) {
        const QString problem = slotProblem(s, i);
        if (!problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

namespace {
bool printSavedGame(const GameState& s, Disguise disguise, TextFileWriter& out) {
    // Both steps of the disguise are int16 sums and products: a result outside int16 is an overflow.
    if (!DisguiseFits(s, disguise) || !SavedGameProblem(s).isEmpty()) {
        return false;
    }
    // The disguise is written plainly at the head, so the reader can undo it.
    out.printNumber(disguise.offset);
    out.printNumber(disguise.factor);
    return forEachSavedItem(s, [&](const auto& item) {
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, QString>) {
            out.printText(item);
        } else {
            out.printNumber((int(item) - disguise.offset) * disguise.factor);
        }
        return true;
    });
}

bool readSavedGame(TextFileReader& in, GameState& s) {
    Disguise disguise;
    // Factor 0 is refused because the conversion below divides by it.
    if (!in.readInt16(disguise.offset) || !in.readInt16(disguise.factor) || disguise.factor == 0) {
        return false;
    }
    // Fields are read into a copy, so a file that fails partway leaves the game untouched.
    GameState copy = s;
    const bool read = forEachSavedItem(copy, [&](auto& item) {
        using T = std::decay_t<decltype(item)>;
        if constexpr (std::is_same_v<T, QString>) {
            return in.readText(item);
        } else {
            int16 d = 0;
            if (!in.readInt16(d)) {
                return false;
            }
            // Real arithmetic, then the nearest whole number (halves to even) that must fit the variable.
            const double v = std::nearbyint(double(d) / disguise.factor + disguise.offset);
            // A result outside the range of the field's own type fails the read rather than
            // wrapping.
            if (!(v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())) {
                return false;
            }
            item = static_cast<T>(v);
            return true;
        }
    });
    if (!read || !SavedGameProblem(copy).isEmpty()) {
        return false;
    }
    s = std::move(copy);
    return true;
}
} // namespace

std::optional<QByteArray> SavedGameBytes(const GameState& s, Disguise disguise) {
    TextFileWriter out;
    if (!printSavedGame(s, disguise, out)) {
        return std::nullopt;
    }
    return out.bytes();
}

bool ParseSavedGame(const QByteArray& bytes, GameState& s) {
    TextFileReader in(bytes);
    return readSavedGame(in, s);
}

bool WriteSavedGame(const GameContext& ctx, int slot, Disguise disguise) {
    // Slots are numbered from 0 here; SlotCaption shows them from 1.
    if (!inRange(slot, 0, kSaveSlotCount - 1)) {
        return false;
    }
    TextFileWriter out;
    // The save folder is created only after the state passes its checks, and the file is written
    // last.
    return printSavedGame(ctx.state, disguise, out) && QDir(PlayerDir(ctx)).mkpath(kSaveFolder) &&
           out.saveTo(SavedGamePath(ctx, slot));
}

bool ReadSavedGame(GameContext& ctx, int slot) {
    if (!inRange(slot, 0, kSaveSlotCount - 1)) {
        return false;
    }
    std::optional<TextFileReader> in = TextFileReader::open(SavedGamePath(ctx, slot));
    return in && readSavedGame(*in, ctx.state);
}

bool SaveGameToSlot(GameContext& ctx, int slot) {
    if (!inRange(slot, 0, kSaveSlotCount - 1) || !ctx.random) {
        return false;
    }
    Disguise disguise;
    // A disguise is drawn anew for each save.
    disguise.offset = ctx.random->RandomInt(kOffsetLow, kOffsetCount);
    disguise.factor = ctx.random->RandomInt(kFactorLow, kFactorCount);
    // Large numbers (a long-trained chicken's experience) need the narrowest disguise.
    if (!DisguiseFits(ctx.state, disguise)) {
        disguise = kWidestDisguise;
    }
    if (!WriteSavedGame(ctx, slot, disguise)) {
        return false;
    }
    // The title changes only after the file is written. It is restored if the titles file cannot
    // be written, so the in-memory titles stay as the file has them.
    const QString oldTitle = ctx.state.SaveSlotNames[slot];
    ctx.state.SaveSlotNames[slot] = ctx.state.TrainerName;
    if (!WriteSlotTitles(ctx)) {
        ctx.state.SaveSlotNames[slot] = oldTitle;
        return false;
    }
    return true;
}

QString SaveScreenHeading(const GameState& s) {
    return s.SaveMode == kTrue ? QStringLiteral("Save Game") : QStringLiteral("Load Game");
}

SaveScreenStep ActivateSaveScreen(GameContext& ctx, int item) {
    // An item outside the slots closes the screen.
    if (!inRange(item, 0, kSaveSlotCount - 1)) {
        return SaveScreenStep::Close;
    }
    // SaveMode equal to kTrue means saving; any other value loads.
    const bool saving = ctx.state.SaveMode == kTrue;
    // Asked for empty slots too.
    if (saving && ctx.dialogs->messageBox(kSaveQuestionText, MsgButtons::YesNo, MsgIcon::Question,
                                          kSaveQuestionTitle) == MsgResult::No) {
        return SaveScreenStep::Stay;
    }
    // A load replaces ctx.state only on success, so a failed load keeps the current game.
    const bool done = saving ? SaveGameToSlot(ctx, item) : ReadSavedGame(ctx, item);
    if (!done) {
        ctx.dialogs->messageBox(kSavedGameErrorText, MsgButtons::Ok, MsgIcon::Error, kSavedGameErrorTitle);
        return SaveScreenStep::Stay;
    }
    // A successful save closes the screen; a successful load reports Loaded instead.
    return saving ? SaveScreenStep::Close : SaveScreenStep::Loaded;
}
