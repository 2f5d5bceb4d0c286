// Everything the trainer and the townsfolk say. Numbers in these lines follow the rules: snacks cost $5,
// heal 8 HP and at most 3 are carried; behavior starts at 50, gains 2 per full speed bar, gives +1 attack
// from 80 and +2 at 100, -1 at 30 or less; specials cost Block 0, Jump and Sneak 8, Freeze and Flame 10,
// Regen 18; a hit lands when rand(1..100) <= power - defense + 50.
#include "rules/world/story.h"

using W = TutorialWait;

const char* const kOpeningSpeechTail =
    ".  This is the town.  Here you can buy items, train, enter tournaments, heal your chickens and talk to "
    "people.  Thanks for choosing me as your trainer!  Say, do you know what a chicken fighter is?";

// Each row is step, area, wait, x, y, text, next. Steps 1 to 36 follow each other, and the last
// row moves StoryStep to kTutorialOver. Steps 7 to 12 need area 1, so after step 6 the trainer is
// silent until the hero reaches it. Step 13 waits in town for a chicken. Steps 14, 18 and 21 wait
// for the hero on cells (11, 22), (5, 7) and (19, 15). Each TutorialStep call says one row, so a
// run of None rows plays one line per call.
const std::array<TutorialSpeech, 36> kTutorialSpeeches{{
    {1, 0, W::None, 0, 0,
     "Fighters around here are trainers of chickens.  Every trainer raises chickens a little differently: "
     "each of us has a strength, a weakness and a special ability of our own that helps in battle.",
     2},
    {2, 0, W::None, 0, 0, nullptr, 3},
    {3, 0, W::None, 0, 0,
     "What is weakness and strength you ask?  Each time a chicken gains a level, it gets one point more in "
     "its trainer's strength and one point less in the weakness.  Over ten levels that adds up!",
     4},
    {4, 0, W::None, 0, 0,
     "Your stats, or characteristics of your chicken, each have a number between 3 and 50.  Health is the "
     "damage it can take, power helps it hit, defense helps it dodge, and speed fills its speed bar faster.",
     5},
    {5, 0, W::None, 0, 0,
     "Ok, now that you understand who I am and how I can help, meet the game menu.  Press Enter or Esc on "
     "the map to open it: from there you view your status, choose an area, save and more.",
     6},
    {6, 0, W::None, 0, 0,
     "Got it?  Good, now lets get yourself a chicken.  Open the menu, pick \"Choose Area\" and choose the "
     "Desert.  It's the only hunting ground open to us for now.",
     7},
    {7, 1, W::None, 0, 0,
     "Alright now, each area has certain types of chickens you can catch.  Here in the Desert we'll find "
     "Earth chickens, the easiest kind to find.  Other areas hold Arctic, Aqua, Sky, Dark and Demon ones.",
     8},
    {8, 1, W::None, 0, 0,
     "Once it appears, you have to quickly run up to it and catch it by touching it.  Wild chickens pop up "
     "anywhere on the map and wander around, even through walls.  Step onto its square to grab it.",
     9},
    {9, 1, W::None, 0, 0,
     "When you catch a chicken, you will be asked to name it.  A name can have up to 6 letters and no "
     "commas.  We can keep three chickens at a time, so choose wisely.",
     10},
    {10, 1, W::None, 0, 0,
     "To get rid of chickens you can take them to the slaugherhouse in town.  They pay cash for them, more "
     "for a higher level and a rarer type.  Once a chicken is gone, you can't get it back.",
     11},
    {11, 1, W::None, 0, 0,
     "Each type of chicken has their own special ability in battles: Earth blocks, Arctic freezes, Aqua "
     "regenerates, Sky jumps, Dark sneaks and Demon breathes flame.  More about those later.",
     12},
    {12, 1, W::None, 0, 0,
     "Now its time to go hunting.  Once we have a chicken, open the menu, pick \"Choose Area\" and go back "
     "to the Town.  I'll show you around there.",
     13},
    {13, 0, W::ChickenInSlot0, 0, 0,
     "Now that your done catching chickens lets head out to the store, its to the east with writing on it.  "
     "Walk up to its door and I'll tell you more.",
     14},
    {14, 0, W::HeroAt, 11, 22,
     "Great!  You found the store.  Everything here costs cash, and you earn cash by winning tournaments: "
     "$2 a win in the Desert, more in the harder ones.  Selling a chicken to the slaughterhouse pays too.",
     15},
    {15, 0, W::None, 0, 0,
     "Ok, before you enter, let me tell you what you will find.  Clarissa sells snacks for $5, one per "
     "visit.  A snack heals 8 HP during a fight, and you can carry 3 at most.",
     16},
    {16, 0, W::None, 0, 0,
     "Lets talk some more about the options menu now.  \"View Status\" (F2) shows your cash, snacks and "
     "chickens.  \"Save Game\" (F5) only works in town.  \"Options\" (F8) sets your keys and music.",
     17},
    {17, 0, W::None, 0, 0,
     "If you want to check out the store, go ahead and walk in.  When you're done, walk up to the door of "
     "the inn, north-west of here, and I'll tell you about your chicken's gear.",
     18},
    {18, 0, W::HeroAt, 5, 7,
     "Great!  Ok, each chicken has an attack and armor rating.  A hit does 1 up to the attack rating in "
     "damage, minus the armor of the chicken being hit, but always at least 1.",
     19},
    {19, 0, W::None, 0, 0,
     "The inn is a place to heal your chickens when they are hurt: a shower gives +5 HP, a bath +20 and a "
     "massage heals all, and the price grows with the level.  Upstairs you can train attack and armor.",
     20},
    {20, 0, W::None, 0, 0,
     "If you want to check it out, go right ahead.  Then look for the building with the sword on it.  "
     "That's where the tournaments are, so meet me at its door.",
     21},
    {21, 0, W::HeroAt, 19, 15,
     "When you enter, you will have to go to the top floor to sign up at the tournament desk.  With more "
     "than one chicken you pick which one fights.  Only the tournaments we've unlocked are listed.",
     22},
    {22, 0, W::None, 0, 0,
     "Ok, now on to the details.  Every tournament win pays experience and cash.  The easy ones stop "
     "giving experience once your chicken's level is high enough, so move up when you can.",
     23},
    {23, 0, W::None, 0, 0,
     "When you enter the fight, take a look at the hp (health) bars.  If your chicken's HP hits 0, it dies "
     "and our game is over, so save often.  Wounds stay after a win, so heal up between fights.",
     24},
    {24, 0, W::None, 0, 0,
     "You will also notice a behavior bar.  It starts at 50 and goes up by 2 each time your speed bar "
     "fills.  At 80 or more your chicken gets +1 attack, and at 100 it gets +2.",
     25},
    {25, 0, W::None, 0, 0,
     "Behavior also has some other effects as well.  At 30 or less your chicken loses 1 attack and may "
     "refuse to fight.  Special abilities cost behavior points too, so don't spend them all.",
     26},
    {26, 0, W::None, 0, 0,
     "There are 4 commands you can choose for your chicken.  When its speed bar fills, pick one with the "
     "arrow keys and press Enter, or click it.  The first is attack: it rolls 1 up to its attack rating.",
     27},
    {27, 0, W::None, 0, 0,
     "Then, the opponents armor is factored in: it's taken off the damage, but every hit does at least 1.  "
     "Good behavior and some trainers add attack; guarding adds armor.",
     28},
    {28, 0, W::None, 0, 0,
     "Ok now, in order to hit your opponent, power counts.  The chance to hit is your power minus the "
     "opponent's defense plus 50, out of 100.  Power 10 against defense 5 hits 55% of the time.",
     29},
    {29, 0, W::None, 0, 0,
     "The second command, block, is Defend on the fight screen.  Your chicken guards with +2 armor until "
     "its speed bar fills again, but while it guards the bar fills at one slow pace, whatever its speed.",
     30},
    {30, 0, W::None, 0, 0,
     "The third command is your chicken's special ability.  Earth's Block is free, Sky's Jump and Dark's "
     "Sneak cost 8 behavior, Arctic's Freeze and Demon's Flame 10, Aqua's Regen 18.",
     31},
    {31, 0, W::None, 0, 0,
     "The final command is snack.  A snack heals 8 HP, never above your chicken's max HP.  It only uses "
     "your turn if your chicken actually eats it, so it's safe to try.",
     32},
    {32, 0, W::None, 0, 0,
     "You got it?  We're almost done.  One more trick: press Esc during a fight to turn Auto Attack on or "
     "off.  Then your chicken attacks by itself each time its speed bar fills.",
     33},
    {33, 0, W::None, 0, 0,
     "Your first area, the desert, is already unlocked, and so is its tournament.  To open new areas, talk "
     "to the people in town.  Show them a strong enough chicken and they'll let you in.",
     34},
    {34, 0, W::None, 0, 0,
     "Once you unlock all the areas, you will still have 2 more tournaments to unlock.  First the Town "
     "tournament, where the town champion is crowned, then the Castle, where Myst waits for the final.",
     35},
    {35, 0, W::None, 0, 0,
     "That's it for the tournaments.  The board near the tournament building connects you with other "
     "players over the internet, to chat, trade tips and find people for multiplayer games.",
     36},
    {36, 0, W::None, 0, 0,
     "Well, I'm going to let you take over everything from here.  Catch chickens, win tournaments and "
     "become the champion.  Good luck, and remember to save in town!",
     kTutorialOver},
}};

