/*
 * MenuController keeps a cursor over a list of labels and recolours them on every move. Clicks and
 * mouse moves reach it through each label's signals, and keys through handleKey, which the owning
 * screen calls. An activation runs onActivate first and then emits activated. InstallKeyPreview
 * puts one filter on a screen and its children so keys reach a handler before the focused widget,
 * and LeaveOnEscape builds Escape handling on top of it.
 */
#include "platform/ui/menu.h"

#include "platform/keys.h"
#include "platform/ui/widgets.h"

#include <QKeyEvent>
#include <QWidget>

#include <QPointer>
#include <algorithm>

MenuController::MenuController(std::function<MenuKeys()> keys, std::function<void()> onActivate,
                               std::vector<GameLabel*> items, QColor normal, QColor highlight,
                               QObject* parent)
    : QObject(parent), keys_(std::move(keys)), onActivate_(std::move(onActivate)), items_(std::move(items)),
      normal_(normal), highlight_(highlight) {
    for (int i = 0; i < count(); ++i) {
        // Each connection captures its own index, so the label needs no lookup. Hover and click
        // are ignored while the menu is inactive.
        connect(items_[i], &GameLabel::mouseMoved, this, [this, i] {
            if (active_) {
                setCursor(i);
            }
        });
        connect(items_[i], &GameLabel::clicked, this, [this, i] {
            if (active_) {
                setCursor(i);
                activate(i);
            }
        });
    }
}

void MenuController::setCursor(int index) {
    // Out-of-range indexes are ignored, which keeps cursor_ on an existing item once the menu has
    // any.
    if (index < 0 || index >= count()) {
        return;
    }
    cursor_ = index;
    highlight();
}

void MenuController::highlight() {
    for (int i = 0; i < count(); ++i) {
        items_[i]->setTextColor(i == cursor_ ? highlight_ : normal_);
    }
}

void MenuController::highlightOnHover(QWidget* area) {
    hoverAreas_.push_back(area);
    // The controller itself is the filter. It does not consume the event, so the area still gets
    // its mouse moves.
    area->installEventFilter(this);
}

bool MenuController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove &&
        std::find(hoverAreas_.begin(), hoverAreas_.end(), watched) != hoverAreas_.end()) {
        highlight();
    }
    return QObject::eventFilter(watched, event);
}

void MenuController::clearHighlight() {
    for (GameLabel* item : items_) {
        item->setTextColor(normal_);
    }
}

void MenuController::setAdjuster(int index, std::function<void(int step)> adjust) {
    // The list grows on demand. Indexes without an adjuster hold an empty function, which
    // handleKey treats as no adjuster.
    if (index >= static_cast<int>(adjusters_.size())) {
        adjusters_.resize(static_cast<size_t>(index) + 1);
    }
    adjusters_[static_cast<size_t>(index)] = std::move(adjust);
}

bool MenuController::handleKey(int vk) {
    // A key without a code ("!", "?") never matches a binding, even an unset one.
    if (!active_ || count() == 0 || vk == kNoKey) {
        return false;
    }
    const MenuKeys keys = keys_ ? keys_() : MenuKeys{};
    // This is checked before movement because Left and Right also move the cursor when the current
    // item has no adjuster.
    if ((vk == keys.right || vk == keys.left) && cursor_ < static_cast<int>(adjusters_.size()) &&
        adjusters_[cursor_]) {
        adjusters_[cursor_](vk == keys.right ? +1 : -1);
        return true;
    }
    if (vk == keys.right || vk == keys.down) {
        // The cursor wraps around: with three items it goes from 2 to 0, and backwards (0 + 3 - 1)
        // % 3 gives 2.
        setCursor((cursor_ + 1) % count());
        return true;
    }
    if (vk == keys.left || vk == keys.up) {
        setCursor((cursor_ + count() - 1) % count());
        return true;
    }
    if (vk == keys.select) {
        activate(cursor_);
        return true;
    }
    // Escape is a fixed key, not one taken from the bindings.
    if (vk == Vk::Escape && backItem_ >= 0) {
        setCursor(backItem_);
        activate(backItem_);
        return true;
    }
    return false;
}

void MenuController::activate(int index) {
    if (onActivate_) {
        onActivate_();
    }
    emit activated(index);
}

namespace {
class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget& screen, std::function<bool(int, Qt::KeyboardModifiers)> handler)
        : QObject(&screen), screen_(&screen), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys meant for this screen (its own widgets), not for other windows.
        if (!widget || !screen_ || widget->window() != screen_->window()) {
            return QObject::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = VirtualKeyFromEvent(*key);
        // A key without a code is typing: it goes to the focused widget, never to a screen's bindings.
        if (vk == kNoKey) {
            return QObject::eventFilter(watched, event);
        }
        // The handler's result becomes the filter's result, so true stops the key before the
        // focused widget sees it.
        return handler_(vk, key->modifiers());
    }

private:
    QPointer<QWidget> screen_;
    std::function<bool(int, Qt::KeyboardModifiers)> handler_;
};
} // namespace

void InstallKeyPreview(QWidget& screen, std::function<bool(int vk, Qt::KeyboardModifiers)> handler) {
    auto* filter = new KeyPreviewFilter(screen, std::move(handler));
    screen.installEventFilter(filter);
    // Only children that exist at this moment get the filter; widgets added later are not
    // previewed.
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        child->installEventFilter(filter);
    }
}

void LeaveOnEscape(QWidget& screen, std::function<bool()> leave) {
    QWidget* target = &screen;
    InstallKeyPreview(screen, [target, leave = std::move(leave)](int vk, Qt::KeyboardModifiers) {
        if (vk != Vk::Escape) {
            return false;
        }
        // Without a leave function the screen closes, and the key counts as consumed when the
        // close succeeds.
        return leave ? leave() : target->close();
    });
}
