/*
 * Adapts the ordinary fight screen for a networked fight. create() builds an frmFight on the
 * shared session and makes this object its child, so this object and the session it holds go when
 * the screen does; build() then retunes that screen. Both end timers get the same delay and call
 * onFightOver, and the hero's taunts come from the NetFight. The screen gains a give-up label that
 * tells the NetFight, and a lag label that lagWarning shows until tmrLag fires.
 */
#include "screens/arcade_net/frm_fight2.h"

#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"

#include <QTimer>

frmFight2::frmFight2(GameContext& ctx, std::shared_ptr<FightSession> session, NetFight& net)
    : ctx_(ctx), session_(std::move(session)), net_(net) {}

frmFight2* frmFight2::create(GameContext& ctx, std::shared_ptr<FightSession> session, NetFight& net) {
    // The session is copied into this object before the screen is built on *session.
    auto* fight2 = new frmFight2(ctx, session, net);
    // As the screen's child this object, and the fight it keeps, go after the screen stops observing.
    auto* screen = new frmFight(ctx, *session, ScreenId::Fight2);
    fight2->setParent(screen);
    fight2->screen_ = screen;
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
    // onFightOver is set by the caller after create(), so it is checked when a timer fires.
    const auto over = [this] {
        if (onFightOver) {
            onFightOver();
        }
    };
    s.onEnemyDead = over;
    s.onHeroDead = over;
    s.taunts().heroSource = [this] { return net_.heroTaunt(); };
    s.lblPeople[1]->move(424, 368);
    // The opponent's trainer picture is replaced only when the library holds that picture.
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
    connect(tmrLag, &QTimer::timeout, this, [this] {
        lblLag->hide();
        tmrLag->stop();
    });
}

void frmFight2::lagWarning() {
    lblLag->show();
    lblLag->raise();
    // Stopping then starting restarts the interval, so repeated warnings keep the label up.
    tmrLag->stop();
    tmrLag->start();
}
