#include "shell/KeyboardFocusScope.h"

#include "platform/x11/WindowProperties.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

int depth = 0;

void setAcceptsFocus(QWidget* w, bool accepts)
{
    Qt::WindowFlags wanted = w->windowFlags();
    wanted.setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
    if (wanted == w->windowFlags())
        return;
    // In place: QWidget::setWindowFlags() would hide a shown window.
    w->overrideWindowFlags(wanted);
    if (QWindow* handle = w->windowHandle())
        handle->setFlags(wanted);
}

void giveFocus(QWidget* w)
{
    if (!w->isVisible())
        return;
    w->raise();
    w->activateWindow();
}

// Gives the window the focus once it is shown (after the show has reached the server).
class Activator : public QObject
{
public:
    explicit Activator(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        if (window->isVisible())
            QTimer::singleShot(0, this, [this] { giveFocus(m_window); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { giveFocus(m_window); });
        return false;
    }

private:
    QWidget* m_window;
};

// This program's window `id` when it is shown and takes the keyboard itself (it holds a scope
// of its own, as the editor does behind its alerts); null otherwise.
QWidget* ownWindowTakingFocus(uint32_t id)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        // Visible ones only: asking a hidden window for its id would make its native window.
        if (!w->isVisible() || w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            continue;
        const QWindow* handle = w->windowHandle();
        if (handle && uint32_t(handle->winId()) == id)
            return w;
    }
    return nullptr;
}

} // namespace

KeyboardFocusScope::KeyboardFocusScope(QWidget* window)
{
    ++depth;
    m_previous = WindowProperties::activeWindow();
    if (window)
        take(window);
}

KeyboardFocusScope::~KeyboardFocusScope()
{
    release();
    --depth;
    if (!m_previous)
        return;
    if (WindowProperties::isOwnWindow(m_previous)) {
        // A window of ours that still takes the keyboard (the editor behind its alert) gets it
        // back at once. The window manager chooses no better: it passes over windows on all
        // desktops, as ours are, and may already have given the focus to another application.
        if (ownWindowTakingFocus(m_previous))
            WindowProperties::activate(m_previous);
        return;
    }
    const uint32_t now = WindowProperties::activeWindow();
    if (!now || WindowProperties::isOwnWindow(now))
        WindowProperties::activate(m_previous);
}

void KeyboardFocusScope::take(QWidget* window)
{
    release();
    m_window = window;
    m_clearedFlag = window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    setAcceptsFocus(window, true);
    m_activator = new Activator(window);
}

void KeyboardFocusScope::release()
{
    delete m_activator.data();
    if (m_window && m_clearedFlag)
        setAcceptsFocus(m_window, false);
    m_window = nullptr;
    m_clearedFlag = false;
}

bool KeyboardFocusScope::active()
{
    return depth > 0;
}
