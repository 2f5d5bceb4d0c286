#pragma once

#include <QString>
#include <array>

#include "rules/core/game_state.h"
#include "rules/core/tables.h"

// The trainers' biographies on the new-game screen, in roster order.
extern const std::array<const char*, kRoster.size()> kBiographies;

inline const QString kNewGameHeading = QStringLiteral("Choose Your Trainer");
inline const QString kTrainingModeCaption = QStringLiteral("Training Mode - Learn How To Play");

// Where a training game starts: column 4, row 22 of the town.
constexpr byte_t kStartHeroX = 4;
constexpr byte_t kStartHeroY = 22;
// Without the tutorial the area only has to be neither the town nor the Desert, so the area list offers
// both as the first destination.
constexpr byte_t kSkipTutorialArea = 2;

// The roster entry the carousel shows.
const TrainerInfo& CarouselTrainer(const GameState& s);
// Makes the shown trainer the player's (TrainerPic, TrainerName), as browsing does.
void ShowCarouselTrainer(GameState& s);
// Moves the carousel by one (-1 or +1) with wrap and shows that trainer.
void StepCarousel(GameState& s, int delta);

enum class NewGameNext { TownMap, AreaList };
// "(OK)": a fresh game for the shown trainer; with training the tutorial starts in town, without it the
// tutorial is over and the area list picks the start. The hero's position is set by PlaceHeroAtStart once
// the map is up.
NewGameNext StartNewGame(GameState& s, bool training);
void PlaceHeroAtStart(GameState& s);
