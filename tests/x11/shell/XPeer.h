/*
 * Gives tests a second X client and a real window manager to work against. XPeer wraps one xcb
 * connection: its property and focus readers wait for a reply, while most writers just flush, so
 * their effect may come after they return. becomeWindowManager() has to run before serverTime()
 * and nextRequest(), which rely on the window and event masks it sets up. Those two share one
 * event queue and drop events they don't want. WindowManager runs openbox instead and uses an
 * XPeer to learn when it is ready.
 */
#pragma once

#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

// Another application on a second X connection: reads properties, owns windows, moves the focus.
class XPeer
{
public:
    XPeer() : c(xcb_connect(nullptr, nullptr))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    // With the connection gone, the server destroys the windows created here and releases the
    // selection and the redirect on the root.
    ~XPeer() { xcb_disconnect(c); }
    XPeer(const XPeer&) = delete;
    XPeer& operator=(const XPeer&) = delete;

    xcb_atom_t atom(const char* name)
    {
        // The 0 asks the server to create an unknown atom, so a name nobody has used yet still
        // gets a valid one.
        auto* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t a = r->atom;
        free(r);
        return a;
    }

    // Gives an empty vector when the property is missing or not in 32-bit format. The request's
    // limit of 1024 counts 32-bit units, whereas the reply's length is in bytes: three atoms are
    // 12 bytes, and 12 / 4 = 3.
    std::vector<uint32_t> read32(xcb_window_t w, const char* property)
    {
        std::vector<uint32_t> v;
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        if (r && r->format == 32) {
            auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
            v.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return v;
    }

    bool hasAtom(xcb_window_t w, const char* property, const char* value)
    {
        const auto v = read32(w, property);
        const xcb_atom_t a = atom(value);
        return std::find(v.begin(), v.end(), a) != v.end();
    }

    // A mapped top-level window of this "application", with a WM_CLASS.
    xcb_window_t createWindow(const char* instance, const char* className)
    {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 50, 50, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        // WM_CLASS holds two strings, each with its own terminating null, and the size sent
        // includes both: "ab" and "Cd" make 6 bytes.
        std::string cls = std::string(instance) + '\0' + className + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(cls.size()), cls.data());
        xcb_map_window(c, w);
        // Sends the requests without waiting, so the window may not be viewable yet when the
        // caller gets its id.
        xcb_flush(c);
        return w;
    }

    void setActiveWindowProperty(xcb_window_t w)
    {
        // Changes just the property, as a window manager would; the input focus stays where it is.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &w);
        xcb_flush(c);
    }

    void sendToRoot(xcb_window_t w, const char* type, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0)
    {
        // `w` is the window the message is about, while the message itself goes to the root. The
        // masks route it to clients that selected either event there, which is how a window
        // manager receives EWMH requests. Data words not set here stay 0.
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = atom(type);
        ev.data.data32[0] = d0;
        ev.data.data32[1] = d1;
        ev.data.data32[2] = d2;
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
    }

