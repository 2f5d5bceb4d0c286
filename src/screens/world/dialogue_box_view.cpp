/*
 * Dialogue box drawn over the map: the widget paints a white rounded box inset from its own corner
 * and carries the portrait, speaker name, wrapped text and the two answer labels. showModel copies
 * a DialogueBox into those controls and decides visibility. Clicks and hovers on the answers are
 * only passed on as signals. The widget starts hidden and is shown only when a model says the box
 * is open.
 */
#include "screens/world/dialogue_box_view.h"

#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"

#include <QPainter>

DialogueBoxView::DialogueBoxView(const PictureLibrary* pictures, QWidget* parent)
    : QWidget(parent), pictures_(pictures) {
    setObjectName(QStringLiteral("Shape1"));
    // The widget runs from 0,0 to the shape's bottom-right pixel: right() is 8 + 705 - 1 = 712 and
    // bottom() is 8 + 89 - 1 = 96, giving 713 x 97 with an 8 px margin around the box.
    setGeometry(0, 0, kShape1.right() + 1, kShape1.bottom() + 1);
    // Nothing is painted outside the rounded rectangle, so the map shows through there.
    setAttribute(Qt::WA_TranslucentBackground);
    // Only the box itself takes the mouse; the corners around the rounded shape stay part of the map.
    setMouseTracking(true);

    Image1 = MakePicture(this, 24, 16, 65, 65);
    LabelStyle name;
    name.alignment = Qt::AlignHCenter | Qt::AlignTop;
    Label1 = MakeLabel(this, 24, 80, 65, 17, QString(), name);
    LabelStyle text;
    text.pointSize = 12;
    Label2 = MakeLabel(this, 104, 16, 593, 81, QString(), text);
    Label2->setWordWrap(true);
    LabelStyle answer;
    answer.pointSize = 12;
    answer.bold = true;
    lblBuy = MakeLabel(this, 608, 72, 41, 25, QStringLiteral("(NO)"), answer);
    lblOK = MakeLabel(this, 656, 72, 41, 25, QStringLiteral("(OK)"), answer);
    lblOK->setTextColor(GameColor::DarkRed);
    // The answers lie over the text label, so they stay on top of it.
    lblBuy->raise();
    lblOK->raise();

    connect(lblOK, &GameLabel::clicked, this, &DialogueBoxView::okClicked);
    connect(lblBuy, &GameLabel::clicked, this, &DialogueBoxView::noClicked);
    connect(lblOK, &GameLabel::mouseMoved, this, [this] { emit hovered(DialogAnswer::Ok); });
    connect(lblBuy, &GameLabel::mouseMoved, this, [this] { emit hovered(DialogAnswer::No); });
    hide();
}

void DialogueBoxView::showModel(const DialogueBox& box) {
    // Text from the story tables and other players' data alike is shown as plain text.
    SetCaption(Label2, box.text);
    SetCaption(Label1, box.speaker);
    // Without a picture library, or for a portrait number the library does not hold, the portrait
    // is cleared.
    Image1->setPixmap(pictures_ && PictureLibrary::holds(PicGroup::img, box.portrait)
                          ? pictures_->pixmap(PicGroup::img, box.portrait)
                          : QPixmap());
    // Exactly one answer is dark red: No when the model highlights it, OK otherwise.
    const bool noHighlighted = box.highlighted == DialogAnswer::No;
    lblBuy->setTextColor(noHighlighted ? GameColor::DarkRed : GameColor::Black);
    lblOK->setTextColor(noHighlighted ? GameColor::Black : GameColor::DarkRed);
    lblBuy->setVisible(box.noVisible);
    setVisible(box.open);
    // Raised when opened so it lies above the other children of the map picture.
    if (box.open) {
        raise();
    }
}

void DialogueBoxView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(GameColor::Black, 1));
    painter.setBrush(GameColor::White);
    // The half-pixel inset puts the 1 px outline on pixel centres inside the widget, so
    // antialiasing keeps it sharp and uncut at the edges.
    painter.drawRoundedRect(QRectF(kShape1).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
