/*
 * Shows the loading window and runs the game's load sequence from it. A second after construction
 * Timer2 fires once and runs RunLoadSequence, which writes each step's caption into lblCaption. On
 * success Timer1 closes the window a second later. On failure the message is shown, the window
 * closes at once, and failure_ stays readable through failure() for the caller.
 */
#include "screens/core/frm_splash.h"

#include "platform/dialogs.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "screens/kit/pixel_picture.h"

#include <QLabel>

frmSplash::frmSplash(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    SetupScreen(*this, 397, 98, /*inTaskBar=*/false);
    // The wait cursor covers the whole load, which blocks inside runLoadSequence.
    setCursor(Qt::WaitCursor);
    MakeNotTopmost(*this);
    pic = MakeBackdrop(ctx, this, 0, 0, 398, 78);
    LabelStyle title;
    title.pointSize = 14.25;
    title.bold = true;
    title.color = GameColor::White;
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    Label4 = MakeLabel(this, 100, 16, 197, 24, QStringLiteral("Vorlund"), title);
    LabelStyle version = title;
    version.pointSize = 9.75;
    Label3 = MakeLabel(this, 104, 40, 189, 17, QStringLiteral("Version 1.03 FINAL -  4/15/2004"), version);
    // White on the light backdrop needs a dark edge.
    AddTextShadow(Label4, 2, 3);
    AddTextShadow(Label3, 1, 2);
    LabelStyle status;
    status.color = GameColor::Red;
    status.alignment = Qt::AlignHCenter | Qt::AlignTop;
    lblCaption = MakeLabel(this, 8, 80, 377, 17,
                           QStringLiteral("Initializing Vorlund - Starting load sequence . . ."), status);

    // Timer2 delays the load by a second so the window is drawn first; each timer stops itself, so
    // each fires only once.
    Timer2.setInterval(1000);
    Timer1.setInterval(1000);
    connect(&Timer2, &QTimer::timeout, this, &frmSplash::runLoadSequence);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        close();
    });
    Timer2.start();
}

void frmSplash::runLoadSequence() {
    Timer2.stop();
    // The callback updates the status line as each step begins; failure_ is empty when every step
    // succeeded.
    failure_ = RunLoadSequence(ctx_, [this](const QString& caption) { lblCaption->setText(caption); });
    if (failure_) {
        Timer1.stop();
        ctx_.dialogs->messageBox(failure_->message, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Vorlund"));
        close();
        return;
    }
    Timer1.start();
}
