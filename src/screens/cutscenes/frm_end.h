#pragma once

#include "rules/cutscenes/ending_script.h"
#include "screens/cutscenes/frm_cutscene.h"

// The story scenes: the meeting before the town championship and before the final (a key skips them),
// and the ending with the credits, which waits for "THE END" before a key leads back to the title.
class frmEnd : public CutsceneScreen {
    Q_OBJECT
public:
    explicit frmEnd(GameContext& ctx);

    void tick() override;
    void pressKey() override;
    const EndingPlayer& player() const { return player_; }
    // The player asked to go back to the title once the screen has closed.
    bool leadsToTitle() const { return toTitle_; }

private:
    void finish(CutsceneEnd end);
    EndingPlayer player_;
    bool toTitle_ = false;
};

// Shows the scene for GameLevel and TrainerPic modally. After the credits it closes the map and shows the
// title; otherwise the caller goes on (the fight starts).
void ShowEnd(GameContext& ctx);
