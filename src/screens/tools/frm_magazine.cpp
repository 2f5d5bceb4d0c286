/*
 * Opens the community board from a library loaded at run time. OpenBoardFrom loads the library at
 * a path and looks up its entry point as a factory. It builds the board widget with the address
 * read from the player's extra settings file, registers it with the navigator when there is one,
 * and shows it modally. ShowMagazine only picks the library beside the executable. A failure to
 * load the library or to find its entry point ends in an error message box and no board.
 */
#include "screens/tools/frm_magazine.h"

#include "platform/dialogs.h"
#include "rules/core/extra_settings.h"
#include "rules/core/game_context.h"
#include "rules/tools/board_module.h"
#include "screens/kit/navigator.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QWidget>

#include <memory>

namespace {
using CreateBoard = QWidget* (*)(Dialogs*, const QString*);
} // namespace

void OpenBoardFrom(GameContext& ctx, const QString& modulePath) {
    // The web engine costs start-up time and memory even unused, so it is loaded only here, and stays
    // loaded once it has been (unloading it is not safe).
    QLibrary module(modulePath);
    if (!module.load()) {
        ctx.dialogs->messageBox(QStringLiteral("The community board could not be loaded.  ") +
                                    module.errorString(),
                                MsgButtons::Ok, MsgIcon::Error, QString());
        return;
    }
    // resolve gives null when the entry point is absent, and the check below turns that into the
    // same message as a failed load.
    const auto create = reinterpret_cast<CreateBoard>(module.resolve(kBoardEntryPoint));
    if (!create) {
        ctx.dialogs->messageBox(QStringLiteral("The community board could not be loaded.  ") +
                                    module.errorString(),
                                MsgButtons::Ok, MsgIcon::Error, QString());
        return;
    }
    const QString address = BoardAddress(ReadExtraSettings(PlayerFile(ctx, kExtraSettingsFile)));
    // The widget is owned here and deleted when the function returns, after showModal.
    std::unique_ptr<QWidget> board(create(ctx.dialogs, &address));
    if (ctx.navigator) {
        ctx.navigator->add(ScreenId::Magazine, board.get());
    }
    ctx.dialogs->showModal(*board);
}

void ShowMagazine(GameContext& ctx) {
    OpenBoardFrom(ctx, QCoreApplication::applicationDirPath() + QLatin1Char('/') + kBoardModuleName);
}
