/*
 * Runs the tutorial and the townsfolk talks from the speech tables. OpeningSpeech moves StoryStep
 * from 0 to 1. Each TutorialStep call then checks the row for the current step and, when its area
 * and wait match, advances StoryStep and returns at most one speech. TalkTo picks a townsperson's
 * pass or hint text.
 */
#include "rules/world/story.h"

#include <algorithm>

namespace {

// Linear search that returns the first row with a matching step, or nullptr, in which case
// TutorialStep says nothing.
const TutorialSpeech* SpeechForStep(int step) {
    for (const TutorialSpeech& t : kTutorialSpeeches) {
        if (t.step == step) {
            return &t;
        }
    }
    return nullptr;
}

bool WaitMet(const GameState& s, const TutorialSpeech& t) {
    switch (t.wait) {
    case TutorialWait::None:
        return true;
    case TutorialWait::ChickenInSlot0:
        return s.hasChicken();
    case TutorialWait::HeroAt:
        // The hero must stand exactly on (x, y); a neighbouring cell does not count.
        return s.HeroX == t.x && s.HeroY == t.y;
    }
    return false;
}

bool Passes(const GameState& s, const Townsperson& who) {
    // Reaching the person's level passes even without a chicken. The level != 0 test stops level 0
    // from passing everyone. Otherwise any occupied slot can meet the rule: a rank-2 chicken in
    // slot 1 passes a rank-2 check.
    if (who.rule == PassRule::Always || (who.level != 0 && s.GameLevel >= who.level)) {
        return true;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!s.slotOccupied(slot)) {
            continue;
        }
        switch (who.rule) {
        case PassRule::Always:
        case PassRule::RankAtLeast:
            if (s.ChickenRank[slot] >= who.rank) {
                return true;
            }
            break;
        case PassRule::SkyChicken:
            if (s.ChickenType[slot] == 4) {
                return true;
            }
            break;
        }
    }
    return false;
}

} // namespace

std::optional<Speech> OpeningSpeech(GameState& s) {
    if (s.AreaId != 0 || s.StoryStep != 0) {
        return std::nullopt;
    }
    s.StoryStep = 1;
    return TrainerSpeech(s,
                         QStringLiteral("Hello.  I'm ") + s.TrainerName + QLatin1String(kOpeningSpeechTail));
}

std::optional<Speech> TutorialStep(GameState& s) {
    const TutorialSpeech* t = SpeechForStep(s.StoryStep);
    if (!t || t->area != s.AreaId || !WaitMet(s, *t)) {
        return std::nullopt;
    }
    // StoryStep advances before the text is picked, so a trainer missing from the ability table
    // still leaves step 2, with no speech.
    s.StoryStep = t->next;
    if (t->text) {
        return TrainerSpeech(s, QString::fromUtf8(t->text));
    }
    for (const TrainerAbilitySpeech& a : kTrainerAbilitySpeeches) {
        if (s.TrainerName == QLatin1String(a.trainer)) {
            return TrainerSpeech(s, QString::fromUtf8(a.text));
        }
    }
    return std::nullopt;
}

const Townsperson* TownspersonAt(int area, int x, int y) {
    const auto it = std::find_if(kTownsfolk.begin(), kTownsfolk.end(), [&](const Townsperson& t) {
        return t.area == area && t.x == x && t.y == y;
    });
    return it == kTownsfolk.end() ? nullptr : &*it;
}

Speech TalkTo(GameState& s, const Townsperson& who) {
    const bool pass = Passes(s, who);
    if (pass && who.level > s.GameLevel) {
        s.GameLevel = who.level;
    }
    // The pass text is used when the check passes or when there is no hint, as for the Always
    // shopkeepers.
    const char* text = pass || !who.hintText ? who.passText : who.hintText;
    return Speech{QString::fromUtf8(who.name), who.portrait, QString::fromUtf8(text)};
}
