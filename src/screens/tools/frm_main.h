#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "rules/tools/map_editor.h"

struct GameContext;
class GameLabel;
class QLabel;
class QPushButton;
class QScrollBar;
class MapRenderer;

// The editor's page of 20 x 15 cells; reports presses and drags in its own pixels.
class EditorCanvas : public QWidget {
    Q_OBJECT
public:
    EditorCanvas(QWidget* parent, const QImage& page);

signals:
    void leftAt(int x, int y);  // press or drag with the left button
    void rightAt(int x, int y); // right press

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const QImage& page_;
};

// The map editor: paints the town's and the building floors' maps and saves them for the game.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(GameContext& ctx, QWidget* parent = nullptr);
    ~frmMain() override;

    EditorCanvas* main = nullptr;
    GameLabel* lblMapType = nullptr;
    std::array<QPushButton*, 5> cmdButton{}; // 1 Save, 2 Load, 3 Switch, 4 Fill
    QLabel* imgTile = nullptr;
    QScrollBar* scroll = nullptr;
    std::array<QLabel*, 4> imgScroll{}; // right, left, up, down
    QPushButton* cmdminimize = nullptr;
    QPushButton* cmdquit = nullptr;

    MapEditor editor;
    const QImage& page() const { return page_; }

    void load();
    void save();
    void switchMap();
    void fill();
    void pageArrow(int index);
    void drawPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawCell(int c, int r);
    void showPreview(int tile);
    GameContext& ctx_;
    MapRenderer* renderer_;
    QImage page_;
};

// Opens the map editor modally; it closes with its quit button.
void ShowMapEditor(GameContext& ctx);
