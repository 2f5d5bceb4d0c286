#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "rules/core/picture_library.h"
#include "screens/kit/navigator.h"

struct GameContext;
struct ServiceResult;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// Pieces the small town screens share: the common backdrop and labels in the game's fonts.

// The common backdrop over (x, y, w, h); it reports mouse moves so a menu can re-highlight.
QLabel* MakeTownBackdrop(GameContext& ctx, QWidget* parent, int x, int y, int width, int height);
// Arial text at (x, y), sized to fit; centred on x when `centred`.
GameLabel* MakeText(QWidget* parent, int x, int y, const QString& text, double pointSize, bool bold,
                    bool centred = false);
// Carries out a town service's answer: its sound; when it closes the screen, the menu stops taking keys, the
// screen closes and its message follows over the map.
void FinishService(GameContext& ctx, QWidget& screen, MenuController& menu, const ServiceResult& result);

// The small town screens' frame: the common backdrop, the title over a black rule 32 pixels below it (from
// the title's x to `ruleEnd`), and a menu of the screen's own labels. A screen makes its labels, then calls
// setMenu; each activation comes to activate().
class TownScreen : public QWidget {
    Q_OBJECT
public:
    QLabel* backdrop = nullptr;
    GameLabel* lblTitle = nullptr;
    QFrame* Line1 = nullptr;
    MenuController* menu = nullptr;

protected:
    struct Frame {
        ScreenId id;
        QSize size;
        QRect backdrop;
        QPoint title;
        QString titleText;
        double titlePointSize = 0;
        int ruleEnd = 0;
    };
    TownScreen(GameContext& ctx, const Frame& frame, QWidget* parent);
    // The menu over `items`, Escape choosing `backItem`, the cursor on the first.
    void setMenu(std::vector<GameLabel*> items, int backItem);
    virtual void activate(int option) = 0;
    // The menu stops taking keys and the screen closes.
    void closeScreen();

    GameContext& ctx_;
};

// The two town lists (areas, tournaments): a picture with its name and a locked note, and "<---", "(OK)",
// "--->", "(Return)" along the bottom. Nothing is drawn highlighted until the player moves or points.
class TownList : public TownScreen {
    Q_OBJECT
public:
    QLabel* imgWorld = nullptr;
    GameLabel* lblName = nullptr;
    GameLabel* lblLocked = nullptr;
    std::array<GameLabel*, 4> lbl3{}; // "<---", "(OK)", "--->", "(Return)"

protected:
    struct Layout {
        Frame frame;
        int lastOptionX = 0; // "(Return)"
        QPoint locked;
        double lockedPointSize = 0;
    };
    TownList(GameContext& ctx, const Layout& layout, QWidget* parent);
    // "<---" and "--->".
    virtual void step(int delta) = 0;
    // "(OK)".
    virtual void choose() = 0;

private:
    void activate(int option) final;
};
