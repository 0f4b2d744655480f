#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

// Follows each showing of a top-level widget: `shown` runs as it is shown, `mapped` once the
// window system has mapped it and it is exposed (a window manager has done with it what it does
// as a window is shown). It lives as long as the widget.
class MapWatch : public QObject
{
public:
    MapWatch(QWidget* window, std::function<void()> shown, std::function<void()> mapped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QPointer<QWindow> m_handle;
    bool m_pending = false;
    std::function<void()> m_shown;
    std::function<void()> m_mapped;
};