// TutorialStep compares these names exactly with TrainerName and takes the first match, only at
// step 2. Each text already begins with the words of kAbilityOpening, so it is shown as it stands.
const std::array<TrainerAbilitySpeech, 7> kTrainerAbilitySpeeches{{
    {"Frank",
     "Take me for example.  My special ability is nature.  When my chicken fights in the arena of its own "
     "area, like an Earth chicken in the Desert, it gets +1 attack and +1 armor.  I build power fast, but "
     "speed is my weak spot."},
    {"Marlee",
     "Take me for example.  My special ability is snack.  My snacks heal 12 HP instead of 8!  I'm really "
     "good at raising defense, but power isn't my thing... yet."},
    {"Paula",
     "Take me for example.  My special ability is training.  Every special move that has a cost costs my "
     "chickens 2 behavior points less.  My chickens have plenty of health; their defense is weak."},
    {"Jo",
     "Take me for example.  My special ability is behavior.  My chickens gain 3 behavior points instead of "
     "2 each time their speed bar fills.  Power is my strength; defense, my only weakness."},
    {"Ryu", "Take me for example.  My special ability is defend.  When my chicken guards, it gets another +2 "
            "armor, +4 in all.  Speed is my strength.  Health?  Not so much."},
    {"Kan",
     "Take me for example.  My special ability is command.  My chickens always get +1 attack in battle.  "
     "Speed is my strength, defense my weakness.  Hit fast, hit first."},
    {"Nina",
     "Take me for example.  My special ability is protect.  My chickens always get +1 armor in battle.  "
     "Their health is strong.  Their power is weak."},
}};

