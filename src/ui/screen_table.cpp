/*
 * Connects each ScreenId to the function that opens it, by registering every opener with the
 * Navigator. A screen id with no opener here is not opened. Screens request one another only by
 * id, so a screen can be swapped by changing its line here.
 */
#include "arcade_net/frm_arcade.h"
#include "arcade_net/frm_lobby.h"
#include "core/frm_game.h"
#include "core/frm_new.h"
#include "core/frm_options.h"
#include "core/frm_story.h"
#include "core/frm_title.h"
#include "cutscenes/frm_end.h"
#include "cutscenes/frm_intro.h"
#include "tools/frm_calculator.h"
#include "tools/frm_magazine.h"
#include "tools/frm_main.h"
#include "tools/frm_save_edit.h"
#include "ui/navigator.h"
#include "world/frm_character.h"
#include "world/frm_choose.h"
#include "world/frm_items.h"
#include "world/frm_kill.h"
#include "world/frm_map.h"
#include "world/frm_options2.h"
#include "world/frm_tournaments.h"
#include "world/frm_worlds.h"

// Every screen the game can open, in one place. A screen that is not in the game yet has no entry and
// opens nothing.
void RegisterScreens(Navigator& navigator) {
    // Title is opened again when the map's menu sets QuitToTitle, and by CarryOut after a fight
    // whose result asks for it.
    navigator.setOpener(ScreenId::Title, ShowTitle);
    navigator.setOpener(ScreenId::Story, ShowStory);
    navigator.setOpener(ScreenId::New, ShowNew);
    navigator.setOpener(ScreenId::Arcade, ShowArcade);
    navigator.setOpener(ScreenId::Server, ShowServer);
    navigator.setOpener(ScreenId::Client, ShowClient);
    navigator.setOpener(ScreenId::Calculator, ShowCalculator);
    // Options is opened by F8 on the map, and Options2 by Select or Escape; the map reapplies
    // weather and redraws after both.
    navigator.setOpener(ScreenId::Options, ShowOptions);
    navigator.setOpener(ScreenId::Intro, ShowIntro);
    // End is opened by StartFight once the screen of the fight that won the final has gone.
    navigator.setOpener(ScreenId::End, ShowEnd);
    navigator.setOpener(ScreenId::Magazine, ShowMagazine);
    // ShowMap returns early while a map is already loaded, so opening Map twice keeps one map
    // screen.
    navigator.setOpener(ScreenId::Map, ShowMap);
    navigator.setOpener(ScreenId::MapEditor, ShowMapEditor);
    navigator.setOpener(ScreenId::Game, ShowGame);
    navigator.setOpener(ScreenId::SaveEdit, ShowSaveEdit);
    navigator.setOpener(ScreenId::Items, ShowItems);
    navigator.setOpener(ScreenId::Kill, ShowKill);
    // ShowWorlds shows the area list modally; the map opens it with F3.
    navigator.setOpener(ScreenId::Worlds, ShowWorlds);
    navigator.setOpener(ScreenId::Tournaments, ShowTournaments);
    navigator.setOpener(ScreenId::Choose, ShowChoose);
    navigator.setOpener(ScreenId::Options2, ShowOptions2);
    navigator.setOpener(ScreenId::Character, ShowCharacter);
}
