#pragma once

#include "platform/Desktop.h"
#include "platform/x11/XRootWatch.h"

// Watches the X status area: the owner of the selection _NET_SYSTEM_TRAY_S<screen>, which a
// tray host announces with a MANAGER message to the root window and gives up when its window
// goes. Reports when the selection gets an owner while it had none, and when its owner ends and
// no other took it over.
class XStatusAreaWatch : public XRootWatch, public StatusAreaWatch
{
    Q_OBJECT
public:
    explicit XStatusAreaWatch(QObject* parent = nullptr);

    // Connects to $DISPLAY; false (and logged) when there is no X server.
    bool start(std::function<void(bool present)> onChanged) override;

private:
    bool isChange(const xcb_generic_event_t* event) override;
    void changed() override;
    // The selection's owner now, watched for its end; 0 when there is none.
    uint32_t watchOwner();

    uint32_t m_selection = 0;
    uint32_t m_managerAtom = 0;
    uint32_t m_owner = 0;
    std::function<void(bool)> m_onChanged;
};
