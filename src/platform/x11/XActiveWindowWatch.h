#pragma once

#include "platform/Desktop.h"
#include "platform/x11/XRootWatch.h"

// Watches _NET_ACTIVE_WINDOW on the root window. It reports each change to a window of another
// application than the one reported last (windows of one application count as one, as an
// application's activation does): the application's name is the window's WM_CLASS class, empty
// when it has none. A change to no window is not reported.
class XActiveWindowWatch : public XRootWatch, public ActiveWindowWatch
{
    Q_OBJECT
public:
    explicit XActiveWindowWatch(QObject* parent = nullptr);

    // Connects to $DISPLAY; false (and logged) when there is no X server.
    bool start(std::function<void(const QString& applicationName)> onActivated) override;

private:
    struct Application
    {
        QString name;
        QString identity; // process id and class: what tells two applications apart
    };
    bool isChange(const xcb_generic_event_t* event) override;
    void changed() override;
    Application applicationOf(uint32_t window);

    uint32_t m_activeAtom = 0;
    uint32_t m_pidAtom = 0;
    QString m_lastIdentity;
    std::function<void(const QString&)> m_onActivated;
};
