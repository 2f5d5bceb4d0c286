#include "screens/core/frm_new.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/new_game.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "rules/world/map_area.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"

#include <QCheckBox>
#include <QFrame>

namespace {
enum Item { Previous, Ok, Next, Return };

const char* StatName(Stat stat) {
    switch (stat) {
    case Stat::Health:
        return "Health";
    case Stat::Power:
        return "Power";
    case Stat::Defense:
        return "Defense";
    case Stat::Speed:
        return "Speed";
    case Stat::None:
        break;
    }
    return "";
}
} // namespace

frmNew::frmNew(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmNew"));
    SetupScreen(*this, 419, 313, /*inTaskBar=*/false);
    backdrop = MakeBackdrop(ctx, this, 8, 8, 401, 297);
    backdrop->setMouseTracking(true);

    LabelStyle heading;
    heading.pointSize = 14.25;
    heading.bold = true;
    lbl[1] = MakeLabel(this, 24, 16, 0, 0, kNewGameHeading, heading);

    Line1 = MakeRule(this, 24, 392, 48);

    imgPic = MakePicture(this, 24, 64, 62, 65);

    LabelStyle caption;
    caption.bold = true;
    LabelStyle value;
    value.color = GameColor::White;
    value.transparent = false;
    value.background = GameColor::Black;
    value.alignment = Qt::AlignHCenter | Qt::AlignTop;
    const char* captions[] = {"Name:", "Special:", "Strength:", "Weakness:"};
    const int valueIndex[] = {12, 3, 5, 7};
    for (int row = 0; row < 4; ++row) {
        const int y = 64 + 16 * row;
        lbl[2 * row] = MakeLabel(this, 96, y, 0, 0, QString::fromLatin1(captions[row]), caption);
        lbl[valueIndex[row]] = MakeLabel(this, 176, y, 209, 17, QString(), value);
    }

    // The black ground is its own panel so the style keeps drawing the box's light indicator.
    auto* checkGround = new QFrame(this);
    checkGround->setGeometry(176, 128, 209, 17);
    checkGround->setStyleSheet(QStringLiteral("background-color: #000000;"));
    chkHard = new QCheckBox(kTrainingModeCaption, this);
    chkHard->setGeometry(176, 128, 209, 17);
    chkHard->setFont(GameFont(QStringLiteral("Arial"), 8.25));
    QPalette check = chkHard->palette();
    check.setColor(QPalette::WindowText, GameColor::Red);
    chkHard->setPalette(check);
    chkHard->setChecked(false);

    LabelStyle help;
    help.pointSize = 9.75;
    help.bold = true;
    lblHelp = MakeLabel(this, 32, 152, 348, 109, QString(), help);
    lblHelp->setWordWrap(true);

    LabelStyle item;
    item.pointSize = 12;
    item.bold = true;
    const char* items[] = {"<---", "(OK)", "--->", "(Return)"};
    const int itemX[] = {24, 80, 144, 328};
    for (int i = 0; i < 4; ++i) {
        lbl3[i] = MakeLabel(this, itemX[i], 272, 0, 0, QString::fromLatin1(items[i]), item);
    }

    menu = MakeScreenMenu(ctx, *this, {lbl3[0], lbl3[1], lbl3[2], lbl3[3]}, Return, Previous, backdrop);
    connect(menu, &MenuController::activated, this, &frmNew::activate);
    // The taunt key (a pad's X) ticks Training Mode, so the box is in reach without Tab; the box itself
    // takes no focus, or Space would tick it twice.
    chkHard->setFocusPolicy(Qt::NoFocus);
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) {
        if (vk != ctx_.state.KeyTaunt) {
            return false;
        }
        chkHard->toggle();
        return true;
    });

    showTrainer();
}

void frmNew::showTrainer() {
    ShowCarouselTrainer(ctx_.state);
    const TrainerInfo& t = CarouselTrainer(ctx_.state);
    SetCaption(lbl[12], QString::fromLatin1(t.name));
    SetCaption(lbl[3], QString::fromLatin1(t.special));
    SetCaption(lbl[5], QString::fromLatin1(StatName(t.strength)));
    SetCaption(lbl[7], QString::fromLatin1(StatName(t.weakness)));
    SetCaption(lblHelp, QString::fromUtf8(kBiographies[ctx_.state.NewGameCarousel]));
    imgPic->setPixmap(ctx_.pictures ? ctx_.pictures->pixmap(PicGroup::img, t.pic) : QPixmap());
    // The player's trainer follows the carousel even when the screen is left without starting.
    ctx_.state.TrainerName = lbl[12]->text();
}

void frmNew::activate(int item) {
    switch (item) {
    case Previous:
        StepCarousel(ctx_.state, -1);
        showTrainer();
        break;
    case Next:
        StepCarousel(ctx_.state, +1);
        showTrainer();
        break;
    case Return:
        close();
        break;
    case Ok:
        start();
        break;
    default:
        break;
    }
}

void frmNew::start() {
    GameState& s = ctx_.state;
    if (StartNewGame(s, chkHard->isChecked()) == NewGameNext::AreaList) {
        close();
        OpenScreen(ctx_, ScreenId::Worlds);
        return;
    }
    // Without the town's map there is nothing to walk on; the player stays here.
    if (!LoadMapArea(ctx_)) {
        return;
    }
    // The map draws the hero where HeroX and HeroY say, so the start cell is set before it opens.
    PlaceHeroAtStart(s);
    close();
    OpenScreen(ctx_, ScreenId::Map);
    if (ctx_.navigator) {
        // Hidden rather than destroyed: the title's own handler is still below us on the call stack.
        if (QWidget* title = ctx_.navigator->find(ScreenId::Title); title && title->isVisible()) {
            title->hide();
        }
    }
    PlayTrack(ctx_, s.MusicTrack);
}

void ShowNew(GameContext& ctx) {
    frmNew screen(ctx);
    ShowModalScreen(ctx, ScreenId::New, screen);
}
