#pragma once

#include "platform/Keyboard.h"

#include <QObject>
#include <array>
#include <cstdint>

class QSocketNotifier;
struct _XDisplay;
union _XEvent;

// The listen-only keyboard watch on X11: XInput 2.2 raw key events of every keyboard, selected
// on the root window over a connection of its own and read in the Qt main loop. Nothing is
// grabbed, so every event still reaches its window. Raw events carry no modifier state, so the
// watch follows the user's modifier keys itself. Strokes the program posted (XTEST device, and
// noted in OwnEventRecord) are reported as own and never change the user's modifiers.
class XKeyWatch : public QObject, public KeyWatch
{
    Q_OBJECT
public:
    XKeyWatch();
    ~XKeyWatch() override;

    // Opens the connection and starts listening; false (and nothing kept) when the server has
    // no XInput 2.2. A second call while running does nothing.
    bool start(Handlers handlers) override;
    bool isRunning() const override { return m_display != nullptr; }
    void catchUp() override;

private:
    void stop();
    void readEvents();
    void readPending();
    void handleEvent(_XEvent& event);
    void handleKey(int xKeyCode, int sourceDevice, bool press);
    void readModifierMapping();
    void readInitialState();
    uint64_t userFlags() const;

    _XDisplay* m_display = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    Handlers m_handlers;
    int m_xiOpcode = -1;
    int m_xtestKeyboard = -1;
    // Per X key code: the program's flag value of the modifier the key stands for, or 0.
    std::array<uint64_t, 256> m_modifierOf{};
    // Per X key code: held down by the user.
    std::array<bool, 256> m_userDown{};
    bool m_capsLock = false;
};
