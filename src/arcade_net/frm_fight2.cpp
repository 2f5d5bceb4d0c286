/*
 * Turns the shared fight screen into a networked duel. create() builds a NetFight on the link and
 * prepares it, builds the frmFight screen on its remote opponent, makes itself that screen's child
 * and attaches the engine. Only then does build() rewire the screen: the computer's taunt timer
 * gives way to taunts that arrive through NetFight, and both fight endings go to onFightOver. It
 * also adds the give-up and lag-warning labels. lagWarning() keeps the warning visible while calls
 * keep coming.
 */
#include "arcade_net/frm_fight2.h"

#include "core/game_context.h"
#include "core/picture_library.h"
#include "fight/frm_fight.h"
#include "platform/widgets.h"
#include "ui/navigator.h"

#include <QTimer>

frmFight2::frmFight2(GameContext& ctx, WireLink& link) : ctx_(ctx), net_(ctx, link) {}

frmFight2* frmFight2::create(GameContext& ctx, WireLink& link) {
    auto* fight2 = new frmFight2(ctx, link);
    // prepare() runs before the screen exists because the engine is built on opponent(), which
    // needs the fight already on and the opponent's attack and armor set from its rank.
    fight2->net_.prepare();
    // The remote opponent exists before the engine that plays against it; this object then lives as the
    // screen's child, so it goes after the engine.
    auto* screen = new frmFight(ctx, fight2->net_.opponent(), kNetFightVariant, ScreenId::Fight2);
    fight2->setParent(screen);
    fight2->screen_ = screen;
    fight2->net_.attach(screen->engine());
    fight2->build();
    return fight2;
}

void frmFight2::build() {
    frmFight& s = *screen_;
    const GameState& state = ctx_.state;
    // No opponent taunt timer: its taunts arrive as "T".
    s.tmrTaunt->stop();
    // One end timer of six seconds, whichever way the fight went.
    s.tmrEnemyDead->setInterval(kNetFightEndDelay);
    s.tmrHeroDead->setInterval(kNetFightEndDelay);
    // onFightOver may be unset, so it is checked before the call rather than calling an empty
    // std::function.
    const auto over = [this] {
        if (onFightOver) {
            onFightOver();
        }
    };
    s.onEnemyDead = over;
    s.onHeroDead = over;
    s.tauntText = [this] { return net_.heroTaunt(); };
    net_.onTaunt = [this](const QString& text) {
        frmFight& f = *screen_;
        f.lblPeople[1]->setText(text);
        f.lblPeople[1]->show();
        f.tmrClean2->stop();
        // Stop then start restarts the clean-up countdown, so a taunt that arrives soon after
        // another still gets the full display time.
        f.tmrClean2->start();
    };
    s.lblPeople[1]->move(424, 368);
    if (ctx_.pictures && PictureLibrary::holds(PicGroup::img8, state.OppTrainerPic)) {
        s.pic[1]->setPixmap(ctx_.pictures->pixmap(PicGroup::img8, state.OppTrainerPic));
    }

    LabelStyle giveUp;
    giveUp.pointSize = 8.25;
    giveUp.bold = true;
    giveUp.transparent = false;
    giveUp.background = GameColor::Red;
    giveUp.color = GameColor::Black;
    Label1 = MakeLabel(&s, 344, 8, 0, 0, QStringLiteral("Click Here To Give Up"), giveUp);
    Label1->setCursor(Qt::PointingHandCursor);
    connect(Label1, &GameLabel::clicked, this, [this] { net_.giveUp(); });

    LabelStyle lag = giveUp;
    lag.bold = false;
    lblLag = MakeLabel(&s, 357, 576, 0, 0, QStringLiteral("Lag Warning!"), lag);
    lblLag->hide();
    tmrLag = new QTimer(this);
    tmrLag->setInterval(kLagWarningMs);
    // Stopping inside its own timeout makes the timer one-shot, and lagWarning() restarts it, so
    // the label stays up kLagWarningMs after the last warning.
    connect(tmrLag, &QTimer::timeout, this, [this] {
        lblLag->hide();
        tmrLag->stop();
    });
}

void frmFight2::lagWarning() {
    lblLag->show();
    lblLag->raise();
    tmrLag->stop();
    tmrLag->start();
}
