#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Keeps a window on every desktop for as long as it is open: each time it is shown it joins all
// desktops (sticky, no taskbar entry), and when something moves it to a single desktop, it is
// put back ("updated <title>"). Logs "set notify for <title>" at the
// first showing and "removed observer <title>" when the window goes away. Works only when Qt
// runs on xcb; elsewhere it only logs. The scenes attach one to every window they open.
class WindowObserver : public QObject
{
    Q_OBJECT
public:
    // Attaches an observer to a top-level widget, once; returns it.
    static WindowObserver* attach(QWidget* window);
    ~WindowObserver() override;

    // Checks the window now and puts it back on all desktops when needed (the native event
    // filter calls this for every property change of the window).
    void windowDidUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowObserver(QWidget* window);
    void hookUp();

    QPointer<QWidget> m_window;
    QString m_title;
    uint32_t m_windowId = 0;
    bool m_hookedUp = false;
};
