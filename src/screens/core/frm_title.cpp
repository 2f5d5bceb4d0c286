/*
 * Builds the title window, which is created once and reused by ShowTitle. Its eight menu labels
 * map by position to the Item values that activate dispatches: most open a screen through the
 * navigator, the save editor asks for a password first, and Exit ends the program. open() runs on
 * every showing: it closes the game screens, resets the cursor and starts the menu music. When the
 * title becomes active during a network game, changeEvent hands the focus to the open lobby.
 */
#include "screens/core/frm_title.h"

#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"

#include <QEvent>

namespace {
// Order must match Item and kItemTops, since the menu index selects both.
constexpr std::array<const char*, 8> kItems{"Story Mode",       "Arcade/Multiplayer Mode",
                                            "Save Editor",      "Map Editor",
                                            "Stats Calculator", "Play Intro",
                                            "Options",          "Exit"};
// Top of each item; the gaps widen towards Exit.
constexpr std::array<int, 8> kItemTops{160, 200, 240, 280, 320, 376, 432, 496};

enum Item { StoryMode, ArcadeMode, SaveEditor, MapEditor, StatsCalculator, PlayIntro, Options, Exit };

// The input is compared as an exact, case-sensitive string.
const QString kPassword = QStringLiteral("MOLTQ");
const QString kPasswordPrompt =
    QStringLiteral("Enter the password that you were given when you beat the game:  ");
const QString kPasswordTitle = QStringLiteral("Password Required.");
} // namespace

frmTitle::frmTitle(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmTitle"));
    SetupScreen(*this, 800, 600, /*inTaskBar=*/true, QStringLiteral("Vorlund"));

    picture1 = MakePicture(this, 16, 16, 767, 569);
    // The arena twice its size, its middle filling the window: crisp, where stretching it was not.
    picture1->setFit(PictureLabel::Fit::Cover);
    // Moving the pointer over the picture clears the menu's highlight.
    connect(picture1, &GameLabel::mouseMoved, this, [this] { menu->clearHighlight(); });

    LabelStyle name;
    name.pointSize = 36;
    name.color = GameColor::Red;
    name.alignment = Qt::AlignHCenter | Qt::AlignTop;
    Label2 = MakeLabel(this, 8, 32, 773, 65, QStringLiteral("Vorlund"), name);

    LabelStyle version;
    version.family = QStringLiteral("MS Sans Serif");
    version.pointSize = 12;
    version.bold = true;
    version.color = GameColor::Red;
    version.alignment = Qt::AlignRight | Qt::AlignTop;
    Label1 = MakeLabel(this, 360, 88, 273, 17, QStringLiteral("Version 1.03 FINAL"), version);

    LabelStyle item;
    item.pointSize = 20.25;
    item.bold = true;
    item.color = GameColor::White;
    for (std::size_t i = 0; i < Label3.size(); ++i) {
        Label3[i] = MakeLabel(this, 0, kItemTops[i], 0, 0, QString::fromLatin1(kItems[i]), item);
        // Each item is centred on x = 400; for example, a label 300 pixels wide goes to x = 250.
        Label3[i]->move(400 - Label3[i]->width() / 2, kItemTops[i]);
    }

    LabelStyle footer;
    footer.pointSize = 9.75;
    footer.bold = true;
    // Black, as the title has it, on a pale stone band of its own: the picture behind it is dark.
    footer.color = GameColor::Black;
    footer.transparent = false;
    footer.background = QColor(0xcb, 0xdb, 0xfc);
    footer.alignment = Qt::AlignHCenter | Qt::AlignTop;
    lbl[0] =
        MakeLabel(this, 16, 568, 769, 17,
                  QStringLiteral("Train your chickens, climb the tournaments, and become the champion of "
                                 "Vorlund!"),
                  footer);

    for (QWidget* caption : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label1)}) {
        AddTextShadow(caption);
    }
    for (GameLabel* item : Label3) {
        AddTextShadow(item);
    }

    // All eight labels in kItems order, so the activated index equals Item.
    menu = MakeGameMenu(ctx, {Label3.begin(), Label3.end()}, GameColor::White, GameColor::Red, this);
    connect(menu, &MenuController::activated, this, &frmTitle::activate);
    // Escape has no back item here: it does nothing.
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) { return menu->handleKey(vk); });
}

