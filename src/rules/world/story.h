#pragma once

#include <QString>
#include <array>
#include <optional>

#include "rules/core/game_state.h"
#include "rules/world/dialogue.h"

// What a tutorial speech waits for besides its step and area.
enum class TutorialWait : byte_t { None, ChickenInSlot0, HeroAt };

// One speech of the tutorial: shown at `step` in `area` once the wait is met, then the tutorial moves to
// `next`. Step 2 has no text of its own: it is the trainer's ability below.
struct TutorialSpeech {
    byte_t step;
    byte_t area; // 0 town, 1 Desert
    TutorialWait wait;
    byte_t x, y; // the place for TutorialWait::HeroAt
    const char* text;
    byte_t next;
};
extern const std::array<TutorialSpeech, 36> kTutorialSpeeches;

// Step 2: each trainer's special ability, chosen by TrainerName.
struct TrainerAbilitySpeech {
    const char* trainer;
    const char* text;
};
extern const std::array<TrainerAbilitySpeech, 7> kTrainerAbilitySpeeches;
inline const QString kAbilityOpening = QStringLiteral("Take me for example.  My special ability is ");

// The trainer's greeting: "Hello.  I'm " + name + this.
extern const char* const kOpeningSpeechTail;

// What a townsperson needs to see before the pass speech.
enum class PassRule : byte_t { Always, RankAtLeast, SkyChicken };

struct Townsperson {
    const char* name;
    byte_t portrait;
    byte_t area, x, y;
    PassRule rule;
    byte_t rank;  // for PassRule::RankAtLeast
    byte_t level; // GameLevel the pass speech raises to (0: none); reaching it also passes
    const char* passText;
    const char* hintText; // nullptr when the pass speech is always said
};
extern const std::array<Townsperson, 9> kTownsfolk;

// When the map opens in town on a fresh training game: the greeting, and the tutorial starts.
std::optional<Speech> OpeningSpeech(GameState& s);
// One tutorial step: at most one speech, and StoryStep moves on when its place and wait are met.
std::optional<Speech> TutorialStep(GameState& s);

// The townsperson standing on this cell, if any.
const Townsperson* TownspersonAt(int area, int x, int y);
// A talk: the pass speech (raising GameLevel, never lowering it) or the hint.
Speech TalkTo(GameState& s, const Townsperson& who);
