// A bare Qt window with one label, the yardstick for the game's first window (scripts/first_window).
#include <QApplication>
#include <QLabel>

#include "platform/ui/first_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Vorlund"));
    label.resize(397, 98);
    ReportFirstWindowIfAsked(label);
    label.show();
    return QApplication::exec();
}