// Runs on every showing, not just the first. Without a navigator the screen-closing step is
// skipped, and without a picture library the picture is cleared.
void frmTitle::open() {
    if (ctx_.navigator) {
        for (ScreenId screen : kGameScreens) {
            ctx_.navigator->close(screen);
        }
    }
    picture1->setPixmap(ctx_.pictures ? ctx_.pictures->pixmap(PicGroup::battle, 7) : QPixmap());
    menu->setActive(true);
    menu->setCursor(0);
    PlayTrack(ctx_, Music::Menu);
}

// Acts only for a host or client role with a navigator present. The host looks up the Server
// screen and the client the Client screen. Returns nullptr when no visible lobby is found.
QWidget* frmTitle::passFocusToLobby() {
    const byte_t role = ctx_.state.NetRole;
    if ((role != NetRoleId::Host && role != NetRoleId::Client) || !ctx_.navigator) {
        return nullptr;
    }
    // Only a lobby that is really there gets the focus.
    QWidget* lobby = ctx_.navigator->find(role == NetRoleId::Host ? ScreenId::Server : ScreenId::Client);
    if (!lobby || !lobby->isVisible()) {
        return nullptr;
    }
    lobby->raise();
    lobby->activateWindow();
    return lobby;
}

// Each time the title becomes the active window during a network game, the lobby is raised over
// it. The base call keeps Qt's own handling.
void frmTitle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        passFocusToLobby();
    }
    QWidget::changeEvent(event);
}

void frmTitle::activate(int item) {
    switch (item) {
    case StoryMode:
    case ArcadeMode:
        // FightMode is set before the Story screen opens, because that screen picks its row from
        // it.
        ctx_.state.FightMode = item == StoryMode ? FightModeId::Story : FightModeId::Arcade;
        OpenScreen(ctx_, ScreenId::Story);
        break;
    case SaveEditor:
        // Any other answer, including an empty one, leaves the title as it is.
        if (ctx_.dialogs->inputBox(kPasswordPrompt, kPasswordTitle, QString()) == kPassword) {
            OpenScreen(ctx_, ScreenId::SaveEdit);
        }
        break;
    case MapEditor:
        OpenScreen(ctx_, ScreenId::MapEditor);
        break;
    case StatsCalculator:
        OpenScreen(ctx_, ScreenId::Calculator);
        break;
    case PlayIntro:
        OpenScreen(ctx_, ScreenId::Intro);
        break;
    case Options:
        OpenScreen(ctx_, ScreenId::Options);
        break;
    case Exit:
        exitGame();
        break;
    default:
        break;
    }
}

void frmTitle::exitGame() {
    // Only put back a desktop size that start-up actually changed.
    if (!KeepsDisplay(ctx_.state) && ctx_.display && ctx_.state.ResolutionSwitched == kTrue) {
        // Restores the display only when start-up recorded a resolution switch and the state does
        // not ask to keep it.
        SwitchDisplay(ctx_.state, *ctx_.display);
    }
    // At once: no screen's closing handler runs.
    EndProgram(ctx_, 0);
}

void ShowTitle(GameContext& ctx) {
    // Reuses the registered title if there is one. A new one deletes itself on close and is
    // registered so later calls find it; without a navigator each call builds a new one.
    auto* title = ctx.navigator ? ctx.navigator->find<frmTitle>(ScreenId::Title) : nullptr;
    if (!title) {
        title = new frmTitle(ctx);
        title->setAttribute(Qt::WA_DeleteOnClose);
        if (ctx.navigator) {
            ctx.navigator->add(ScreenId::Title, title);
        }
    }
    // open() runs before showing, so the cursor, picture and music are set when the window
    // appears.
    title->open();
    title->show();
    title->raise();
    title->activateWindow();
}
