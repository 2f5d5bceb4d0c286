/*
 * Fills a Navigator with the game's screen openers, one setOpener call per screen, each Show
 * function taken from that screen's own header.
 */
#include "screens/arcade_net/frm_arcade.h"
#include "screens/arcade_net/frm_lobby.h"
#include "screens/core/frm_game.h"
#include "screens/core/frm_new.h"
#include "screens/core/frm_options.h"
#include "screens/core/frm_story.h"
#include "screens/core/frm_title.h"
#include "screens/cutscenes/frm_end.h"
#include "screens/cutscenes/frm_intro.h"
#include "screens/kit/navigator.h"
#include "screens/tools/frm_calculator.h"
#include "screens/tools/frm_magazine.h"
#include "screens/tools/frm_main.h"
#include "screens/tools/frm_save_edit.h"
#include "screens/world/frm_character.h"
#include "screens/world/frm_choose.h"
#include "screens/world/frm_items.h"
#include "screens/world/frm_kill.h"
#include "screens/world/frm_map.h"
#include "screens/world/frm_options2.h"
#include "screens/world/frm_tournaments.h"
#include "screens/world/frm_worlds.h"

// Every screen the game can open, in one place. A screen that is not in the game yet has no entry and
// opens nothing.
void RegisterScreens(Navigator& navigator) {
    // Splash, Fight and Fight2 get no opener here, so open() does nothing for them. Each call sets
    // only its own slot, so the order of these lines does not matter; calling this again, or after
    // a test's own setOpener, replaces those openers.
    navigator.setOpener(ScreenId::Title, ShowTitle);
    navigator.setOpener(ScreenId::Story, ShowStory);
    navigator.setOpener(ScreenId::New, ShowNew);
    navigator.setOpener(ScreenId::Arcade, ShowArcade);
    // Server and Client are the lobbies that open() describes as not modal.
    navigator.setOpener(ScreenId::Server, ShowServer);
    navigator.setOpener(ScreenId::Client, ShowClient);
    // ShowCalculator opens the stat calculator as a modal tool window.
    navigator.setOpener(ScreenId::Calculator, ShowCalculator);
    navigator.setOpener(ScreenId::Options, ShowOptions);
    navigator.setOpener(ScreenId::Intro, ShowIntro);
    navigator.setOpener(ScreenId::End, ShowEnd);
    navigator.setOpener(ScreenId::Magazine, ShowMagazine);
    navigator.setOpener(ScreenId::Map, ShowMap);
    // MapEditor is the screen whose object name is frmMain.
    navigator.setOpener(ScreenId::MapEditor, ShowMapEditor);
    navigator.setOpener(ScreenId::Game, ShowGame);
    navigator.setOpener(ScreenId::SaveEdit, ShowSaveEdit);
    navigator.setOpener(ScreenId::Items, ShowItems);
    navigator.setOpener(ScreenId::Kill, ShowKill);
    navigator.setOpener(ScreenId::Worlds, ShowWorlds);
    navigator.setOpener(ScreenId::Tournaments, ShowTournaments);
    navigator.setOpener(ScreenId::Choose, ShowChoose);
    navigator.setOpener(ScreenId::Options2, ShowOptions2);
    navigator.setOpener(ScreenId::Character, ShowCharacter);
}
