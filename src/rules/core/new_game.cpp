/*
 * Runs the new-game screen. The carousel is an index into kRoster that browsing steps with
 * wrap-around. ShowCarouselTrainer copies the indexed trainer's picture and name into the state.
 * StartNewGame resets the game and chooses between the tutorial in town and the area list.
 * PlaceHeroAtStart then sets the hero's starting square.
 */
#include "rules/core/new_game.h"

// Sized from kRoster, so a biography too many fails to compile.
const std::array<const char*, kRoster.size()> kBiographies{
    // Frank
    "Frank is well known all over the region.  He brings a chicken to its full potential faster than "
    "anyone, above all its power.  His one flaw: his chickens are never quick on their feet.",
    // Marlee
    "Marlee is a newcomer and Kan's younger sister.  She looks up to Myst, the first woman ever to win the "
    "tournament.  Her chickens are good at defense but poor at power, and she gives them extra snacks in "
    "battle.",
    // Jo
    "Jo is a general by nature.  His chickens are better behaved and more willing to fight, but poor at "
    "defense.  He lost a bet to Myst once, and he vows no girl will ever beat him again.",
    // Kan
    "Kan is Marlee's older brother.  Last year he nearly beat Myst with the rarest chicken of all.  He "
    "relies on fast attacks and quick chickens, but their defense is weak.",
    // Ryu
    "Little is known about Ryu, except that he likes pretty girls and fame.  His chickens fight faster "
    "and defend better than most, but they are short on health.",
    // Paula
    "Paula is the daughter of Mr. Rose, the founder of the Town Tournament.  Her chickens use their "
    "special moves at a lower cost and have strong health, but weak defense.",
    // Nina
    "Nina is an orphan who carries a sword, and somehow she is related to the Rose family.  Her chickens "
    "have strong health but weak power, and they gain +1 armor in battle.",
};

const TrainerInfo& CarouselTrainer(const GameState& s) {
    // The modulo keeps a stored index past the roster's end in bounds: with seven trainers, 9
    // shows entry 2.
    return kRoster[s.NewGameCarousel % kRoster.size()];
}

void ShowCarouselTrainer(GameState& s) {
    // The stored index is normalised first, so later reads of NewGameCarousel agree with the
    // trainer shown.
    s.NewGameCarousel = static_cast<byte_t>(s.NewGameCarousel % kRoster.size());
    const TrainerInfo& t = CarouselTrainer(s);
    s.TrainerPic = t.pic;
    s.TrainerName = QString::fromLatin1(t.name);
}

void StepCarousel(GameState& s, int delta) {
    const int count = static_cast<int>(kRoster.size());
    // Adding count before the last modulo keeps a backward step non-negative: with seven trainers
    // at 0, delta -1 gives (0 + -1 + 7) % 7 = 6, the last trainer.
    const int pos = (s.NewGameCarousel % count + delta % count + count) % count;
    s.NewGameCarousel = static_cast<byte_t>(pos);
    ShowCarouselTrainer(s);
}

NewGameNext StartNewGame(GameState& s, bool training) {
    // The reset runs first, and the fields below are written over its result.
    ResetGame(s);
    if (training) {
        s.StoryStep = 0;
        s.AreaId = 0;
        return NewGameNext::TownMap;
    }
    s.AreaId = kSkipTutorialArea;
    s.StoryStep = 50;
    return NewGameNext::AreaList;
}

void PlaceHeroAtStart(GameState& s) {
    s.HeroX = kStartHeroX;
    s.HeroY = kStartHeroY;
}
