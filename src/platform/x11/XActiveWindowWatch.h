#pragma once

#include "platform/Desktop.h"

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// Watches _NET_ACTIVE_WINDOW on the root window over an X connection of its own, served by the
// Qt main loop. It reports each change to a window of another application than the one
// reported last (windows of one application count as one, as an application's activation
// does): the application's name is the window's WM_CLASS class, empty when it has none.
// A change to no window is not reported.
class XActiveWindowWatch : public QObject, public ActiveWindowWatch
{
    Q_OBJECT
public:
    explicit XActiveWindowWatch(QObject* parent = nullptr);
    ~XActiveWindowWatch() override;

    // Connects to $DISPLAY; false (and logged) when there is no X server.
    bool start(std::function<void(const QString& applicationName)> onActivated) override;

private:
    struct Application
    {
        QString name;
        QString identity; // process id and class: what tells two applications apart
    };
    void readEvents();
    void activeWindowChanged();
    Application applicationOf(uint32_t window);

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint32_t m_root = 0;
    uint32_t m_activeAtom = 0;
    uint32_t m_pidAtom = 0;
    QString m_lastIdentity;
    std::function<void(const QString&)> m_onActivated;
};
