#pragma once

#include <QLabel>
#include <QSize>

class PictureLabel;
struct GameContext;
enum class PicGroup;

// A picture drawn pixel for pixel: scaled by a whole factor without smoothing, standing on the bottom edge
// of its box and centred across it, so pixel art keeps its hard edges and even rows.
class PixelPicture : public QLabel {
    Q_OBJECT
public:
    PixelPicture(QWidget* parent, int x, int y, int width, int height);
    // Where the picture lands inside the box (it may overhang the sides by a pixel; that part is cut).
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The largest whole factor at which a picture fits a box, letting it overhang by up to a twentieth of the
// box (a 21 x 30 figure doubles into a 41 x 65 box); 0 when the picture is larger than the box even at its
// own size.
int WholeScale(QSize picture, QSize box);

// A picture of the game's library, or an empty one where the game has no library (tests that need none) or
// the library holds no such picture.
QPixmap LibraryPixmap(const GameContext& ctx, PicGroup group, int n);

// The common backdrop in a box, made at the box's size so it is drawn one to one (an empty box without a
// picture library). Its frame is kBackdropFrame px deep on every side; text stays inside it. The box is
// named kBackdropName so a check can find the panels of a screen.
inline constexpr int kBackdropFrame = 5;
inline constexpr char kBackdropName[] = "backdrop";
PictureLabel* MakeBackdrop(const GameContext& ctx, QWidget* parent, int x, int y, int width, int height);
