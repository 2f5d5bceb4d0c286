#pragma once

#include "platform/dialogs.h"

// The real thing: Qt message boxes, input dialogs and a local event loop per modal screen.
class QtDialogs : public Dialogs {
public:
    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    void showModal(QWidget& screen) override;
    void doEvents() override;
};
