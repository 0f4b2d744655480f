#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <xcb/xcb.h>

// Hands the property changes that reach Qt's own X connection to `propertyChanged`; each kind
// of filter is one instance, installed on the application at its first use.
class PropertyNotifyFilter : public QAbstractNativeEventFilter
{
public:
    template <typename Filter> static Filter& installed()
    {
        static Filter* filter = [] {
            auto* f = new Filter;
            QCoreApplication::instance()->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) final
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            propertyChanged(*reinterpret_cast<xcb_property_notify_event_t*>(ev));
        return false;
    }

protected:
    virtual void propertyChanged(const xcb_property_notify_event_t& event) = 0;
};
