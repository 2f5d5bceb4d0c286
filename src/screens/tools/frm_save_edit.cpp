/*
 * Save editor screen: the constructor builds lists, scroll bars, a name field and a two-item
 * Return/Save menu, and wires each control to a SaveEditorModel that edits the game state. Each
 * user change goes to the model first. When the model refuses it, or the change affects other
 * values, showModel writes the model back into the controls with their signals blocked, so writing
 * never re-enters a handler. Return closes the screen; Save asks the model to save and shows any
 * message it returns.
 */
#include "screens/tools/frm_save_edit.h"
#include "screens/kit/pixel_picture.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "screens/kit/navigator.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {
// Caption label, bar geometry and value label of each bar, by bar number.
struct BarPlace {
    // captionLabel and valueLabel are indexes into lbl8; the bar position and width place the
    // scroll bar.
    int captionLabel, captionX, captionY;
    int barX, barY, barWidth;
    int valueLabel;
};
// Indexed by bar number, in the same order as kEditorBars and HScroll1.
constexpr std::array<BarPlace, EditorBar::Count> kBarPlaces{{
    {5, 32, 216, 112, 216, 177, 6},
    {8, 32, 240, 112, 240, 177, 9},
    {10, 32, 264, 112, 264, 177, 11},
    {12, 32, 288, 112, 288, 177, 13},
    {14, 32, 312, 112, 312, 177, 15},
    {16, 32, 336, 112, 336, 177, 17},
    {2, 208, 120, 208, 136, 81, 3},
    {4, 208, 72, 208, 88, 81, 0},
    {20, 208, 168, 208, 184, 81, 7},
}};

LabelStyle captionStyle() {
    LabelStyle style;
    style.bold = true;
    return style;
}
} // namespace

frmSaveEdit::frmSaveEdit(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), model_(ctx.state) {
    setObjectName(ScreenName(ScreenId::SaveEdit));
    SetupScreen(*this, 360, 476, /*inTaskBar=*/false);
    picture1 = MakeBackdrop(ctx, this, 8, 8, 337, 457);
    picture1->setMouseTracking(true);

    LabelStyle heading;
    heading.pointSize = 14.25;
    heading.bold = true;
    lbl[1] = MakeLabel(this, 32, 24, 0, 0, kEditorTitle, heading);
    Line1 = MakeRule(this, 32, 312, 56);

    const LabelStyle caption = captionStyle();
    // Lists are fixed selections, not editable text, and each is 21 px high.
    const auto combo = [this](int x, int y, int width) {
        auto* box = new QComboBox(this);
        box->setGeometry(x, y, width, 21);
        box->setEditable(false);
        return box;
    };
    lbl8[1] = MakeLabel(this, 32, 72, 0, 0, QStringLiteral("Saved Game:"), caption);
    Combo1 = combo(32, 88, 153);
    for (const QString& title : model_.slotTitles()) {
        Combo1->addItem(title);
    }
    // The chicken list stays empty here and is filled by showModel once a slot is chosen.
    lbl8[32] = MakeLabel(this, 32, 120, 0, 0, QStringLiteral("Saved Chickens:"), caption);
    Combo7 = combo(32, 136, 153);
    lbl8[21] = MakeLabel(this, 32, 168, 0, 0, QStringLiteral("Chicken Trainer:"), caption);
    Combo2 = combo(32, 184, 153);
    for (const TrainerInfo& trainer : kRoster) {
        Combo2->addItem(QString::fromLatin1(trainer.name));
    }
    // For each bar: its caption, a horizontal scroll bar with the bar's range, and a value label
    // at x 304 on the bar's row; moving the bar calls moveBar with its number.
    for (int bar = 0; bar < EditorBar::Count; ++bar) {
        const BarPlace& place = kBarPlaces[bar];
        lbl8[place.captionLabel] = MakeLabel(this, place.captionX, place.captionY, 0, 0,
                                             QString::fromLatin1(kEditorBars[bar].caption), caption);
        auto* scroll = new QScrollBar(Qt::Horizontal, this);
        scroll->setGeometry(place.barX, place.barY, place.barWidth, 17);
        scroll->setRange(kEditorBars[bar].min, kEditorBars[bar].max);
        HScroll1[bar] = scroll;
        lbl8[place.valueLabel] = MakeLabel(this, 304, place.barY, 0, 0, QString(), caption);
        connect(scroll, &QScrollBar::valueChanged, this, [this, bar](int value) { moveBar(bar, value); });
    }
    lbl8[19] = MakeLabel(this, 32, 368, 0, 0, QStringLiteral("Chicken Type:"), caption);
    Combo6 = combo(144, 368, 145);
    for (const ChickenTypeInfo& type : kChickenTypes) {
        Combo6->addItem(QString::fromLatin1(type.listName));
    }
    lbl8[18] = MakeLabel(this, 32, 392, 0, 0, QStringLiteral("Chicken Name:"), caption);
    Text1 = new QLineEdit(this);
    Text1->setGeometry(144, 392, 145, 21);
    // The field limits the name length itself; the model can still reject an edit in setName.
    Text1->setMaxLength(kEditorNameLength);

    LabelStyle item;
    item.pointSize = 9.75;
    item.bold = true;
    lbl3[0] = MakeLabel(this, 232, 432, 0, 0, kEditorReturnCaption, item);
    lbl3[1] = MakeLabel(this, 63, 432, 0, 0, kEditorSaveCaption, item);
    // The editor's own keys, not the player's bindings.
    menu = new MenuController(
        [] {
            return MenuKeys{0, 0, EditorKey::Up, EditorKey::Down, EditorKey::Enter};
        },
        [&ctx] { PlaySelectSound(ctx); }, {lbl3[0], lbl3[1]}, GameColor::Black, GameColor::DarkRed, this);
    // The Return item is the back item and also where the cursor starts.
    menu->setBackItem(kEditorReturnItem);
    menu->setCursor(kEditorReturnItem);
    connect(menu, &MenuController::activated, this, &frmSaveEdit::activate);
    menu->highlightOnHover(picture1);
    // The keys also reach the focused list or bar afterwards, except the one that closes the editor.
    InstallKeyPreview(*this, [this](int vk, Qt::KeyboardModifiers) {
        // isVisible is read after handleKey, so a menu key that ended with the form closed counts
        // as handled.
        const bool menuKey = menu->handleKey(vk);
        return menuKey && !isVisible();
    });

    // activated fires only for the user's own choice, not for setCurrentIndex in showModel.
    connect(Combo1, &QComboBox::activated, this, &frmSaveEdit::chooseSlot);
    connect(Combo7, &QComboBox::activated, this, &frmSaveEdit::chooseChicken);
    connect(Combo2, &QComboBox::activated, this, [this](int index) {
        model_.chooseTrainer(ctx_.state, index);
        showModel();
    });
    connect(Combo6, &QComboBox::activated, this, [this](int index) {
        model_.chooseType(ctx_.state, index);
        showModel();
    });
    // textEdited fires only for typing, not for setText, so restoring the model's text after a
    // rejected edit does not loop.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!model_.setName(ctx_.state, text)) {
            showModel();
        }
    });
    showModel();
    // After the first showModel, the saved-game list is left with no selection.
    Combo1->setCurrentIndex(-1);
}

