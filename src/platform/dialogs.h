#pragma once

#include <QString>
#include <optional>

class QWidget;

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Information, Error, Question, Exclamation };
enum class MsgResult { Ok, Yes, No };

// Message boxes, input boxes, modal showing and "let pending events run" all pass through here, so tests
// can answer a dialog or a modal screen without a real one.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None,
                                 const QString& title = QStringLiteral("Vorlund")) = 0;
    // The typed text, or nothing when the player cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText = QString()) = 0;
    // Shows a screen modally and returns once it has closed (hidden or destroyed).
    virtual void showModal(QWidget& screen) = 0;
    virtual void doEvents() = 0;
};
