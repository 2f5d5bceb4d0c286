#include "screens/world/frm_town_parts.h"

#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/town_services.h"

#include <QFrame>
#include <QPalette>

QLabel* MakeBackdrop(GameContext& ctx, QWidget* parent, int x, int y, int width, int height) {
    QLabel* backdrop =
        MakePicture(parent, x, y, width, height, ctx.pictures ? ctx.pictures->backdropPixmap() : QPixmap());
    backdrop->setMouseTracking(true);
    return backdrop;
}

QFrame* MakeRule(QWidget* parent, int x1, int x2, int y) {
    auto* rule = new QFrame(parent);
    rule->setGeometry(x1, y, x2 - x1 + 1, 1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, GameColor::Black);
    rule->setPalette(palette);
    return rule;
}

GameLabel* MakeText(QWidget* parent, int x, int y, const QString& text, double pointSize, bool bold,
                    bool centred) {
    LabelStyle style;
    style.pointSize = pointSize;
    style.bold = bold;
    GameLabel* label = MakeLabel(parent, x, y, 0, 0, text, style);
    if (centred) {
        label->move(x - label->width() / 2, y);
    }
    return label;
}

QPixmap LibraryPixmap(GameContext& ctx, PicGroup group, int n) {
    if (!ctx.pictures || !PictureLibrary::holds(group, n)) {
        return {};
    }
    return ctx.pictures->pixmap(group, n);
}

void FinishService(GameContext& ctx, QWidget& screen, MenuController& menu, const ServiceResult& result) {
    if (result.sound >= 0 && ctx.sound) {
        ctx.sound->playEffect(result.sound);
    }
    if (!result.closes) {
        return;
    }
    menu.setActive(false);
    screen.close();
    if (!result.message.isEmpty()) {
        ShowStoryMessage(ctx, result.message);
    }
}
