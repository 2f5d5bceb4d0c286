/*
 * Chicken chooser: FillChickenCard builds one card of widgets for a slot from ChickenCardFor and
 * is also used by the status screen. frmChoose lays out three cards, each with an OK caption, plus
 * a cancel caption, as a TownScreen menu. activate passes the chosen option to ChooseCard and acts
 * on the returned step: stay, show a message, or close and open the tournaments or healing screen.
 */
#include "screens/world/frm_choose.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/world/in_game_menu.h"
#include "rules/world/tournaments.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"
#include "screens/world/frm_town_parts.h"

#include <algorithm>
#include <vector>

namespace {
// Cards stand this far apart; a name may start a little left of the card's lines.
constexpr int kCardWidth = 104;
// Limits FillChickenCard uses to keep a centred name inside its card's column.
constexpr int kCardNameSlack = 6;
} // namespace

void FillChickenCard(GameContext& ctx, QWidget* parent, ChickenCardControls& card, int slot,
                     const ChickenCardLayout& at) {
    // An empty slot has no content: every widget is still created, with empty text and pictures,
    // and hidden at the end.
    const std::optional<ChickenCard> content = ChickenCardFor(ctx.state, slot);
    const auto pixmap = [&](PicGroup group, int n) {
        return content ? LibraryPixmap(ctx, group, n) : QPixmap();
    };
    card.picture = MakePicture(parent, at.pictureX, at.pictureY, 57, 57,
                               pixmap(PicGroup::Image4, content ? content->picture : 0));
    card.name =
        MakeText(parent, at.pictureX + 28, at.nameY, content ? content->name : QString(), 8.25, true, true);
    // Centred under the picture, but a long name stays within its own column.
    const int nameX =
        std::clamp(card.name->x(), at.linesX - kCardNameSlack,
                   std::max(at.linesX - kCardNameSlack, at.linesX + kCardWidth - card.name->width()));
    // The name may start at most 6 px left of the lines and must end by linesX + 104; the max
    // keeps the upper bound from falling below the lower, as std::clamp requires. For linesX 24
    // and a 60 px name, x stays between 18 and 68; a 120 px name gets both bounds at 18 and starts
    // there.
    card.name->move(nameX, card.name->y());
    // Line order is HP, power, defense, speed, exp, exp to next, rank and type, so index 6 is the
    // rank line.
    const QString lines[] = {content ? content->hp : QString(),      content ? content->power : QString(),
                             content ? content->defense : QString(), content ? content->speed : QString(),
                             content ? content->exp : QString(),     content ? content->expNext : QString(),
                             content ? content->rank : QString(),    content ? content->type : QString()};
    for (int i = 0; i < 8; ++i) {
        card.lines[i] = MakeText(parent, at.linesX, at.lineY[i], lines[i], 8.25, true);
    }
    card.weaponIcon = MakePicture(parent, at.iconsX, at.weaponY, 17, 17, pixmap(PicGroup::weapon, 0));
    card.attack =
        MakeText(parent, at.iconsX + 26, at.weaponY, content ? content->attack : QString(), 9.75, true);
    card.armorIcon = MakePicture(parent, at.iconsX, at.armorY, 17, 17, pixmap(PicGroup::arm, 0));
    card.armor =
        MakeText(parent, at.iconsX + 26, at.armorY, content ? content->armor : QString(), 9.75, true);
    // Every part of the card shares the slot's visibility.
    std::vector<QWidget*> parts{card.picture, card.name,      card.weaponIcon,
                                card.attack,  card.armorIcon, card.armor};
    parts.insert(parts.end(), card.lines.begin(), card.lines.end());
    for (QWidget* part : parts) {
        part->setVisible(content.has_value());
    }
}

frmChoose::frmChoose(GameContext& ctx, QWidget* parent)
    : TownScreen(
          ctx,
          {ScreenId::Choose, {411, 374}, {0, 0, 411, 374}, {24, 16}, ChooserTitle(ctx.state), 14.25, 386},
          parent) {
    // Card i starts at xs[i]; its lines start 8 px further left, and its OK caption sits 28 px
    // right, under the picture.
    const int xs[] = {32, 136, 240};
    for (int i = 0; i < kSlotCount; ++i) {
        const ChickenCardLayout layout{xs[i], 56,  112, xs[i] - 8, {136, 152, 168, 184, 200, 216, 232, 248},
                                       xs[i], 272, 296};
        FillChickenCard(ctx, this, cards[i], i, layout);
        lbl3[i] = MakeText(this, xs[i] + 28, 336, kChooserOkCaption, 12, true, true);
    }
    lbl3[kChooserCancelOption] = MakeText(this, 330, 336, kChooserCancelCaption, 12, true);
    setMenu({lbl3[0], lbl3[1], lbl3[2], lbl3[3]}, kChooserCancelOption);
    // No option is highlighted when the chooser opens.
    menu->clearHighlight();
}

void frmChoose::activate(int option) {
    // Nothing leaves the chooser open as it is; NoHealingNeeded shows a message and also keeps it
    // open.
    const ChooserStep step = ChooseCard(ctx_.state, option);
    switch (step) {
    case ChooserStep::Nothing:
        return;
    case ChooserStep::NoHealingNeeded:
        ctx_.dialogs->messageBox(kNoHealingNeededMessage, MsgButtons::Ok, MsgIcon::None);
        return;
    default:
        break;
    }
    // Every other step closes the chooser before any next screen is opened.
    closeScreen();
    if (step == ChooserStep::OpenTournaments) {
        OpenScreen(ctx_, ScreenId::Tournaments);
    } else if (step == ChooserStep::OpenHealing) {
        OpenScreen(ctx_, ScreenId::Kill);
    }
}

// The chooser lives on the stack while ShowModalScreen runs it.
void ShowChoose(GameContext& ctx) {
    frmChoose chooser(ctx);
    ShowModalScreen(ctx, ScreenId::Choose, chooser);
}