// Any item other than Return saves; an empty message from the model means there is nothing to
// report.
void frmSaveEdit::activate(int item) {
    if (item == kEditorReturnItem) {
        menu->setActive(false);
        close();
        return;
    }
    const QString message = model_.save(ctx_);
    if (!message.isEmpty()) {
        ctx_.dialogs->messageBox(message, MsgButtons::Ok);
    }
}

void frmSaveEdit::chooseSlot(int index) {
    // The controls are refreshed before the error box, so they already show the model's state
    // behind it.
    const QString error = model_.chooseSlot(ctx_, index);
    showModel();
    if (!error.isEmpty()) {
        ctx_.dialogs->messageBox(error, MsgButtons::Ok);
    }
}

void frmSaveEdit::chooseChicken(int index) {
    model_.chooseChicken(ctx_.state, index);
    showModel();
}

// A rejected value makes showModel put the model's value back on every bar; an accepted one only
// updates this bar's number label.
void frmSaveEdit::moveBar(int bar, int value) {
    if (!model_.setBar(ctx_.state, bar, value)) {
        showModel();
        return;
    }
    SetCaption(lbl8[kBarPlaces[bar].valueLabel], QString::number(value));
}

void frmSaveEdit::showModel() {
    for (int bar = 0; bar < EditorBar::Count; ++bar) {
        // The blocker keeps setValue from calling moveBar again while the model's value is written
        // back.
        const QSignalBlocker block(HScroll1[bar]);
        HScroll1[bar]->setValue(model_.bar(bar));
        SetCaption(lbl8[kBarPlaces[bar].valueLabel], QString::number(model_.bar(bar)));
    }
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(model_.slot().value_or(-1));
    }
    {
        const QSignalBlocker block(Combo7);
        // The chicken list is rebuilt each time and stays empty while no slot is chosen; a missing
        // chicken index leaves it unselected.
        Combo7->clear();
        if (model_.slot()) {
            for (const QString& name : model_.chickenNames()) {
                Combo7->addItem(name);
            }
        }
        Combo7->setCurrentIndex(model_.chicken().value_or(-1));
    }
    {
        const QSignalBlocker block(Combo2);
        if (model_.trainerIndex()) {
            Combo2->setCurrentIndex(*model_.trainerIndex());
        } else {
            Combo2->setCurrentIndex(-1);
        }
    }
    {
        const QSignalBlocker block(Combo6);
        Combo6->setCurrentIndex(model_.typeIndex().value_or(-1));
    }
    // Texts that differ only by surrounding spaces are left alone, so the field the user is typing
    // in is not rewritten under the cursor.
    if (Text1->text().trimmed() != model_.nameText().trimmed()) {
        Text1->setText(model_.nameText());
    }
}

// The editor lives on the stack while ShowModalScreen runs it.
void ShowSaveEdit(GameContext& ctx) {
    frmSaveEdit editor(ctx);
    ShowModalScreen(ctx, ScreenId::SaveEdit, editor);
}
