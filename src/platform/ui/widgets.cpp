/*
 * Helpers that build the game's frameless, fixed-size screens and their labels, pictures, rules
 * and text boxes. GameLabel reports left clicks and mouse moves as signals and keeps its text
 * colour in its palette. PictureLabel paints its pixmap at a whole-number scale with no smoothing,
 * either fitting inside its box or covering it. MakeLabel marks labels given no size so that
 * SetCaption can resize them when their text changes.
 */
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

QFont GameFont(const QString& family, double pointSize, bool bold) {
    // fontconfig finds Liberation Sans for "Arial" and Comic Neue for "Comic Sans MS"; the old bitmap
    // "MS Sans Serif" has no free twin, so it gets the same sans face as Arial.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    QFont font(family);
    // Points become pixels at 96 per inch: 12 pt gives 12 * 96 / 72 = 16 px, rounded to the
    // nearest pixel.
    font.setPixelSize(static_cast<int>(std::lround(pointSize * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

void CenterOnScreen(QWidget& screen) {
    // Falls back to the primary screen for a widget that is not yet on any screen. With no screen
    // at all, the widget stays where it is.
    const QScreen* display = screen.screen() ? screen.screen() : QGuiApplication::primaryScreen();
    if (!display) {
        return;
    }
    const QRect area = display->geometry();
    screen.move(area.x() + (area.width() - screen.width()) / 2,
                area.y() + (area.height() - screen.height()) / 2);
}

void MakeNotTopmost(QWidget& window) {
    // Changing window flags hides the window and can lose its place, so its geometry and
    // visibility are saved first and restored afterwards.
    if (!(window.windowFlags() & Qt::WindowStaysOnTopHint)) {
        return;
    }
    const QRect geometry = window.geometry();
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    window.setGeometry(geometry);
    if (visible) {
        window.show();
    }
}

void SetupScreen(QWidget& screen, int width, int height, bool inTaskBar, const QString& caption) {
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    // A Tool window stays out of the task bar.
    flags |= inTaskBar ? Qt::Window : Qt::Tool;
    screen.setWindowFlags(flags);
    screen.setFixedSize(width, height);
    screen.setWindowTitle(caption.isEmpty() ? QStringLiteral("Vorlund") : caption);
    // Auto-fill paints the black Window colour behind the screen's children.
    screen.setAutoFillBackground(true);
    QPalette palette = screen.palette();
    palette.setColor(QPalette::Window, GameColor::Black);
    screen.setPalette(palette);
    CenterOnScreen(screen);
}

GameLabel::GameLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
}

void GameLabel::setTextColor(const QColor& color) {
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void GameLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
    }
    QLabel::mousePressEvent(event);
}

void GameLabel::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}

GameLabel* MakeLabel(QWidget* parent, int x, int y, int width, int height, const QString& text,
                     const LabelStyle& style) {
    auto* label = new GameLabel(parent);
    label->setFont(GameFont(style.family, style.pointSize, style.bold));
    label->setTextColor(style.color);
    label->setAlignment(style.alignment);
    if (!style.transparent) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, style.background);
        label->setPalette(p);
    }
    label->setText(text);
    // A width or height of zero or less means the label sizes itself to its text. The property
    // lets SetCaption resize it again later.
    if (width <= 0 || height <= 0) {
        label->setProperty("autoSize", true);
        label->adjustSize();
        label->move(x, y);
    } else {
        label->setGeometry(x, y, width, height);
    }
    return label;
}

void SetCaption(QLabel* label, const QString& text) {
    label->setText(text);
    if (label->property("autoSize").toBool()) {
        label->adjustSize();
    }
}

void AddTextShadow(QWidget* label, int offset, double blurRadius) {
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setColor(QColor(0, 0, 0, 230));
    shadow->setOffset(offset, offset);
    shadow->setBlurRadius(blurRadius);
    label->setGraphicsEffect(shadow);
}

PictureLabel::PictureLabel(QWidget* parent) : GameLabel(parent) {}

void PictureLabel::setFit(Fit fit, Qt::Alignment alignment) {
    fit_ = fit;
    alignment_ = alignment;
    update();
}

QRect PictureLabel::shownRect() const {
    const QPixmap picture = pixmap();
    const QRect box = contentsRect();
    if (picture.isNull() || box.isEmpty()) {
        return {};
    }
    // Takes the largest whole factor that fits both ways, at least 1: a 64x48 pixmap in a 200x150
    // box gives min(3, 3) = 3.
    const int across = box.width() / picture.width();
    const int down = box.height() / picture.height();
    int factor = std::max(1, std::min(across, down));
    if (fit_ == Fit::Cover) {
        // Cover instead rounds each axis up and takes the larger factor: a 64x48 picture in a
        // 200x100 box gives 4 and 3, so the factor is 4 and the picture overflows the box.
        factor = std::max({1, (box.width() + picture.width() - 1) / picture.width(),
                           (box.height() + picture.height() - 1) / picture.height()});
    }
    const QSize shown = picture.size() * factor;
    // The offsets can be negative when the picture is larger than the box. Centring then crops
    // equally on both sides, since paintEvent clips to the contents.
    const int x = alignment_ & Qt::AlignLeft    ? 0
                  : alignment_ & Qt::AlignRight ? box.width() - shown.width()
                                                : (box.width() - shown.width()) / 2;
    const int y = alignment_ & Qt::AlignTop      ? 0
                  : alignment_ & Qt::AlignBottom ? box.height() - shown.height()
                                                 : (box.height() - shown.height()) / 2;
    return {box.x() + x, box.y() + y, shown.width(), shown.height()};
}

void PictureLabel::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    // Without smoothing, each picture pixel stays a sharp square block at the whole factor.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(contentsRect());
    painter.drawPixmap(shownRect(), picture);
}

PictureLabel* MakePicture(QWidget* parent, int x, int y, int width, int height, const QPixmap& picture) {
    auto* label = new PictureLabel(parent);
    label->setGeometry(x, y, width, height);
    label->setPixmap(picture);
    return label;
}

namespace {
// Selects after the focus has settled: a click that gave the focus would otherwise put the cursor down and
// undo the selection.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            // Queued with the box as context, so it runs after the focusing click has been
            // handled, and not at all if the box is gone.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void SelectAllOnFocus(QLineEdit& box) {
    // The filter is parented to the box and is destroyed with it.
    box.installEventFilter(new SelectOnFocus(&box));
}

QFrame* MakeRule(QWidget* parent, int x1, int x2, int y) {
    auto* rule = new QFrame(parent);
    // Both end columns are included, so x1 = 10 and x2 = 20 give an 11-pixel line one pixel high.
    rule->setGeometry(x1, y, x2 - x1 + 1, 1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, GameColor::Black);
    rule->setPalette(palette);
    return rule;
}
