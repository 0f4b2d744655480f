#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;

// The root window of the display, watched over an X connection of its own that the Qt main
// loop serves. A watch selects the root events it needs, says which events are a change, and
// is told once after each batch of events that held one.
class XRootWatch : public QObject
{
    Q_OBJECT
public:
    ~XRootWatch() override;

protected:
    // `what` names what is watched, for the log ("the status area").
    XRootWatch(QString what, QObject* parent);

    // Connects to $DISPLAY and selects `rootEvents` on the root window of its screen; false
    // (and logged) when there is no X server.
    bool connectRoot(uint32_t rootEvents);
    // Starts serving the connection; events queued since connectRoot() are read at once.
    void serve();
    bool connected() const { return m_connection != nullptr; }

    virtual bool isChange(const xcb_generic_event_t* event) = 0;
    virtual void changed() = 0;

    xcb_connection_t* connection() const { return m_connection; }
    uint32_t root() const { return m_root; }
    int screen() const { return m_screen; }

private:
    void readEvents();

    QString m_what;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint32_t m_root = 0;
    int m_screen = 0;
};
