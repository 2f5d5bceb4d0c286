/*
 * Supplies the 30 built-in taunts and loads the player's taunts from "taunt.ini", creating that
 * file from the built-ins when it is missing. LoadTaunts refills DefaultTaunts on every call,
 * writes the file only when it is absent, then reads TauntTexts through ReadTextLines with a
 * filter that refuses any taunt holding a caret.
 */
#include "rules/core/taunts.h"

#include "platform/text_file.h"
#include "rules/core/game_context.h"

namespace {
const QString kTauntFile = QStringLiteral("taunt.ini");
const QString kTauntHeader = QStringLiteral("[TAUNT DATA]");
} // namespace

const std::array<QString, kTauntCount>& BuiltInTaunts() {
    // A function-local static built on the first call; every call returns the same array.
    static const std::array<QString, kTauntCount> taunts{
        QStringLiteral("My Grandma can fight better!"),
        QStringLiteral("Loooooser!"),
        QStringLiteral("Get a real chicken!"),
        QStringLiteral("Your chicken should be your trainer!"),
        QStringLiteral("Booo!"),
        QStringLiteral("My chicken rocks!"),
        QStringLiteral("Need some help?!"),
        QStringLiteral("Whooo!"),
        QStringLiteral("Yo mama!"),
        QStringLiteral("I think your chicken broke a nail!"),
        QStringLiteral("You suck!"),
        QStringLiteral("Dont make me come over there!"),
        QStringLiteral("Learn to train!"),
        QStringLiteral("Chicken training isn't your work!"),
        QStringLiteral("Eat it!"),
        QStringLiteral("Wham!"),
        QStringLiteral("Stop whining!"),
        QStringLiteral("Is that all you got!"),
        QStringLiteral("Yeaaa!"),
        QStringLiteral("Need a bandaid?"),
        QStringLiteral("You call yourself a fighter?"),
        QStringLiteral("What the heck?"),
        QStringLiteral("Weak!"),
        QStringLiteral("Get lost!"),
        QStringLiteral("I own!"),
        QStringLiteral("Bown down to me!"),
        QStringLiteral("Sell your chicken!"),
        QStringLiteral("Give it up!"),
        QStringLiteral("Look at that!"),
        QStringLiteral("Ohhhhhh!"),
    };
    return taunts;
}

bool LoadTaunts(GameContext& ctx) {
    GameState& s = ctx.state;
    // DefaultTaunts is refilled before the file check, so it holds the built-ins even when the
    // load fails.
    s.DefaultTaunts = BuiltInTaunts();
    const QString path = PlayerFile(ctx, kTauntFile);
    // An existing file is never overwritten; a failed write of a missing file ends the load with
    // false.
    if (!FileExists(path) && !WriteTextLines(path, kTauntHeader, s.DefaultTaunts)) {
        return false;
    }
    // The filter returns false for any taunt that contains '^'.
    return ReadTextLines(path, s.TauntTexts,
                         [](const QString& taunt) { return !taunt.contains(QLatin1Char('^')); });
}
