#include "shell/Scenes.h"

#include "platform/Log.h"
#include "platform/x11/WindowProperties.h"
#include "shell/MapWatch.h"
#include "shell/RoundedClip.h"
#include "shell/WindowHelpers.h"
#include "shell/WindowObserver.h"

#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QTimer>

namespace {

using Scenes::markClosed;

struct Registry
{
    QList<Scene> scenes;
    QHash<QString, QPointer<QWidget>> windows;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Forgets a scene's window the moment its close is accepted, before the deferred delete, so
// that an opening right after a close builds a fresh window. As a close begins, a window manager
// that names the window active, though it takes no keyboard, is told where the keyboard is.
class CloseWatch : public QObject
{
public:
    CloseWatch(QWidget* window, QString identifier)
        : QObject(window), m_identifier(std::move(identifier))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An accepted close hides the window right away, inside the same close() call.
        if (event->type() == QEvent::Close) {
            // Before the window is unmapped: the manager chooses the next window as it goes.
            WindowProperties::yieldActive(static_cast<QWidget*>(watched)->windowHandle());
            m_closing = true;
            QTimer::singleShot(0, this, [this] { m_closing = false; });
        } else if (event->type() == QEvent::Hide && m_closing) {
            QPointer<QWidget>& open = registry().windows[m_identifier];
            if (open == watched)
                open = nullptr;
            markClosed(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    QString m_identifier;
    bool m_closing = false;
};

// Tells the window manager that the window has no minimise, each time it is shown and before it
// is mapped: Qt writes the window's Motif hints anew whenever it makes the native window. Some
// window managers offer minimise all the same; a window minimised there comes straight back,
// since it has no taskbar entry to be found by.
class NoMinimizeWatch : public QObject
{
public:
    explicit NoMinimizeWatch(QWidget* window) : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show)
            WindowProperties::withholdMinimize(window->windowHandle());
        else if (event->type() == QEvent::WindowStateChange && window->isMinimized())
            QTimer::singleShot(0, window, [window] {
                if (window->isMinimized())
                    window->showNormal();
            });
        return false;
    }
};

void bringForward(QWidget* window)
{
    if (WindowProperties::available())
        WindowProperties::raise(window->windowHandle());
    else
        window->raise();
}

Qt::WindowFlags flagsFor(const Scene& scene)
{
    Qt::WindowFlags f = Qt::Window | Qt::WindowDoesNotAcceptFocus;
    if (scene.floating)
        f |= Qt::WindowStaysOnTopHint;
    if (scene.style == Scene::Style::Standard) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (scene.userClosable)
            f |= Qt::WindowCloseButtonHint;
        if (scene.userMinimizable)
            f |= Qt::WindowMinimizeButtonHint;
    } else {
        f |= Qt::FramelessWindowHint;
    }
    return f;
}

void applySizeConstraint(QWidget* w, const Scene& scene)
{
    QLayout* layout = w->layout();
    if (!layout)
        return;
    if (scene.resizability == Scene::Resizability::ContentMinimumSize)
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    else if (scene.userResizable)
        layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    else
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

void configure(QWidget* w, const Scene& scene)
{
    w->setParent(nullptr);
    w->setWindowFlags(flagsFor(scene));
    w->setWindowTitle(scene.title);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt shows help texts in the active window only, and these windows are seldom or never
    // active: theirs show wherever the pointer rests.
    w->setAttribute(Qt::WA_AlwaysShowToolTips);
    applySizeConstraint(w, scene);
    if (scene.roundedClip)
        new RoundedClip(w, 4);
    WindowObserver::attach(w);
    new CloseWatch(w, scene.identifier);
    // In front as it is shown, once the window manager has mapped it: some leave a window shown
    // without activation behind the main window, which floats as well.
    new MapWatch(w, {}, [w] { bringForward(w); });
    if (!scene.userMinimizable)
        new NoMinimizeWatch(w);
}

} // namespace

namespace Scenes {

void registerScene(const Scene& scene)
{
    for (Scene& s : registry().scenes) {
        if (s.identifier == scene.identifier) {
            s = scene;
            return;
        }
    }
    registry().scenes.append(scene);
}

const Scene* find(const QString& identifier)
{
    for (const Scene& s : std::as_const(registry().scenes)) {
        if (s.identifier == identifier)
            return &s;
    }
    return nullptr;
}

QList<Scene> all()
{
    return registry().scenes;
}

QWidget* window(const QString& identifier)
{
    return registry().windows.value(identifier);
}

void markClosed(QWidget* window)
{
    window->setProperty("zembraneClosed", true);
}

bool isClosed(const QWidget* window)
{
    return window->property("zembraneClosed").toBool();
}

void clear()
{
    registry().scenes.clear();
    registry().windows.clear();
}

} // namespace Scenes

QWidget* openWindow(const QString& identifier)
{
    const Scene* scene = Scenes::find(identifier);
    if (!scene) {
        logLine(QStringLiteral("No window with the identifier ") + identifier);
        return nullptr;
    }
    if (QWidget* open = Scenes::window(identifier)) {
        if (open->isMinimized())
            open->showNormal();
        open->show();
        bringForward(open);
        return open;
    }
    if (!scene->factory) {
        logLine(QStringLiteral("No view yet for the window ") + identifier);
        return nullptr;
    }
    const Scene copy = *scene; // the factory may register scenes
    QWidget* w = copy.factory();
    if (!w)
        return nullptr;
    configure(w, copy);
    registry().windows[identifier] = w;
    w->show();
    if (copy.centerOnAppear)
        centerWindow(copy.title);
    return w;
}

void dismissWindow(const QString& identifier)
{
    if (QWidget* open = Scenes::window(identifier))
        open->close();
}
