/*
 * Provides the shared cutscene window. A backdrop, a portrait, a wrapped text line and up to
 * kFigurePlaces figure pictures are all redrawn from a CutsceneView in draw. Only the places
 * listed at construction get a picture; the others stay null and draw skips them. tmrShow calls
 * tick at the interval draw is given, and any key goes to pressKey.
 */
#include "screens/cutscenes/frm_cutscene.h"

#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/world/map_sprites.h"

#include <QTimer>

namespace {
// A wild chicken's picture with its mask, drawn exactly as the map draws it.
QPixmap maskedChicken(const PictureLibrary& pictures, int index) {
    // The mask index comes from ChickenSpriteMask for the same tile index.
    return QPixmap::fromImage(MaskedSpriteImage(pictures.image(PicGroup::Tiles, index),
                                                pictures.image(PicGroup::Tiles, ChickenSpriteMask(index))));
}

// Returns an empty pixmap without a library or for kNoPicture. A tile with a chicken mask (index ≥
// 0) is drawn masked; everything else is a plain pixmap.
QPixmap pictureOf(const GameContext& ctx, PicGroup group, int index) {
    if (!ctx.pictures || index == kNoPicture) {
        return {};
    }
    if (group == PicGroup::Tiles && ChickenSpriteMask(index) >= 0) {
        return maskedChicken(*ctx.pictures, index);
    }
    return ctx.pictures->pixmap(group, index);
}
} // namespace

CutsceneScreen::CutsceneScreen(GameContext& ctx, const QString& objectName,
                               std::initializer_list<FigurePlace> places)
    : ctx_(ctx) {
    setObjectName(objectName);
    SetupScreen(*this, 800, 600, true);
    // Fills the window black around and between the pictures.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, GameColor::Black);
    setPalette(p);

    Image2 = MakePicture(this, 16, 16, 769, 465);
    Image1 = MakePicture(this, 24, 504, 72, 72);
    LabelStyle line;
    line.pointSize = kCutsceneLinePointSize;
    line.bold = true;
    line.color = GameColor::White;
    line.alignment = Qt::AlignCenter;
    Label2 = MakeLabel(this, kCutsceneLineRect.x(), kCutsceneLineRect.y(), kCutsceneLineRect.width(),
                       kCutsceneLineRect.height(), QString(), line);
    // Plain text with wrapping, so a long line stays inside kCutsceneLineRect and is never read as
    // markup.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    for (const FigurePlace& f : places) {
        pic[f.place] = MakePicture(this, f.rect.x(), f.rect.y(), f.rect.width(), f.rect.height());
        // Figures stay hidden until a view makes them visible.
        pic[f.place]->hide();
    }

    tmrShow = new QTimer(this);
    tmrShow->setInterval(kCutsceneTickMs);
    connect(tmrShow, &QTimer::timeout, this, [this] { tick(); });
    setFocusPolicy(Qt::StrongFocus);
    // Every key is consumed and passed to pressKey, whatever it is.
    InstallKeyPreview(*this, [this](int, Qt::KeyboardModifiers) {
        pressKey();
        return true;
    });
}

void CutsceneScreen::draw(const CutsceneView& view, TickTimer timer) {
    Image2->setPixmap(pictureOf(ctx_, PicGroup::battle, view.backdrop));
    Image1->setPixmap(pictureOf(ctx_, PicGroup::img, view.portrait));
    Label2->setText(view.line);
    for (int place = 0; place < kFigurePlaces; ++place) {
        // Places not listed at construction have no picture.
        if (!pic[place]) {
            continue;
        }
        const FigureView& figure = view.figures[place];
        // Only visible figures are redrawn; a hidden one keeps its old pixmap.
        if (figure.visible()) {
            pic[place]->setPixmap(pictureOf(ctx_, figure.group, figure.index));
        }
        pic[place]->setVisible(figure.visible());
    }
    // Setting the interval on a running QTimer restarts its countdown, so it is changed only when
    // it differs.
    if (tmrShow->interval() != timer.interval) {
        tmrShow->setInterval(timer.interval);
    }
    // Starts only when idle, so repeated draws do not reset a running timer.
    if (timer.running && !tmrShow->isActive()) {
        tmrShow->start();
    } else if (!timer.running) {
        tmrShow->stop();
    }
}
