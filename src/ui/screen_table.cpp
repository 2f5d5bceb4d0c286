#include "arcade_net/frm_arcade.h"
#include "core/frm_options.h"
#include "core/frm_story.h"
#include "core/frm_title.h"
#include "cutscenes/frm_end.h"
#include "cutscenes/frm_intro.h"
#include "tools/frm_calculator.h"
#include "tools/frm_magazine.h"
#include "ui/navigator.h"

// Every screen the game can open, in one place. A screen that is not in the game yet has no entry and
// opens nothing.
void RegisterScreens(Navigator& navigator) {
    navigator.setOpener(ScreenId::Title, ShowTitle);
    navigator.setOpener(ScreenId::Story, ShowStory);
    navigator.setOpener(ScreenId::Arcade, ShowArcade);
    navigator.setOpener(ScreenId::Calculator, ShowCalculator);
    navigator.setOpener(ScreenId::Options, ShowOptions);
    navigator.setOpener(ScreenId::Intro, ShowIntro);
    navigator.setOpener(ScreenId::End, ShowEnd);
    navigator.setOpener(ScreenId::Magazine, ShowMagazine);
}
