#pragma once

class QFrame;
class QLineEdit;

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

// Colours the screens use by name ("dark red" is the colour value 128).
namespace GameColor {
inline const QColor Black{0, 0, 0};
inline const QColor White{255, 255, 255};
inline const QColor Red{255, 0, 0};
inline const QColor DarkRed{128, 0, 0};
} // namespace GameColor

// A font at the point size the screens give, pinned to pixels so layouts do not depend on the screen's DPI.
QFont GameFont(const QString& family, double pointSize, bool bold = false);

// Borderless fixed-size screen, centred on the screen, in or out of the task bar.
void SetupScreen(QWidget& screen, int width, int height, bool inTaskBar, const QString& caption = QString());
void CenterOnScreen(QWidget& screen);
// Puts a window in the normal band (not always on top) without moving or resizing it.
void MakeNotTopmost(QWidget& window);

// The whole text of `box` is selected whenever it takes the focus (by a click too), so typing replaces a
// shown value instead of adding to it.
void SelectAllOnFocus(QLineEdit& box);

// The black rule under a screen's heading, from x1 to x2 (both included) at height y.
QFrame* MakeRule(QWidget* parent, int x1, int x2, int y);

// A label that reports clicks and mouse moves, as the menu screens need.
class GameLabel : public QLabel {
    Q_OBJECT
public:
    explicit GameLabel(QWidget* parent = nullptr);
    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }

signals:
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor color_;
};

// A picture drawn at a whole factor of its own size, never smoothed and never stretched unevenly: crisp at
// every whole scale of the screens. Fit::Contain (the default) draws it at the largest factor that fits,
// centred, or at its own size with its middle showing when it is larger than the box; Fit::Cover draws it
// at the smallest factor that fills the box, its middle showing.
class PictureLabel : public GameLabel {
    Q_OBJECT
public:
    enum class Fit { Contain, Cover };
    explicit PictureLabel(QWidget* parent = nullptr);
    // `alignment`: which part of a picture larger than its box shows (its middle by default).
    void setFit(Fit fit, Qt::Alignment alignment = Qt::AlignCenter);
    // Where the picture is drawn inside the box (beyond it where it is cut); empty without a picture.
    QRect shownRect() const;
    QSize shownSize() const { return shownRect().size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fit fit_ = Fit::Contain;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

struct LabelStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 8.25;
    bool bold = false;
    QColor color = GameColor::Black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool transparent = true;
    QColor background = GameColor::Black;
};

// A plain-text label at (x, y); with width or height 0 it sizes itself to its text.
GameLabel* MakeLabel(QWidget* parent, int x, int y, int width, int height, const QString& text,
                     const LabelStyle& style);
// Sets a label's text and keeps an auto-sized label fitted to it.
void SetCaption(QLabel* label, const QString& text);

// A soft dark shadow under a light caption, so it reads over light and busy pictures alike.
void AddTextShadow(QWidget* label, int offset = 2, double blurRadius = 6);

// A label showing a picture at a whole factor (PictureLabel).
PictureLabel* MakePicture(QWidget* parent, int x, int y, int width, int height,
                          const QPixmap& picture = QPixmap());
