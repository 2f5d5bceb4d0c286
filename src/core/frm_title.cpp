/*
 * Shows the title window, building it only the first time: the screen registry keeps it under
 * "frmTitle", so later calls just show it, raise it and give it focus.
 */
#include "core/frm_title.h"

#include "core/game_context.h"
#include "core/picture_library.h"
#include "platform/widgets.h"

#include <QWidget>

void ShowTitle(GameContext& ctx) {
    QWidget* title = ctx.screens.find(QStringLiteral("frmTitle"));
    if (!title) {
        title = new QWidget;
        title->setAttribute(Qt::WA_DeleteOnClose);
        SetupScreen(*title, 800, 600, /*inTaskBar=*/true, QStringLiteral("Vorlund"));
        MakePicture(title, 16, 16, 767, 569, ctx.pictures->pixmap(PicGroup::battle, 7));
        ctx.screens.add(QStringLiteral("frmTitle"), title);
    }
    title->show();
    title->raise();
    title->activateWindow();
}