// Each row is name, portrait, area, x, y, rule, rank, level, pass text and hint. TownspersonAt
// finds a person by area and cell. Justin is in area 0 at (17, 15) with a rank-2 rule and level 1.
// A chicken of rank 2 or more, or GameLevel 1 already, gets his pass text, and GameLevel becomes
// at least 1. Ray needs a type-4 chicken in any slot. The last three are Always with level 0 and
// no hint, so they always give the pass text and never change GameLevel.
const std::array<Townsperson, 9> kTownsfolk{{
    {"Justin", 31, 0, 17, 15, PassRule::RankAtLeast, 2, 1,
     "Hey, you're alright man.  That chicken of yours looks tough.  Go ahead, the Arctic is open to you, "
     "and so is the Arctic tournament.  New chickens to catch up there too.",
     "Come back when your chicken is at least level 2, man.  Win a few fights in the Desert tournament "
     "first, then we'll talk about the Arctic."},
    {"Tommy", 27, 0, 34, 24, PassRule::RankAtLeast, 3, 2,
     "Youre pretty good, I didn't expect you to make this far.  Fine, the Plains are open to you, and so "
     "is the Plains tournament.  Aqua chickens live out there.",
     "If you want to get in the plains tournament, you need a chicken of level 3 or better.  Heh.  Don't "
     "hold your breath, rookie."},
    {"Linda", 30, 7, 16, 10, PassRule::RankAtLeast, 5, 3,
     "Alright cool.  You can enter the forest tournament from now on.  The Forest is where the Sky "
     "chickens hide, and they are hard to find, so be patient.",
     "If you want to enter the forest tournament, I'll show you how.  Raise a chicken to level 5 and come "
     "see me.  The Arctic and Plains tournaments are good practice."},
    {"Ray", 23, 0, 16, 15, PassRule::SkyChicken, 0, 4,
     "You got some talent kid.  A real Sky chicken!  Keep it, it's yours.  I'll tell the boys to let you "
     "into the Underground tournament, and the Caves are open to you now.",
     "Hey...Hey..over here.  Want in on the Underground tournament?  Bring me a Sky chicken in your party "
     "as proof.  You'll find them in the Forest."},
    {"Ken", 20, 0, 5, 13, PassRule::RankAtLeast, 7, 5,
     "You're doing pretty good.  The Volcano is the last hunting ground, and its tournament is open to you "
     "now.  Demon chickens are the rarest of all.",
     "Your chicken is too weak.  Come back when it's at least level 7, and I'll tell you the way to the "
     "Volcano."},
    {"Ron", 18, 7, 19, 10, PassRule::RankAtLeast, 9, 6,
     "The final two tournaments await you.  Beat the town champion in the Town tournament, then face Myst "
     "at the Castle.  Only one trainer walks out of there a champion.",
     "If you want to get into the final two tournaments, show me a chicken of level 9.  Until then the "
     "champion won't even look at you."},
    {"Tony", 0, 0, 22, 21, PassRule::Always, 0, 0,
     "Welcome to the slaughterhouse.  Bring me a chicken you don't want and I'll pay for it by its level "
     "and type: a level 3 Demon fetches $42, an Earth much less.  No take-backs!",
     nullptr},
    {"Clarissa", 12, 0, 14, 21, PassRule::Always, 0, 0,
     "Welcome to the snack shop.  Snacks are $5 each, one per visit, sweetie.  Carry one into every "
     "tournament!  You can hold three at most, and each one heals 8 HP.",
     nullptr},
    {"Craig", 32, 0, 8, 7, PassRule::Always, 0, 0,
     "Hi there, welcome to the inn.  Heal your chickens on the first floor: shower, bath or massage.  On "
     "the second floor you can upgrade their weapon and armor, if you have the cash.",
     nullptr},
}};