    // Becomes the desktop's status area, as a tray host does: owns _NET_SYSTEM_TRAY_S0 with a
    // window of its own and announces it. The status area ends with this connection.
    void becomeTrayHost()
    {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        // Ownership comes before the announcement, so a client that reacts to MANAGER already
        // finds the owner.
        xcb_set_selection_owner(c, w, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = root;
        ev.type = atom("MANAGER");
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = selection;
        ev.data.data32[2] = w;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        // Done on the server before this returns.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Plays a window manager that offers `supported` (EWMH atom names): takes the requests to
    // the manager that other clients send to the root, and announces itself. Requests are read
    // with nextRequest().
    void becomeWindowManager(const std::vector<const char*>& supported)
    {
        // The server grants the redirect on a window to one client at a time, so this can't share
        // a display with a running WindowManager. From here on, other clients' requests to map
        // ordinary top-level windows arrive as events on this connection instead of being carried
        // out.
        const uint32_t redirect =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &redirect);
        m_check = xcb_generate_id(c);
        // serverTime() depends on this mask: without it no property event would arrive.
        const uint32_t properties = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_check, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &properties);
        const xcb_atom_t checkAtom = atom("_NET_SUPPORTING_WM_CHECK");
        // The property is set on the root and on the window it names, so clients can tell a live
        // manager from a stale root property.
        for (xcb_window_t w : {root, m_check})
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, checkAtom, XCB_ATOM_WINDOW, 32, 1,
                                &m_check);
        std::vector<xcb_atom_t> atoms;
        for (const char* name : supported)
            atoms.push_back(atom(name));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM,
                            32, static_cast<uint32_t>(atoms.size()), atoms.data());
        xcb_flush(c);
    }

    // The server's time now, from a change of a property of the manager's own window.
    uint32_t serverTime()
    {
        // Appending zero items leaves the property's value alone but still produces a
        // PropertyNotify with the server's time. Gives 0 if no such event comes in time. Requests
        // already queued are dropped during the wait, so read them with nextRequest() first.
        const xcb_atom_t property = atom("_XPEER_TIME");
        xcb_change_property(c, XCB_PROP_MODE_APPEND, m_check, property, XCB_ATOM_CARDINAL, 32, 0,
                            nullptr);
        xcb_flush(c);
        uint32_t time = 0;
        waitForEvent([&](xcb_generic_event_t* e) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY || p->window != m_check ||
                p->atom != property)
                return false;
            time = p->time;
            return true;
        });
        return time;
    }

    // The next request of type `type` (an atom name) sent to the manager; type 0 when none came.
    xcb_client_message_event_t nextRequest(const char* type)
    {
        const xcb_atom_t wanted = atom(type);
        xcb_client_message_event_t found = {};
        waitForEvent([&](xcb_generic_event_t* e) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            // The top bit marks events made by SendEvent and has to be masked off: a sent client
            // message arrives as 161, and 161 & 0x7f = 33, XCB_CLIENT_MESSAGE. Non-matching events
            // are lost, so requests of different types must be asked for in the order they arrive.
            if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE || m->type != wanted)
                return false;
            found = *m;
            return true;
        });
        return found;
    }

    // Marks `w` as a window the manager has taken over, as managers do with WM_STATE.
    void markManaged(xcb_window_t w)
    {
        const xcb_atom_t wmState = atom("WM_STATE");
        // State 1 is NormalState and the 0 means no icon window. WM_STATE serves as both the
        // property's name and its type.
        const uint32_t normal[2] = {1, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, wmState, wmState, 32, 2, normal);
        xcb_flush(c);
    }

    xcb_window_t inputFocus()
    {
        auto* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const xcb_window_t w = r ? r->focus : 0;
        free(r);
        return w;
    }

    void focus(xcb_window_t w)
    {
        // If `w` goes away later, the focus reverts to the pointer root. The server refuses a
        // window that is not viewable.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    xcb_window_t activeWindow()
    {
        // Reads what the manager has published, which can differ from inputFocus(); 0 when the
        // property is missing.
        const auto v = read32(root, "_NET_ACTIVE_WINDOW");
        return v.empty() ? 0 : v[0];
    }

    xcb_connection_t* c;
    xcb_window_t root;

private:
    // Runs the Qt event loop (the program's side sends from it) until `match` takes an event.
    void waitForEvent(const std::function<bool(xcb_generic_event_t*)>& match)
    {
        // Each round empties the queue up to the first match and leaves later events for the next
        // call. An event is freed right after `match` returns, so `match` must copy what it needs.
        // A timeout is not reported here; callers show it by returning their initial zero values.
        bool matched = false;
        waitFor([&] {
            while (!matched) {
                xcb_generic_event_t* e = xcb_poll_for_event(c);
                if (!e)
                    break;
                matched = match(e);
                free(e);
            }
            return matched;
        });
    }

    xcb_window_t m_check = 0;
};

// A window manager for the tests that need one: openbox on the test's private display.
class WindowManager
{
public:
    bool start(XPeer& peer)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points openbox at empty temporary directories, so the settings of whoever runs the tests
        // don't affect it.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted())
            return false;
        // A started process is not yet a working manager; the check property appears once openbox
        // has taken over the root. Returns false if that doesn't happen in time.
        return waitFor([&] {
            const auto check = peer.read32(peer.root, "_NET_SUPPORTING_WM_CHECK");
            return !check.empty() && check[0] != 0;
        });
    }
    ~WindowManager()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

private:
    // Declared before the process so that it is destroyed after it: the directory is removed when
    // openbox no longer uses it.
    QTemporaryDir m_home;
    QProcess m_process;
};
