/*
 * Sizes and draws pixel art. WholeScale picks the whole factor, PixelPicture::pictureRect places
 * the scaled picture at the bottom centre of its label, and paintEvent draws it there. The free
 * helpers fetch library pictures and build the shared backdrop label.
 */
#include "screens/kit/pixel_picture.h"

#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"

#include <QPainter>

#include <algorithm>

int WholeScale(QSize picture, QSize box) {
    if (picture.isEmpty() || box.isEmpty()) {
        return 0;
    }
    // Within a twentieth: 20 * n * size <= 21 * box, in whole numbers.
    const int across = 21 * box.width() / (20 * picture.width());
    const int down = 21 * box.height() / (20 * picture.height());
    return std::min(across, down);
}

PixelPicture::PixelPicture(QWidget* parent, int x, int y, int width, int height) : QLabel(parent) {
    setGeometry(x, y, width, height);
}

QRect PixelPicture::pictureRect() const {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        return {};
    }
    const int factor = WholeScale(picture.size(), size());
    // Larger than the box: shrunk to fit, keeping its shape (only a replaced picture can be that big).
    const QSize shown =
        factor > 0 ? picture.size() * factor : picture.size().scaled(size(), Qt::KeepAspectRatio);
    return {(width() - shown.width()) / 2, height() - shown.height(), shown.width(), shown.height()};
}

void PixelPicture::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    const QRect at = pictureRect();
    // Smoothing only when the picture is shrunk; whole-factor enlargements keep hard pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, at.width() < picture.width());
    painter.drawPixmap(at, picture);
}

QPixmap LibraryPixmap(const GameContext& ctx, PicGroup group, int n) {
    // holds() is checked first, so the library is never asked for a picture it does not have.
    if (!ctx.pictures || !PictureLibrary::holds(group, n)) {
        return {};
    }
    return ctx.pictures->pixmap(group, n);
}

PictureLabel* MakeBackdrop(const GameContext& ctx, QWidget* parent, int x, int y, int width, int height) {
    PictureLabel* box =
        MakePicture(parent, x, y, width, height,
                    ctx.pictures ? ctx.pictures->backdropPixmap(QSize(width, height)) : QPixmap());
    box->setObjectName(QLatin1String(kBackdropName));
    return box;
}
