#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

// One window of the program: opened by its identifier, found again by its title.
struct Scene
{
    enum class Launch { PresentedWhenShowOnStart, Suppressed };
    // ContentSize: the window follows its content's size and the user can change it only
    // within the content's minimum and maximum. ContentMinimumSize: the content's minimum is
    // the window's minimum; the window may grow without limit.
    enum class Resizability { ContentSize, ContentMinimumSize };
    // Standard: a frame from the window manager. OwnTitleBar: frameless, the content draws its
    // own title bar. HiddenTitleBar: frameless, the content fills the window.
    enum class Style { Standard, OwnTitleBar, HiddenTitleBar };

    QString identifier;
    QString title;
    // Builds the content with fresh state, without parent; the scene makes it the window.
    // Empty while the view does not exist yet.
    std::function<QWidget*()> factory;
    bool floating = true; // stays above other applications' windows
    Launch launch = Launch::Suppressed;
    Resizability resizability = Resizability::ContentSize;
    Style style = Style::Standard;
    bool userMinimizable = false;
    bool userResizable = false;
    bool userClosable = true;
    bool firstClickActs = false; // a click on an inactive window reaches the control under it
    bool roundedClip = false;    // content clipped to a rectangle with 4 x 4 corners
    bool centerOnAppear = false; // centerWindow(title) each time the window opens
};

// The registry the scene table fills at start-up.
namespace Scenes {
// Adds a scene, or replaces the one with the same identifier.
void registerScene(const Scene& scene);
const Scene* find(const QString& identifier);
QList<Scene> all();
// The open window of a scene, or nullptr.
QWidget* window(const QString& identifier);
// Forgets every scene (tests); open windows stay open.
void clear();
// A window that was closed and waits for its deferred delete is no longer found by title.
void markClosed(QWidget* window);
bool isClosed(const QWidget* window);
} // namespace Scenes

// Brings the open window of the scene forward (no second one is made), or builds its content
// anew, makes it the scene's window and shows it without taking the keyboard focus. Returns the
// window, or nullptr for an unknown scene or one whose view does not exist.
//
// What the scene does to the content widget: title, window flags (floating, no minimise or
// maximise buttons, close button only when closable, frameless for the two frameless styles,
// Qt::WindowDoesNotAcceptFocus), Qt::WA_DeleteOnClose (closing destroys the state, the next
// opening builds it fresh), Qt::WA_ShowWithoutActivating, Qt::WA_AlwaysShowToolTips (help
// texts show although the window is not active), the size constraint of its layout
// (ContentSize and not user-resizable: QLayout::SetFixedSize; ContentSize and user-resizable:
// SetMinAndMaxSize; ContentMinimumSize: SetMinimumSize), a WindowObserver (all desktops), the
// rounded clip, and centerWindow(title) after it is shown when the scene asks for it.
QWidget* openWindow(const QString& identifier);
// Closes the scene's window (its close event runs as for a user's close); nothing when closed.
void dismissWindow(const QString& identifier);
