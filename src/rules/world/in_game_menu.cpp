/*
 * Carries out the in-game menu's choices and builds the text lines of the status screen.
 * ActivateGameMenu only sets the game-state flags that Save and Quit need and tells the caller
 * what to open; ChickenCardFor and the two caption functions turn stored numbers into labelled
 * lines.
 */
#include "rules/world/in_game_menu.h"

#include "platform/dialogs.h"
#include "rules/core/tables.h"
#include "rules/world/map_walk.h"

namespace {
QString labelled(const char* caption, int value) {
    // The number is appended directly, so each caption carries its own trailing blanks.
    return QString::fromLatin1(caption) + QString::number(value);
}
} // namespace

GameMenuAction ActivateGameMenu(GameState& s, int option, Dialogs& dialogs) {
    switch (option) {
    case GameMenuOption::Status:
        return GameMenuAction::OpenStatus;
    case GameMenuOption::Areas:
        return GameMenuAction::OpenAreas;
    case GameMenuOption::Save:
        // A refusal leaves SaveMode untouched.
        if (!CanSaveHere(s)) {
            return GameMenuAction::SaveRefused;
        }
        s.SaveMode = kTrue;
        return GameMenuAction::OpenSave;
    case GameMenuOption::Options:
        return GameMenuAction::OpenOptions;
    case GameMenuOption::Quit:
        // Anything but a plain No quits.
        if (dialogs.messageBox(kQuitQuestion, MsgButtons::YesNo, MsgIcon::Question, kQuitTitle) ==
            MsgResult::No) {
            // QuitToTitle stays as it was.
            return GameMenuAction::Nothing;
        }
        s.QuitToTitle = kTrue;
        return GameMenuAction::QuitToTitle;
    default:
        // Return and any number outside 0..4 do nothing.
        return GameMenuAction::Nothing;
    }
}

std::optional<ChickenCard> ChickenCardFor(const GameState& s, int slot) {
    if (slot < 0 || slot >= kSlotCount || !s.slotOccupied(slot)) {
        return std::nullopt;
    }
    const int type = s.ChickenType[slot];
    // A type outside 1..kChickenTypes.size() still yields a card: the type line holds only its
    // label and the picture is 0.
    const bool knownType = type >= 1 && type <= int(kChickenTypes.size());
    ChickenCard card;
    card.name = s.ChickenName[slot];
    // Example: 12 health of 30 reads "HP:  12/30".
    card.hp = QStringLiteral("HP:  ") + QString::number(s.ChickenHP[slot]) + QLatin1Char('/') +
              QString::number(s.ChickenMaxHP[slot]);
    card.power = labelled("Power:  ", s.ChickenPower[slot]);
    card.defense = labelled("Defense:  ", s.ChickenDefense[slot]);
    card.speed = labelled("Speed:  ", s.ChickenSpeed[slot]);
    card.exp = labelled("Exp:  ", s.ChickenExp[slot]);
    card.expNext = labelled("ExpNext:  ", s.ChickenExpNext[slot]);
    card.rank = labelled("Rank:  ", s.ChickenRank[slot]);
    card.type =
        QStringLiteral("Type:  ") + (knownType ? QString::fromLatin1(ChickenTypeFor(type).name) : QString());
    // Attack and armor are bare numbers, unlike the labelled lines above.
    card.attack = QString::number(s.ChickenAttack[slot]);
    card.armor = QString::number(s.ChickenArmor[slot]);
    card.picture = knownType ? type : 0;
    return card;
}

QString StatusCashCaption(const GameState& s) {
    return labelled("Cash:  ", s.Cash);
}

QString StatusSnacksCaption(const GameState& s) {
    return labelled("Snacks: ", s.Snacks);
}
