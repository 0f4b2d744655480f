#pragma once

#include <QPointer>
#include <cstdint>

class QWidget;

// The program's windows never take the keyboard focus, so the text it types reaches the
// application the user works in. A window or dialog that needs the keyboard (a text field)
// holds one of these while it is open:
//
//   KeyboardFocusScope focus(&dialog);   // the dialog may take the focus and gets it
//   dialog.exec();
//   // leaving the scope: the dialog no longer takes the focus, and the window that had the
//   // focus before (another application's, usually) gets it back
//
// The focus is handed back only when it is still in one of this program's windows (or
// nowhere) when the scope ends: when the user went to another window meanwhile, it stays there.
// When it was taken from a window of ours that still takes the keyboard (an alert over the
// editor), that window gets it back in any case.
// Scopes nest. Without xcb (offscreen tests) only the window flags change.
class KeyboardFocusScope
{
public:
    explicit KeyboardFocusScope(QWidget* window = nullptr);
    ~KeyboardFocusScope();
    KeyboardFocusScope(const KeyboardFocusScope&) = delete;
    KeyboardFocusScope& operator=(const KeyboardFocusScope&) = delete;

    // Lets `window` take the focus and gives it the focus as soon as it is shown (at once when
    // it already is). One window per scope; a second call moves the scope to the new window.
    void take(QWidget* window);

    // True while at least one scope exists: the policy switch is on.
    static bool active();

private:
    void release();
    QPointer<QWidget> m_window;
    QPointer<QObject> m_activator;
    bool m_clearedFlag = false;
    // The window that had the keyboard when the scope began (an X window id; 0 when none).
    uint32_t m_previous = 0;
};
