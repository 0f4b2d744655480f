#pragma once

#include "support/PrivateBus.h"

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The desktop of an end-to-end test on the test's private X server: a window manager, the
// built program with its own data folder, and xdotool to play the user. Every wait has a
// generous bound.
class DesktopSession
{
public:
    explicit DesktopSession(const QString& dataHome, const QString& configHome);
    ~DesktopSession();

    // Starts a window manager ("openbox", "fluxbox", "i3", "metacity" or "xfwm4") and waits until
    // it manages the screen.
    bool startWindowManager(const QString& name = QStringLiteral("openbox"));
    // Ends the window manager, and waits until it has let go of the screen.
    bool stopWindowManager();
    // Starts the built program and waits until its main window is visible.
    bool startProgram();
    // Stops the program and returns everything it logged.
    QString programOutput();

    unsigned long mainWindow() const { return m_mainWindow; }
    QProcess* program() const { return m_program.get(); }
    QRect geometry(unsigned long window);
    // The window's own area (inside the window manager's frame), in root coordinates.
    QRect clientRect(unsigned long window);
    QRect mainFrame() { return geometry(m_mainWindow); }
    unsigned long focusedWindow();
    // What xprop prints of the property `name` of `window` (0: the root window).
    static QByteArray property(unsigned long window, const char* name);
    // The frame the window manager gives `window`: left, right, top and bottom; empty while it
    // has given none.
    static QList<int> frameExtents(unsigned long window);
    // A window manager has taken `window` over and shows it (its WM_STATE is Normal).
    bool isManaged(unsigned long window);
    // The first visible window whose name is `title` exactly, or 0.
    unsigned long visibleWindow(const QString& title);

    // xdotool with these arguments; its standard output, trimmed.
    QString xdotool(const QStringList& arguments);
    void clickAt(const QPoint& point, int button = 1);
    // Presses the first button at `from`, moves the pointer in steps by `by` as a user drags,
    // and lets go once `window` has followed it to `expected` (its top-left); false when it
    // does not get there.
    bool drag(unsigned long window, QPoint from, QPoint by, QPoint expected);
    // Presses these keys one after another, at a user's pace.
    void keys(const QStringList& names);

    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000);

private:
    QProcessEnvironment environment() const;

    QString m_dataHome;
    QString m_configHome;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<PrivateBus> m_bus; // the window manager's session bus, where it needs one
    std::unique_ptr<QProcess> m_program;
    QByteArray m_output;
    unsigned long m_mainWindow = 0;
};
