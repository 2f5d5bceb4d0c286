#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "platform/folders.h"
#include <functional>
#include <mutex>
#include <span>
#include <thread>

enum class PicGroup {
    Tiles,    // 36 x 36 map tiles and walking sprites
    tile,     // 48 x 48 background patterns, from graphics/W0.jpg .. W13.jpg
    battle,   // arena pictures by stage, from graphics/0.bmp .. 11.bmp
    img,      // portraits by picture index
    img8,     // full figures, first form
    img9,     // full figures, second form
    Image4,   // chicken pictures by type
    arm,      // armor, command and special icons
    weapon,   // attack icon
    standing, // the fight screen's own standing pictures of the random opponents
};

// A frame-and-grain picture at another size, one pixel to one: each half of it keeps its own edge and
// corner, and the plain middle is left out where the box is smaller or repeated where it is larger.
QImage FitBackdrop(const QImage& backdrop, QSize box);

// Every picture the game draws, loaded once and shared by every screen.
class PictureLibrary {
public:
    // The built-in pictures compiled into the program. Only the backdrop is read at once; the sheets are cut
    // when a picture is first asked for, so the splash (the backdrop alone) is on screen before that work.
    PictureLibrary();
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // Cuts the sheets on a thread of its own now, so the first screen that asks for a picture finds them
    // ready instead of stalling the GUI thread; a picture asked for sooner waits for the cutting to end.
    void cutInBackground();

    static std::span<const int> entries(PicGroup group);
    static bool holds(PicGroup group, int n);
    // Size of the built-in pictures of a group (arenas and patterns come from files of any size).
    static QSize entrySize(PicGroup group);

    // Picture n of a group; a null image for an entry that holds no picture (img 5, img8 5).
    const QImage& image(PicGroup group, int n) const;
    // The same as a pixmap, converted once; of the arenas only the latest asked for is kept, so a caller
    // copies the pixmap (as a label does) rather than holding the reference.
    const QPixmap& pixmap(PicGroup group, int n) const;
    void replace(PicGroup group, int n, const QImage& picture);

    const QImage& backdrop() const { return backdrop_; }
    const QPixmap& backdropPixmap() const;
    // The backdrop made for a box of this size at one picture pixel to one screen pixel: its corners and
    // edges kept, its plain middle repeated or left out to fit (stretched, its grain and frame would be
    // uneven). Kept per size.
    const QPixmap& backdropPixmap(QSize box) const;
    // Weather clouds 1 large, 2 small, 3 medium; the map's minimise image; the map editor's buttons;
    // "grounds", other draws of snow, sand and grass (a row each, 36 px cells, the first the tile itself).
    const QImage& extra(const QString& name) const;

    // Loads the 26 replaceable pictures from the program folder, letting events run before each one.
    // Returns an empty string, or the description of the first failure.
    QString loadReplaceable(const Folders& folders, const std::function<void()>& doEvents);

private:
    static int key(PicGroup group, int n) { return static_cast<int>(group) * 1000 + n; }
    void loadBuiltIn() const;
    void cutSheets() const;
    QImage backdrop_;
    mutable std::once_flag builtInOnce_;
    std::thread cutter_;
    mutable QHash<int, QImage> images_;
    mutable QHash<QString, QImage> extras_;
    mutable QHash<int, QPixmap> pixmaps_;
    mutable QPixmap backdropPixmap_;
    mutable QHash<QPair<int, int>, QPixmap> fittedBackdrops_;
};

struct GameContext;

// The library a game draws from: its own, or the built-in pictures alone where it has none (a test's game).
const PictureLibrary& PicturesOf(const GameContext& ctx);
