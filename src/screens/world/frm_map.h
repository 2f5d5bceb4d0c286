#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <map>

#include "platform/pixel_scale.h"
#include "rules/world/map_keys.h"
#include "rules/world/map_view.h"
#include "rules/world/weather.h"

struct GameContext;
class QLabel;
class StoryMapHost;

// The map picture `main`: the view of 20 x 15 cells painted by MapRenderer, with the clouds over it.
class MapPicture : public QWidget {
    Q_OBJECT
public:
    MapPicture(QWidget* parent, const QImage& view, const Weather& weather,
               const class PictureLibrary* pictures);
    // The view was drawn again: repaints the part that changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& view_;
    const QImage& shadowOf(CloudPicture kind, const QImage& picture);
    EnlargedCopy shown_;
    std::map<int, QImage> shadows_;
    const Weather& weather_;
    const PictureLibrary* pictures_;
};

// The world map screen: the hero walks the current area, meets people and places, and opens the
// story's other screens from here. The story's dialogue box, wild chicken and tutorial live in `story`.
class frmMap : public QWidget {
    Q_OBJECT
public:
    explicit frmMap(GameContext& ctx, QWidget* parent = nullptr);
    ~frmMap() override;

    MapPicture* main = nullptr;
    QLabel* add0 = nullptr; // the minimise image
    QTimer moveTrue;        // the step lock
    QTimer Timer1;          // clouds
    StoryMapHost* story = nullptr;

    StepLock lock;
    Weather weather;

    // Repaints the view from the game state (300 tiles, the hero, the wild chicken).
    void drawView();
    // Paints the background pattern around the map picture.
    void drawBackground();
    void applyWeather();
    const QImage& view() const { return view_; }
    const QImage& backdrop() const { return backdrop_; }

    bool dialogueOpen() const;
    // The key handler, with the game's virtual-key codes.
    void handleKey(int vk);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrive(Place place);
    // After a screen opened from here closed: the area list may have moved the hero, the menu may quit.
    void afterScreen(bool reapplyWeather = true);
    GameContext& ctx_;
    MapRenderer renderer_;
    QImage view_;
    QImage backdrop_;
    byte_t shownArea_ = 0;
};

// Opens the map screen (not modally) on the area and position the game state holds; nothing opens when the
// area's map cannot be loaded.
void ShowMap(GameContext& ctx);
