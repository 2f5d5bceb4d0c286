#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <vector>

class GameLabel;

// The keys a menu listens to, read afresh for every key press so a rebinding applies at once.
struct MenuKeys {
    int right = 0;
    int left = 0;
    int up = 0;
    int down = 0;
    int select = 0;
};
class QWidget;

// The menu convention every menu screen shares: labels as items, the current one in a highlight colour,
// the configured keys step through them with wrap, Select or a click activates, the mouse over an item
// makes it current, Escape activates the back item, and every activation plays the click sound first.
class MenuController : public QObject {
    Q_OBJECT
public:
    // `keys` gives the current bindings; `onActivate` runs before every activation (the click sound).
    MenuController(std::function<MenuKeys()> keys, std::function<void()> onActivate,
                   std::vector<GameLabel*> items, QColor normal, QColor highlight, QObject* parent = nullptr);

    // An item holding a value (a volume): while it is current, Left and Right call `adjust` with -1 or +1
    // instead of moving, and Up and Down still move.
    void setAdjuster(int index, std::function<void(int step)> adjust);
    // Escape makes this item current and activates it; -1 (the default) lets Escape through.
    void setBackItem(int index) { backItem_ = index; }
    int cursor() const { return cursor_; }
    int count() const { return static_cast<int>(items_.size()); }
    GameLabel* item(int index) const { return items_.at(index); }
    // Moves the cursor and redraws the highlight.
    void setCursor(int index);
    void highlight();
    // Every item in the normal colour; the cursor stays where it is.
    void clearHighlight();
    // Keys of the menu: next, previous, select, Escape. Returns whether the key was one of them.
    bool handleKey(int vk);
    void activate(int index);
    // While disabled, keys, hover and clicks do nothing.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    // The mouse moving over `area` (a screen's backdrop, which tracks the mouse) redraws the highlight, as
    // after any redraw of the menu.
    void highlightOnHover(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void activated(int index);

private:
    std::function<MenuKeys()> keys_;
    std::function<void()> onActivate_;
    std::vector<GameLabel*> items_;
    QColor normal_;
    QColor highlight_;
    int cursor_ = 0;
    int backItem_ = -1;
    bool active_ = true;
    std::vector<QObject*> hoverAreas_;
    std::vector<std::function<void(int)>> adjusters_;
};

// Sends every key pressed anywhere inside `screen` to the screen first, as the game's screens expect.
// The handler returns true to consume the key.
void InstallKeyPreview(QWidget& screen, std::function<bool(int vk, Qt::KeyboardModifiers)> handler);
// Escape anywhere inside `screen` calls `leave`, which returns whether it left (a screen may have no way
// back at that moment); without `leave` the screen closes.
void LeaveOnEscape(QWidget& screen, std::function<bool()> leave = {});
