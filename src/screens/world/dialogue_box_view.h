#pragma once

#include <QWidget>

#include "rules/world/dialogue.h"

class GameLabel;
class PictureLibrary;
class QLabel;

// The map's dialogue box drawn over the top of the map picture: the rounded box, the speaker's portrait
// and name, the text and the "(NO)" / "(OK)" answers. It shows a DialogueBox model and reports the
// player's mouse; it decides nothing itself.
class DialogueBoxView : public QWidget {
    Q_OBJECT
public:
    // `parent` is the map picture `main`; the box covers its top left corner.
    DialogueBoxView(const PictureLibrary* pictures, QWidget* parent);

    // Shows exactly what the model says: hidden when closed, "(NO)" only while it is up.
    void showModel(const DialogueBox& box);

    QLabel* Image1 = nullptr;    // portrait
    GameLabel* Label1 = nullptr; // speaker's name
    GameLabel* Label2 = nullptr; // the text
    GameLabel* lblBuy = nullptr; // "(NO)"
    GameLabel* lblOK = nullptr;  // "(OK)"

    static constexpr QRect kShape1{8, 8, 705, 89};

signals:
    void okClicked();
    void noClicked();
    void hovered(DialogAnswer answer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PictureLibrary* pictures_;
};
