#pragma once

#include <memory>

class QWidget;

// The program's windows never take the keyboard, so the text it types reaches the application
// the user works in; a modal dialog needs the keyboard while it is open. The dialogs ask for it
// here, and the window layer, which keeps that policy, grants it.
class DialogFocus
{
public:
    // Held while the dialog is open. Destroying it takes the keyboard from the dialog again
    // and hands the focus back.
    class Hold
    {
    public:
        virtual ~Hold() = default;
    };

    virtual ~DialogFocus() = default;
    // Lets `dialog` take the keyboard and gives it the focus as soon as it is shown.
    virtual std::unique_ptr<Hold> take(QWidget* dialog) = 0;
};
