/*
 * Status screen: on a town backdrop it shows the trainer's picture and name, cash and snacks, and
 * one chicken card per slot, built by FillChickenCard with positions for this screen. Values are
 * read once from the game state at construction. Clicking OK or pressing any key runs finish,
 * which plays the select sound and closes. An event filter on the backdrop and the OK label turns
 * OK dark red while the pointer is over it.
 */
#include "screens/world/frm_character.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/in_game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"
#include "screens/world/frm_town_parts.h"

#include <QEvent>

namespace {
// Inside the backdrop's frame, right of the trainer's picture.
constexpr int kMoneyRight = 385;
// The money labels are placed from 385 - 100 = 285 and are 100 px wide, so their right edge is at
// 385.
constexpr int kMoneyWidth = 100;
} // namespace

frmCharacter::frmCharacter(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(ScreenName(ScreenId::Character));
    SetupScreen(*this, 419, 313, /*inTaskBar=*/false);
    picture = MakeTownBackdrop(ctx, this, 8, 8, 401, 297);
    // The backdrop's mouse moves reach eventFilter, which turns OK back to black when the pointer
    // leaves it.
    picture->installEventFilter(this);
    const GameState& s = ctx.state;
    imgTrainer = MakePicture(picture, 328, 16, 57, 57, LibraryPixmap(ctx, PicGroup::img, s.TrainerPic));
    lblTrainer = MakeText(picture, 356, 88, s.TrainerName, 8.25, true, true);
    lblCash = MakeText(picture, 343, 120, StatusCashCaption(s), 8.25, true);
    lblSnacks = MakeText(picture, 320, 136, StatusSnacksCaption(s), 8.25, true);
    // Cash and snacks end at one right edge inside the frame, so "Cash: 999" is not cut by it.
    for (GameLabel* label : {lblCash, lblSnacks}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setGeometry(kMoneyRight - kMoneyWidth, label->y(), kMoneyWidth, label->height());
    }
    lblNoChickens = MakeText(picture, 24, 128, kNoChickensYet, 8.25, true);
    // Shown only when the state has no chicken.
    lblNoChickens->setVisible(!s.hasChicken());
    const int lineXs[] = {16, 120, 224};
    const int pictureXs[] = {16, 112, 216};
    for (int i = 0; i < kSlotCount; ++i) {
        const ChickenCardLayout layout{
            pictureXs[i], 16, 80, lineXs[i], {104, 120, 136, 152, 176, 192, 208, 224}, lineXs[i], 248, 272};
        FillChickenCard(ctx, picture, cards[i], i, layout);
        // The rank line stands 20 px further right.
        cards[i].lines[6]->move(cards[i].lines[6]->x() + 20, cards[i].lines[6]->y());
    }
    lblOk = MakeText(picture, 312, 256, QStringLiteral("( OK )"), 12, true);
    // Tracking lets OK receive moves without a button held, so the hover colour follows the
    // pointer.
    lblOk->setMouseTracking(true);
    lblOk->installEventFilter(this);
    connect(lblOk, &GameLabel::clicked, this, &frmCharacter::finish);
    // Every key is taken by this screen and closes it.
    InstallKeyPreview(*this, [this](int, Qt::KeyboardModifiers) {
        finish();
        return true;
    });
}

bool frmCharacter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        lblOk->setTextColor(watched == lblOk ? GameColor::DarkRed : GameColor::Black);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCharacter::finish() {
    // A second click or key after the screen has closed neither plays the sound nor closes again.
    if (!isVisible()) {
        return;
    }
    PlaySelectSound(ctx_);
    close();
}

void ShowCharacter(GameContext& ctx) {
    frmCharacter status(ctx);
    ShowModalScreen(ctx, ScreenId::Character, status);
}
