#pragma once

#include "platform/DialogFocus.h"

// Gives a dialog the keyboard with a KeyboardFocusScope, held as long as the dialog is open.
class DialogKeyboardFocus : public DialogFocus
{
public:
    std::unique_ptr<Hold> take(QWidget* dialog) override;
};
