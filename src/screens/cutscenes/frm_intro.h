#pragma once

#include "rules/cutscenes/intro_script.h"
#include "screens/cutscenes/frm_cutscene.h"

// The intro: the rivals introduce themselves one line every six seconds; any key goes back to the title.
class frmIntro : public CutsceneScreen {
    Q_OBJECT
public:
    explicit frmIntro(GameContext& ctx);

    void tick() override;
    void pressKey() override;
    const IntroPlayer& player() const { return player_; }

private:
    void finish(CutsceneEnd end);
    IntroPlayer player_;
};

// Shows the intro modally and returns once it has closed.
void ShowIntro(GameContext& ctx);
