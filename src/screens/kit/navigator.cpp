/*
 * Keeps one opener per ScreenId in a fixed array indexed by the enum, and a hash from ScreenId to
 * guarded pointers of the screens now loaded. open() runs the opener and turns a std::exception
 * into an error message box. add(), find() and close() keep the loaded set, and the free functions
 * go through the context's navigator when there is one.
 */
#include "screens/kit/navigator.h"

#include "platform/dialogs.h"
#include "rules/core/game_context.h"

#include <exception>

namespace {
// Indexed by ScreenId, so its order must follow the enum: MapEditor, the tenth, is named frmMain.
constexpr std::array<const char*, static_cast<std::size_t>(ScreenId::Count)> kScreenNames{
    "frmTitle",    "frmSplash",      "frmStory",  "frmNew",        "frmGame",   "frmArcade",  "frmServer",
    "frmClient",   "frmSaveEdit",    "frmMain",   "frmCalculator", "frmIntro",  "frmOptions", "frmMap",
    "frmOptions2", "frmCharacter",   "frmChoose", "frmFight",      "frmFight2", "frmEnd",     "frmKill",
    "frmItems",    "frmTournaments", "frmWorlds", "frmMagazine"};

std::size_t indexOf(ScreenId id) {
    return static_cast<std::size_t>(id);
}
} // namespace

const std::array<ScreenId, 20> kGameScreens{
    ScreenId::Map,      ScreenId::Options2, ScreenId::Options,     ScreenId::Character, ScreenId::Splash,
    ScreenId::Choose,   ScreenId::Game,     ScreenId::New,         ScreenId::Fight,     ScreenId::Story,
    ScreenId::Arcade,   ScreenId::Client,   ScreenId::End,         ScreenId::Intro,     ScreenId::Kill,
    ScreenId::SaveEdit, ScreenId::Server,   ScreenId::Tournaments, ScreenId::Worlds,    ScreenId::Fight2};

QString ScreenName(ScreenId id) {
    return QString::fromLatin1(kScreenNames.at(indexOf(id)));
}

void Navigator::setOpener(ScreenId id, Opener opener) {
    // at() throws for Count or any value outside the enum; a later call replaces the earlier
    // opener.
    openers_.at(indexOf(id)) = std::move(opener);
}

bool Navigator::hasOpener(ScreenId id) const {
    return static_cast<bool>(openers_.at(indexOf(id)));
}

void Navigator::open(ScreenId id) {
    const Opener& opener = openers_.at(indexOf(id));
    if (!opener) {
        return;
    }
    try {
        opener(ctx_);
    } catch (const std::exception& error) {
        ctx_.dialogs->messageBox(QStringLiteral("Error!  ") + QString::fromLocal8Bit(error.what()));
    }
}

void Navigator::add(ScreenId id, QWidget* screen) {
    if (screen && screen->objectName().isEmpty()) {
        screen->setObjectName(ScreenName(id));
    }
    // The QPointer turns null when the screen is destroyed, so find() then returns nullptr
    // although the key stays; adding the same id again replaces the entry.
    loaded_[static_cast<int>(id)] = screen;
}

QWidget* Navigator::find(ScreenId id) const {
    const auto it = loaded_.constFind(static_cast<int>(id));
    return it == loaded_.constEnd() ? nullptr : it->data();
}

void Navigator::close(ScreenId id) {
    if (QWidget* screen = find(id)) {
        screen->close();
    }
    loaded_.remove(static_cast<int>(id));
}

void Navigator::closeAll(std::initializer_list<ScreenId> ids) {
    for (ScreenId id : ids) {
        close(id);
    }
}

void OpenScreen(GameContext& ctx, ScreenId id) {
    if (ctx.navigator) {
        ctx.navigator->open(id);
    }
}

void ShowModalScreen(GameContext& ctx, ScreenId id, QWidget& screen) {
    if (ctx.navigator) {
        ctx.navigator->add(id, &screen);
    }
    ctx.dialogs->showModal(screen);
}
