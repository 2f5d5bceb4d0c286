#pragma once

#include <QWidget>
#include <array>

#include "platform/sim_clock.h"
#include "rules/cutscenes/cutscene_view.h"

struct GameContext;
class GameLabel;
class QLabel;
class QTimer;

// Where a slide show puts a figure, by its picture control number.
struct FigurePlace {
    int place;
    QRect rect;
};

// The part the intro and the story scenes share: an 800 x 600 black screen with the backdrop, the
// speaker's portrait, the line and the figures, drawn from a CutsceneView, and tmrShow mirroring the
// player's timer. Keys anywhere on the screen go to pressKey.
class CutsceneScreen : public QWidget {
    Q_OBJECT
public:
    // One step of tmrShow.
    virtual void tick() = 0;
    // Any key.
    virtual void pressKey() = 0;

    QLabel* Image2 = nullptr; // backdrop
    QLabel* Image1 = nullptr; // portrait
    GameLabel* Label2 = nullptr;
    // Figures by control number; only the screen's own places exist.
    std::array<QLabel*, kFigurePlaces> pic{};
    QTimer* tmrShow = nullptr;

protected:
    CutsceneScreen(GameContext& ctx, const QString& objectName, std::initializer_list<FigurePlace> places);
    // Draws the view and sets tmrShow running or not.
    void draw(const CutsceneView& view, TickTimer timer);

    GameContext& ctx_;
};
