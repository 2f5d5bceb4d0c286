/*
 * Builds the shared parts of the small town screens. TownScreen lays out the backdrop, the title
 * and its rule from a Frame; a subclass makes its labels and calls setMenu, and the menu's
 * activations reach its activate. TownList adds a picture, name, locked note and four bottom
 * options, sending the arrows to step and OK to choose. FinishService turns a service result into
 * a sound, a close and a message.
 */
#include "screens/world/frm_town_parts.h"

#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/tournaments.h"
#include "rules/world/town_services.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/pixel_picture.h"

#include <QFrame>
#include <QPalette>

QLabel* MakeTownBackdrop(GameContext& ctx, QWidget* parent, int x, int y, int width, int height) {
    QLabel* backdrop = MakeBackdrop(ctx, parent, x, y, width, height);
    backdrop->setMouseTracking(true);
    return backdrop;
}

GameLabel* MakeText(QWidget* parent, int x, int y, const QString& text, double pointSize, bool bold,
                    bool centred) {
    LabelStyle style;
    style.pointSize = pointSize;
    style.bold = bold;
    // The label is made at zero size and fitted to its text, so centring uses its real width: a
    // label 80 px wide at x 105 moves to 65.
    GameLabel* label = MakeLabel(parent, x, y, 0, 0, text, style);
    if (centred) {
        label->move(x - label->width() / 2, y);
    }
    return label;
}

void FinishService(GameContext& ctx, QWidget& screen, MenuController& menu, const ServiceResult& result) {
    // A negative sound means the result plays none.
    if (result.sound >= 0) {
        ctx.sound->playEffect(result.sound);
    }
    if (!result.closes) {
        return;
    }
    // The menu stops taking keys before the close, and the message comes only after it, so it
    // shows over the map.
    menu.setActive(false);
    screen.close();
    if (!result.message.isEmpty()) {
        ShowStoryMessage(ctx, result.message);
    }
}

TownScreen::TownScreen(GameContext& ctx, const Frame& frame, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(ScreenName(frame.id));
    SetupScreen(*this, frame.size.width(), frame.size.height(), /*inTaskBar=*/false);
    backdrop = MakeTownBackdrop(ctx, this, frame.backdrop.x(), frame.backdrop.y(), frame.backdrop.width(),
                                frame.backdrop.height());
    lblTitle = MakeText(this, frame.title.x(), frame.title.y(), frame.titleText, frame.titlePointSize, true);
    // The rule runs from the title's x to ruleEnd, 32 px below the title.
    Line1 = MakeRule(this, frame.title.x(), frame.ruleEnd, frame.title.y() + 32);
}

void TownScreen::setMenu(std::vector<GameLabel*> items, int backItem) {
    menu = MakeScreenMenu(ctx_, *this, std::move(items), backItem, 0, backdrop);
    // activate is virtual, so each subclass decides what an option does.
    connect(menu, &MenuController::activated, this, [this](int option) { activate(option); });
}

void TownScreen::closeScreen() {
    menu->setActive(false);
    close();
}

namespace {
const QColor kLockColor{192, 64, 0};
} // namespace

TownList::TownList(GameContext& ctx, const Layout& layout, QWidget* parent)
    : TownScreen(ctx, layout.frame, parent) {
    imgWorld = MakePicture(this, 16, 56, 231, 209);
    lblName = MakeText(this, 256, 56, QString(), 14.25, true);
    lblLocked =
        MakeText(this, layout.locked.x(), layout.locked.y(), kLockedCaption, layout.lockedPointSize, true);
    lblLocked->setTextColor(kLockColor);
    const int xs[] = {24, 120, 208, layout.lastOptionX};
    for (int i = 0; i < 4; ++i) {
        lbl3[i] = MakeText(this, xs[i], 276, kListOptions[i], 12, true);
    }
    setMenu({lbl3[0], lbl3[1], lbl3[2], lbl3[3]}, ListOption::Return);
    // The highlight is cleared so nothing shows highlighted until the player moves or points.
    menu->clearHighlight();
}

void TownList::activate(int option) {
    switch (option) {
    case ListOption::Previous:
        step(-1);
        return;
    case ListOption::Next:
        step(1);
        return;
    case ListOption::Ok:
        choose();
        return;
    // Return, and any option not listed, closes the list.
    default:
        closeScreen();
        return;
    }
}
