#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// The screens that are loaded, by name ("frmMap", "frmFight" ...), so one screen can close others.
class ScreenRegistry {
public:
    void add(const QString& name, QWidget* screen) { screens_[name] = screen; }
    QWidget* find(const QString& name) const {
        const auto it = screens_.constFind(name);
        return it == screens_.constEnd() ? nullptr : it->data();
    }
    bool isLoaded(const QString& name) const { return find(name) != nullptr; }
    // Closes and forgets each named screen that is loaded.
    void closeAll(const QStringList& names) {
        for (const QString& name : names) {
            if (QWidget* screen = find(name)) {
                screen->close();
            }
            screens_.remove(name);
        }
    }

private:
    QHash<QString, QPointer<QWidget>> screens_;
};
