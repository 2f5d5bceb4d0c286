#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "core/story_dialogue.h"
#include "world/map_keys.h"
#include "world/map_view.h"
#include "world/weather.h"

struct GameContext;
class GameLabel;
class QLabel;
class QFrame;

// The map picture `main`: the view of 20 x 15 cells painted by MapRenderer, with the clouds over it.
class MapPicture : public QWidget {
    Q_OBJECT
public:
    MapPicture(QWidget* parent, const QImage& view, const Weather& weather,
               const class PictureLibrary* pictures);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& view_;
    const Weather& weather_;
    const PictureLibrary* pictures_;
};

// The world map screen: the hero walks the current area, meets people and places, and opens the
// story's other screens from here.
class frmMap : public QWidget, public StoryDialogue {
    Q_OBJECT
public:
    explicit frmMap(GameContext& ctx, QWidget* parent = nullptr);
    ~frmMap() override;

    MapPicture* main = nullptr;
    QLabel* add0 = nullptr; // the minimise image
    // The dialogue box on `main`.
    QFrame* Shape1 = nullptr;
    QLabel* Image1_0 = nullptr;  // speaker's portrait
    GameLabel* Label1 = nullptr; // speaker's name
    GameLabel* Label2 = nullptr; // the text
    GameLabel* lblOK = nullptr;
    GameLabel* lblBuy = nullptr; // "(NO)"
    QTimer moveTrue;             // the step lock
    QTimer Timer1;               // clouds
    QTimer tmrRandChicken;       // the wild chicken's spawn timer
    QTimer tmrChicken;           // the wild chicken's steps

    StepLock lock;
    Weather weather;
    // Set while the wild chicken is out, so the view draws it.
    bool chickenOut = false;
    // Parts of the story the wild chicken and the tutorial add; empty until they exist.
    std::function<void()> catchCheck;
    std::function<void()> tutorialStep;
    std::function<void()> openingSpeech;
    std::function<void(Place)> talk;
    std::function<void()> afterOk; // the keep work of a question answered "(OK)"

    // Repaints the view from the game state (300 tiles, the hero, the wild chicken).
    void drawView();
    // Paints the background pattern around the map picture.
    void drawBackground();
    void applyWeather();
    const QImage& view() const { return view_; }
    const QImage& backdrop() const { return backdrop_; }

    bool dialogueOpen() const;
    void showMessage(const QString& text, int portrait, const QString& name) override;
    void askQuestion(const QString& text, int portrait, const QString& name) override;
    void clickOk();
    void clickNo();
    // The key handler, with the game's virtual-key codes.
    void handleKey(int vk);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void dialogueKey(int vk);
    void hideDialogue();
    void highlightNo(bool no);
    void arrive(Place place);
    void afterMenu();
    GameContext& ctx_;
    MapRenderer renderer_;
    QImage view_;
    QImage backdrop_;
};

// Opens the map screen (not modally) on the area and position the game state holds.
void ShowMap(GameContext& ctx);
