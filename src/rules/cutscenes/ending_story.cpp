// The story scenes, in script order. Each scene's opening line shows at load and every further line takes
// one step of six seconds; the step numbers follow from the order, so a scene keeps its length when its
// words change. A line may also move the backdrop or bring a figure in or out.
#include "rules/cutscenes/ending_script.h"

#include "rules/core/tables.h"

namespace {
// Arenas of the `battle` group.
constexpr int kPlains = 2;
// kVolcano and kPlains are used only as movesTo targets in ending scenes, at the scene's load step
// plus the line's place. Ryu's ending hides Myst at 141 (134 + 7), shows Marlee at 142 and moves
// to the volcano at 144 (134 + 10), where it also hides her again. Jo's ending hides Myst at 172
// and moves to the plains at 173 (163 + 10).
constexpr int kVolcano = 5;
// kTown is 6, the same number kSceneSetups gives as the town-level backdrop. Ending scenes load on
// backdrop 7. Frank's ending moves to kTown at step 108, as Ryu appears, and Ryu's ending does so
// at step 142, as Marlee appears.
constexpr int kTown = 6;

using ScenePlace::Joiner;
using ScenePlace::Joiner2;
using ScenePlace::Other;
using ScenePlace::Player;

// Frank says it twice: once as he starts to look back, once as he turns for home.
const char* const kFrankRefrain = "A trainer's best days are spent out in the fields, with his chickens.";

// A scene's steps follow only from its place in this list and the number of its lines. It loads on
// the end marker of the scene before it, each line takes the next step, and one more step is its
// own marker. The opening takes no step. Marlee's town scene has four lines, so they take steps 1
// to 4 and its marker is 5; Kan's town scene then loads at 5, shows its five lines at 6 to 10 and
// ends at 11. The step ranges in the comments above each scene are written by hand and have to be
// redone when a line is added, removed or moved.
std::vector<StoryScene> makeScenes() {
    using enum PicGroup;
    // The braced lists fill trainer, level, opening and lines in that order and leave both load
    // flags true. img8 and img9 are PicGroup enumerators, named bare through the using-enum line.
    // Every shows() below puts Other in img8 and Joiner, Joiner2 and Player in img9, as the
    // player's constructor does for Other and Player at load. Kan's ending clears Joiner and Other
    // at step 30, and Paula's ending clears Joiner2 and Other at step 84, its last line. Nina's
    // ending shows Paula on Other, the place Myst is drawn on at load, at step 206 (199 + 7).
    std::vector<StoryScene> scenes;

    // Marlee meets the town champion Jo (steps 1 to 5).
    scenes.push_back({Pic::Marlee,
                      kTownSceneLevel,
                      Say(Pic::Jo, "Well, well.  Kan's little sister, all grown up and carrying a chicken."),
                      {
                          Say(Pic::Marlee, "I'm not little anymore, Jo.  And I've come for your town title."),
                          Say(Pic::Jo, "Discipline beats enthusiasm, girl.  Every single time."),
                          Say(Pic::Marlee, "Myst was a girl once too.  Ask her how that went for you."),
                          Say(Pic::Jo, "...Enough talk.  Take your position!"),
                      }});

    // Kan meets the town champion Frank (6 to 11).
    scenes.push_back(
        {Pic::Kan,
         kTownSceneLevel,
         Say(Pic::Kan, "Frank!  The great town champion.  I hope you brought a spare chicken."),
         {
             Say(Pic::Frank, "Kan.  Still talking faster than you fight, I see."),
             Say(Pic::Kan, "I nearly beat Myst last year.  You're just my warm-up."),
             Say(Pic::Frank, "Nearly counts for nothing in this game, son.  I learned that the hard way."),
             Say(Pic::Kan, "Then I'll teach you something new today, old man!"),
             Say(Pic::Frank, "Fine.  Show me how fast you can lose."),
         }});

    // Kan meets Myst again (12 to 17).
    scenes.push_back(
        {Pic::Kan,
         kFinalSceneLevel,
         Say(Pic::Myst, "So we meet again Kan...  A year older.  A year wiser, I hope."),
         {
             Say(Pic::Kan, "A year stronger.  I have thought about that last hit every single day."),
             Say(Pic::Myst, "So have I.  It was the closest anyone has come in five years."),
             Say(Pic::Kan, "Then you know what's coming.  This time I finish it."),
             Say(Pic::Myst, "Brave words.  Show me that you have earned them."),
             Say(Pic::Kan, "Marlee is watching.  I won't lose in front of my little sister!"),
         }});

    // Kan's ending: his sister runs in to celebrate (18 to 32).
    scenes.push_back(
        {Pic::Kan,
         kEndingLevel,
         Say(Pic::Myst, "Well fought, Kan.  I have never seen a chicken attack so fast."),
         {
             Say(Pic::Kan, "I...  I did it?  I actually beat you?"),
             Say(Pic::Myst, "You did.  The title is yours now.  Take good care of it."),
             Say(Pic::Kan, "I told everyone I'd be the best.  I never thought it would feel so quiet."),
             Say(Pic::Marlee, "Kan!  KAN!  You won!  You really won!").shows(Joiner, img9, Pic::Marlee),
             Say(Pic::Kan, "Marlee!  Did you see that last attack?  Did you see it?"),
             Say(Pic::Marlee, "I saw everything!  The whole town is going crazy down there."),
             Say(Pic::Myst, "Your sister cheered louder than the rest of the crowd put together."),
             Say(Pic::Marlee, "Myst...  You were amazing too.  You're the reason I started training."),
             Say(Pic::Myst, "Then keep training, Marlee.  One day you may stand where your brother stands."),
             Say(Pic::Kan, "She'll have to beat me first!"),
             Say(Pic::Marlee, "Just wait, big brother.  Next year that title is mine."),
             Say(Pic::Marlee, "Now come on!  Everyone is waiting for you in town!"),
             Say(Pic::Kan, "The best fighter of chickens there ever was...  I said it, and I did it.")
                 .hides(Joiner)
                 .hides(Other),
             Say(Pic::Kan, "Next year everyone will come for this title.  I'd better keep training."),
         }});

    // Marlee meets her hero (33 to 39).
    scenes.push_back({Pic::Marlee,
                      kFinalSceneLevel,
                      Say(Pic::Marlee, "Myst...  It's really you.  I have watched every one of your finals."),
                      {
                          Say(Pic::Myst, "I know.  You were the girl in the front row with the paper crown."),
                          Say(Pic::Marlee, "You remember me?  You're the reason I became a trainer."),
                          Say(Pic::Myst, "Then I am honoured.  But I will not go easy on you."),
                          Say(Pic::Marlee, "I don't want you to.  I want to earn it."),
                          Say(Pic::Myst, "Good.  Then show me what you have learned."),
                          Say(Pic::Marlee, "Here I come, Myst!"),
                      }});

    // Marlee's ending: Myst is speechless, Jo is not, and Kan comes running (40 to 57).
    StoryScene marleeEnding{
        Pic::Marlee,
        kEndingLevel,
        Say(Pic::Myst, "..."),
        {
            Say(Pic::Marlee, "I won...  I WON!  I beat Myst!").shows(Player, img9, Pic::Marlee),
            Say(Pic::Marlee, "Kan, did you see that?  Did everybody see that?"),
            Say(Pic::Marlee, "I can't stop shaking.  Is this really happening?"),
            Say(Pic::Myst, "It is.  You fought with your head and your heart, Marlee."),
            Say(Pic::Marlee, "I only got this far because of you.  You showed me that a girl could win."),
            Say(Pic::Myst, "And now you will show the next one.  Wear the title well."),
            Say(Pic::Marlee, "I promise.  Thank you, Myst.  For everything."),
            Say(Pic::Jo, "Hold on!  This is not right.  Another girl with the title?")
                .shows(Joiner, img9, Pic::Jo),
            Say(Pic::Marlee, "A girl who beat you in town too, Jo.  Or did you forget?"),
            Say(Pic::Jo, "I was having a bad day.  My chickens were...  distracted."),
            Say(Pic::Jo, "Mark my words.  Next year, order will be restored!"),
            Say(Pic::Kan, "Out of the way, Jo!  That's my little sister!").shows(Joiner2, img9, Pic::Kan),
            Say(Pic::Marlee, "Kan!  I did it!  I beat the champion!"),
            Say(Pic::Kan, "I saw.  I have never been so proud of you...  or so jealous."),
            Say(Pic::Marlee, "You helped me catch my very first chicken, remember?"),
            Say(Pic::Kan, "I remember.  It bit me.  Come on, champion, the whole town is waiting."),
            Say(Pic::Marlee, "Myst, this is only the beginning.  Thank you for showing me the way."),
        }};
    // The braced list above leaves this flag at its default, so it is cleared here. The Player
    // place stays empty at load while Myst's silent opening shows, and Marlee steps onto it with
    // her first line at step 40 (load step 39 plus one). Jo joins at 47 and Kan at 51. No line
    // hides them, so they all stay until the marker at 57, where startCredits clears every place.
    marleeEnding.playerAtLoad = false;
    // Pushed only after the flag is changed. push_back takes a copy, so a change made to
    // marleeEnding after this line would not reach the stored scene.
    scenes.push_back(marleeEnding);

    // Paula meets the town champion Frank, her father's old friend (58 to 63).
    scenes.push_back(
        {Pic::Paula,
         kTownSceneLevel,
         Say(Pic::Frank, "Paula Rose.  You have your father's eyes, and his stubborn chin."),
         {
             Say(Pic::Paula, "You knew him well, Frank.  He spoke about you often."),
             Say(Pic::Frank, "He gave this town its tournament.  Everyone here owes him something."),
             Say(Pic::Paula, "Then pay him back by fighting me with everything you have."),
             Say(Pic::Frank, "That is just what he would have said.  All right, no mercy."),
             Say(Pic::Paula, "For you, Father.  Let's begin."),
         }});

    // Paula confronts Myst (64 to 70).
    scenes.push_back(
        {Pic::Paula,
         kFinalSceneLevel,
         Say(Pic::Paula, "Show yourself Myst!  I know you are in this castle."),
         {
             Say(Pic::Myst, "Paula Rose.  I wondered when you would come."),
             Say(Pic::Paula, "You left my father without a word, years ago.  He never got over it."),
             Say(Pic::Myst, "There is more to that story than you know, child."),
             Say(Pic::Paula, "Then you can tell me after I take your title."),
             Say(Pic::Myst, "Your father always said you had his fire.  Let me see it."),
             Say(Pic::Paula, "Don't you dare talk about him.  Fight me!"),
         }});

    // Paula's ending: the truth about Myst and her father, and Marlee as the witness (71 to 85).
    scenes.push_back(
        {Pic::Paula,
         kEndingLevel,
         Say(Pic::Myst, "You have won, Paula.  Your father would have been proud of you."),
         {
             Say(Pic::Paula, "Don't.  You don't get to tell me what he would have felt."),
             Say(Pic::Myst, "I knew him longer than you think.  I loved him, once."),
             Say(Pic::Paula, "Then why did you leave him?  He waited years for you to come back."),
             Say(Pic::Myst, "I was young and I was afraid.  I ran, and I have paid for it every day since."),
             Say(Pic::Paula, "You didn't even come when he died last winter.  Not once."),
             Say(Pic::Myst, "I was there, Paula.  At the back, in the rain.  I could not face you."),
             Say(Pic::Paula, "...You're lying.  I would have seen you."),
             Say(Pic::Myst, "Ask anyone who stood by the gate that day."),
             Say(Pic::Marlee, "She's telling the truth, Paula.  I was there.  I saw her.")
                 .shows(Joiner2, img9, Pic::Marlee),
             Say(Pic::Marlee, "She stayed in the rain until everyone had gone.  Then she left a rose."),
             Say(Pic::Paula,
                 "A rose...  There was a rose on his grave the next morning.  I never knew who..."),
             Say(Pic::Myst, "Your father was the best man I ever knew.  Keep his tournament alive."),
             Say(Pic::Marlee, "Come on, Myst.  Let's give her some time alone."),
             Say(Pic::Paula, "Father...  I won.  And I think I understand you a little better now.")
                 .hides(Joiner2)
                 .hides(Other),
         }});

    // Frank meets the town champion Jo (86 to 92).
    scenes.push_back(
        {Pic::Frank,
         kTownSceneLevel,
         Say(Pic::Jo, "Frank.  I did not think you ever left that forest of yours."),
         {
             Say(Pic::Frank, "Once a year, Jo, when somebody needs to be taught a lesson."),
             Say(Pic::Jo, "My chickens are the best drilled in Vorlund.  They obey every order."),
             Say(Pic::Frank, "Obeying is fine.  But out there, a chicken has to think for itself."),
             Say(Pic::Jo, "Spare me the wisdom, old man.  The town title stays with me."),
             Say(Pic::Frank, "We'll see.  The ground here suits my chickens just fine."),
             Say(Pic::Jo, "Troops, ready!  Fight!"),
         }});

    // Frank climbs to the castle (93 to 99).
    scenes.push_back(
        {Pic::Frank,
         kFinalSceneLevel,
         Say(Pic::Myst, "Frank.  The old fox of the forest, in my castle at last."),
         {
             Say(Pic::Frank, "Took me a while.  These knees don't climb stairs like they used to."),
             Say(Pic::Myst, "Thirty years of fighting, and you never once came up here.  Why now?"),
             Say(Pic::Frank, "Because nobody else has given you a real fight.  Somebody has to."),
             Say(Pic::Myst, "Ha!  Kitty would like you.  But she would like to see you lose even more."),
             Say(Pic::Frank, "Then let's not keep the cat waiting."),
             Say(Pic::Myst, "Very well.  Show me what thirty years can do."),
         }});

    // Frank's ending: he looks back on the way home, and Ryu catches up with him in town (100 to 118).
    StoryScene frankEnding{
        Pic::Frank,
        kEndingLevel,
        Say(Pic::Frank, "So that's how it ends.  Myst bowed, the crowd roared, and the trophy is mine."),
        {
            Say(Pic::Frank, "Thirty years I waited for this day.  It went by in the blink of an eye."),
            Say(Pic::Frank, kFrankRefrain),
            Say(Pic::Frank, "Myst is a fine champion.  She will be back next year, and stronger."),
            Say(Pic::Frank, "But I'm getting old.  My knees creak louder than my chickens cluck."),
            Say(Pic::Frank, "This title belongs to someone with a long road still ahead."),
            Say(Pic::Frank, "Still, it felt good.  One last great fight."),
            Say(Pic::Frank, "Time to go home to the forest."),
            Say(Pic::Frank, kFrankRefrain),
            Say(Pic::Ryu, "Frank!  Hey, Frank!  Wait up!").movesTo(kTown).shows(Other, img8, Pic::Ryu),
            Say(Pic::Frank, "Ryu?  What are you running for?  The party is the other way."),
            Say(Pic::Ryu, "I just wanted to say...  that final was amazing.  Everyone is talking about you."),
            Say(Pic::Frank, "They talk about you too, son.  Mostly the girls, I hear."),
            Say(Pic::Ryu, "Ha, yeah.  But one day I want them talking about my chickens."),
            Say(Pic::Frank, "Then take this.  Put it on your shelf and look at it every morning."),
            Say(Pic::Ryu, "Your trophy?  Frank, I can't...  You won this!"),
            Say(Pic::Frank, "I know I won it.  Now go and win one of your own.  Train hard, Ryu."),
            Say(Pic::Ryu, "I will!  Next year I'll bring it back to you with my name on it!"),
            Say(Pic::Frank, "Ha!  Good lad.  Now, where did I leave my chickens..."),
        }};
    // Other stays empty at load; without this, the constructor would draw Myst there, because the
    // ending level is not the town level. Frank speaks alone through all eight of his first lines,
    // with his refrain at steps 101 and 107. Ryu then enters on Other, together with the move to
    // kTown, at step 108.
    frankEnding.otherAtLoad = false;
    // As with Marlee's ending, the flag is set before the copy is pushed. This scene's marker at
    // 118 is an ending marker, because its level is kEndingLevel, so the credits follow instead of
    // a close.
    scenes.push_back(frankEnding);

    // Ryu meets the town champion Paula (119 to 126).
    scenes.push_back({Pic::Ryu,
                      kTownSceneLevel,
                      Say(Pic::Ryu, "Hey baby, whats up?  Come here often?"),
                      {
                          Say(Pic::Paula, "I'm the town champion.  I'm here every year."),
                          Say(Pic::Ryu, "Champion and beautiful.  After I win, how about dinner?"),
                          Say(Pic::Paula, "How about you look at my chicken instead of at me?"),
                          Say(Pic::Ryu, "Ouch.  Okay, I like a girl with spirit."),
                          Say(Pic::Paula, "My father built this tournament.  I won't let a show-off win it."),
                          Say(Pic::Ryu, "A show-off?  Baby, I'm a star.  You'll see."),
                          Say(Pic::Paula, "We'll see all right.  Choose your chicken."),
                      }});

    // Ryu meets Myst (127 to 134).
    scenes.push_back(
        {Pic::Ryu,
         kFinalSceneLevel,
         Say(Pic::Ryu, "So you're the famous Myst.  The posters don't do you justice."),
         {
             Say(Pic::Myst, "And you must be Ryu.  I hear you asked the town champion to dinner."),
             Say(Pic::Ryu, "News travels fast.  I guess I'm famous already."),
             Say(Pic::Myst, "Famous for your mouth, perhaps.  Tell me, Ryu.  Why do you fight?"),
             Say(Pic::Ryu, "Money, fame and girls.  Is there any other reason?"),
             Say(Pic::Myst, "There is.  But you won't find it until you lose something that matters."),
             Say(Pic::Ryu, "Then it's a good thing I don't plan on losing."),
             Say(Pic::Myst, "Confidence is cheap.  Show me your chickens."),
         }});

    // Ryu's ending: Myst leaves, Marlee turns him down, and the volcano listens (135 to 150).
    scenes.push_back(
        {Pic::Ryu,
         kEndingLevel,
         Say(Pic::Myst, "You won, Ryu.  I did not expect it, but you earned it."),
         {
             Say(Pic::Ryu, "Of course I did!  Money, fame...  So, how about that dinner?"),
             Say(Pic::Myst, "Ha!  You never give up, do you?"),
             Say(Pic::Ryu, "Never.  That's why I'm the champion now."),
             Say(Pic::Myst, "A title is more than posters and prize money.  Everyone will come for it."),
             Say(Pic::Ryu, "Let them try.  I'll be ready."),
             Say(Pic::Myst, "We shall see.  Goodbye, champion.  Kitty is waiting for her supper."),
             Say(Pic::Ryu, "She left?  Nobody walks away from me in the middle of a conversation!")
                 .hides(Other),
             Say(Pic::Ryu, "Marlee!  Hey there.  Did you see my final?  Pretty great, huh?")
                 .movesTo(kTown)
                 .shows(Other, img8, Pic::Marlee),
             Say(Pic::Marlee, "I saw it.  You won, and then you asked Myst out to dinner.  Goodbye, Ryu."),
             Say(Pic::Ryu, "Well.  At least the volcano is always happy to see me.")
                 .movesTo(kVolcano)
                 .hides(Other),
             Say(Pic::Ryu, "Money and fame...  I have both now.  So why does it feel so empty?"),
             Say(Pic::Ryu, "Maybe Myst was right.  Maybe the title means something more."),
             Say(Pic::Ryu, "Next year they will all come for me.  I'd better be worth beating."),
             Say(Pic::Ryu, "No more flirting, Ryu.  Just you, your chickens and the fire."),
             Say(Pic::Ryu, "...Well.  Maybe a little flirting."),
         }});

    // Jo meets the town champion Paula (151 to 156).
    scenes.push_back({Pic::Jo,
                      kTownSceneLevel,
                      Say(Pic::Paula, "Jo.  My father told me about you.  Always the soldier."),
                      {
                          Say(Pic::Jo, "Your father was a fine man.  He ran this tournament like an army."),
                          Say(Pic::Paula, "And I'm his daughter.  Don't expect me to fall in line."),
                          Say(Pic::Jo, "I expect nothing.  I only expect to win."),
                          Say(Pic::Paula, "Another girl standing in your way, Jo.  How does that feel?"),
                          Say(Pic::Jo, "Like a battle I have waited for.  Forward!"),
                      }});

    // Jo faces Myst (157 to 163).
    scenes.push_back({Pic::Jo,
                      kFinalSceneLevel,
                      Say(Pic::Jo, "Its your turn Myst!  I have waited twenty years for this day."),
                      {
                          Say(Pic::Myst, "Jo.  Are you still angry about that bet on the plains?"),
                          Say(Pic::Jo, "I lost my best chicken that day.  And my pride along with it."),
                          Say(Pic::Myst, "You called me a silly little girl.  You earned that loss."),
                          Say(Pic::Jo, "Perhaps.  And I have trained every single day since."),
                          Say(Pic::Myst, "Then stop talking and show me."),
                          Say(Pic::Jo, "Troops, to your positions!  This time, no girl beats me!"),
                      }});

    // Jo's ending: Myst and Kitty say goodbye, and Jo remembers the bet (164 to 179).
    scenes.push_back(
        {Pic::Jo,
         kEndingLevel,
         Say(Pic::Myst, "Well done, Jo.  After all these years, you finally beat me."),
         {
             Say(Pic::Jo, "I...  I won.  Twenty years, and I won."),
             Say(Pic::Myst, "Your chickens never broke formation once.  I have never seen such discipline."),
             Say(Pic::Jo, "Do not flatter me.  Just admit it.  A boy beat you."),
             Say(Pic::Myst, "A man beat me, Jo.  The boy lost that bet a long time ago."),
             Say(Pic::Jo, "...Hmph.  I suppose he did."),
             Say(Pic::Myst, "Kitty, say goodbye to the new champion."),
             Say(kKittyPic, "Meow."),
             Say(Pic::Myst, "She likes you.  That makes two of us.  Take good care of the title, Jo."),
             Say(Pic::Jo, "The plains...  I remember that day as if it were yesterday.").hides(Other),
             Say(Pic::Jo, "Twenty years ago.  A hot afternoon, the grass up to my knees.").movesTo(kPlains),
             Say(Pic::Jo, "I bet my best chicken that no girl could ever beat me."),
             Say(Pic::Jo, "She did not say a word.  She just set her scruffy little chicken down."),
             Say(Pic::Jo, "I lost my chicken, my pride and the whole afternoon."),
             Say(Pic::Jo, "I spent twenty years winning them back.  Today, I finally did."),
             Say(Pic::Jo, "Thank you, Myst.  Without that bet, I would never have become a trainer."),
         }});

    // Nina meets the town champion Paula and shows her the sword (180 to 189).
    scenes.push_back(
        {Pic::Nina,
         kTownSceneLevel,
         Say(Pic::Nina, "Paula Rose I presume?  I have come a long way to meet you."),
         {
             Say(Pic::Paula, "I'm Paula.  And you're the girl with the sword that everyone talks about."),
             Say(Pic::Nina, "Look at the hilt.  Do you know this crest?"),
             Say(Pic::Paula, "That's...  That's the Rose crest.  Where did you get it?"),
             Say(Pic::Nina, "It lay beside me when I was found as a baby, in the old ruins."),
             Say(Pic::Paula, "That's impossible.  My father only ever had one child.  Me."),
             Say(Pic::Nina, "Then somebody has kept a secret.  I mean to find out who."),
             Say(Pic::Paula, "If you want answers, you'll have to beat me first."),
             Say(Pic::Nina, "Then I will beat you, and keep asking until somebody answers."),
             Say(Pic::Paula, "Brave words.  Draw your chicken, not your sword."),
         }});

    // Myst knows the sword (190 to 199).
    scenes.push_back(
        {Pic::Nina,
         kFinalSceneLevel,
         Say(Pic::Myst, "That sword...  Where did you get that sword, girl?"),
         {
             Say(Pic::Nina, "It is the only thing I have from my parents.  Why do you care?"),
             Say(Pic::Myst, "Because I left it there.  In the ruins, beside a baby in a basket."),
             Say(Pic::Nina, "...What did you say?"),
             Say(Pic::Myst, "I am your mother, Nina.  I was young, alone and too afraid to keep you."),
             Say(Pic::Nina, "Seventeen years!  You let me grow up alone among strangers!"),
             Say(Pic::Myst, "I told myself you were safer without me.  I was wrong."),
             Say(Pic::Nina, "And my father?  Who was he?"),
             Say(Pic::Myst, "Win this fight, and I will tell you everything.  You have my word."),
             Say(Pic::Nina, "Then get ready, Mother.  I will not hold back."),
         }});

    // Nina's ending: her father's name, and the sister she did not know she had (200 to 218).
    scenes.push_back(
        {Pic::Nina,
         kEndingLevel,
         Say(Pic::Myst, "You fight like your father.  Fierce, and kind at the same time."),
         {
             Say(Pic::Nina, "You gave me your word.  Tell me who he was."),
             Say(Pic::Myst, "Mr. Rose.  The man who founded the tournament you have just won."),
             Say(Pic::Nina, "Rose...  So the crest on the sword was his."),
             Say(Pic::Myst, "It was.  He died last winter, and he never knew about you.  That is my shame."),
             Say(Pic::Nina, "I don't know if I can forgive you.  Not yet."),
             Say(Pic::Myst, "I do not ask you to.  But someone is waiting outside to meet you."),
             Say(Pic::Paula, "So it's true.  Myst told me everything.").shows(Other, img8, Pic::Paula),
             Say(Pic::Nina, "Paula...  Then you and I are..."),
             Say(Pic::Paula, "Sisters.  Half-sisters, if you want to be exact."),
             Say(Pic::Nina, "I have been alone my whole life.  I don't know how to be somebody's sister."),
             Say(Pic::Paula, "Neither do I.  But I always wished for one, you know."),
             Say(Pic::Nina, "Even one who beat you in the town championship?"),
             Say(Pic::Paula, "Especially one who did.  Father would have liked you."),
             Say(Pic::Nina, "Tell me about him.  Everything you remember."),
             Say(Pic::Paula,
                 "He loved his chickens, his tournament and very bad jokes.  You'll hear them all."),
             Say(Pic::Nina, "Then let's go home, Paula.  I think I'd like to have one."),
             Say(Pic::Paula, "Welcome home, Nina Rose."),
             Say(Pic::Nina, "Nina Rose...  I like the sound of that."),
         }});

    // There are 21 scenes, three per trainer, with 197 lines between them. One marker per scene
    // adds 21 steps, for 218, which matches kLastSceneStep, and Nina's ending marker falls on that
    // last step. All scene steps have to stay below 999, because tick treats steps 999 to 1011 as
    // credits before it looks at any scene.
    return scenes;
}
} // namespace

// Returns the same vector on every call. The ending script stores pointers to these scenes and to
// their lines, and those pointers stay valid because this vector is const and lives until the
// program exits.
const std::vector<StoryScene>& StoryScenes() {
    // makeScenes runs on the first call only. C++ initialises a function-local static exactly
    // once, even if first calls come from several threads at the same time.
    static const std::vector<StoryScene> scenes = makeScenes();
    return scenes;
}
