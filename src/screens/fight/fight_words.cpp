/*
 * Turns the fight rules' reports into the screen's English text: message lines, guard captions,
 * the snack count and the attack modifier. Only the opponent's snack line depends on the game
 * state, taking its trainer's name.
 */
#include "screens/fight/fight_words.h"

QString FightLineText(FightLine line, const GameState& state) {
    switch (line) {
    case FightLine::Wham:
        return QStringLiteral("Wham!");
    case FightLine::Miss:
        return QStringLiteral("Miss!");
    case FightLine::Refuses:
        return QStringLiteral("Your chicken refuses to fight");
    case FightLine::Won:
        return QStringLiteral("You have won the fight!");
    case FightLine::Lost:
        return QStringLiteral("You have lost the fight!");
    case FightLine::Died:
        return QStringLiteral("Your chicken has died.");
    case FightLine::UsedSnack:
        return QStringLiteral("Used a snack");
    case FightLine::NoSnackNeeded:
        return QStringLiteral("I dont need to use a snack...");
    case FightLine::OutOfSnacks:
        return QStringLiteral("I'm all outta snacks...");
    case FightLine::SpecialsNotAllowed:
        return QStringLiteral("Special Abilities Not Allowed!");
    case FightLine::WontListen:
        return QStringLiteral("Your chicken wont listen.");
    case FightLine::CannotRegenerate:
        return QStringLiteral("You cannot regenerate.");
    case FightLine::OpponentUsedSnack:
        // The opponent's trainer name is prefixed, for example a trainer named Rex gives "Rex used
        // a snack.".
        return state.OppTrainerName + QStringLiteral(" used a snack.");
    }
    // Reached only for a value no case names; the label then shows nothing.
    return QString();
}

QString GuardCaption(GuardLabel label) {
    switch (label) {
    case GuardLabel::Initial:
        return QStringLiteral("DEFEND");
    case GuardLabel::Defend:
        return QStringLiteral("Defend");
    case GuardLabel::Regen:
        return QStringLiteral("Regen");
    }
    // Reached only for a value no case names.
    return QString();
}

// For example 1 gives "1 Snack(s) Left" and 0 gives "0 Snack(s) Left".
QString SnackCaption(int snacks) {
    return QString::number(snacks) + QStringLiteral(" Snack(s) Left");
}

// The sign and the magnitude are written apart: -2 gives "- 2 Attack" and 3 gives "+ 3 Attack".
QString BehaviorModifierCaption(int modifier) {
    if (modifier == 0) {
        return QString();
    }
    return (modifier > 0 ? QStringLiteral("+ ") : QStringLiteral("- ")) +
           QString::number(modifier < 0 ? -modifier : modifier) + QStringLiteral(" Attack");
}
