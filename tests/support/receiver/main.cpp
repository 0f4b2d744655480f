// zem_key_receiver: a plain X window that records every key event it gets, for tests.
//
// Usage: zem_key_receiver [--title TITLE] [--no-focus]
//
// It maps a 320x200 window titled TITLE (default "Key Receiver"), gives it the input focus
// (there is no window manager under the test server; --no-focus leaves the focus alone), and
// writes one line per event to standard output, flushed at once:
//
//   ready <window id, hex>               once, when the window is viewable and focused
//   press <keycode> <state> <keysym> <text>
//   release <keycode> <state> <keysym> <text>
//   paste <text>                         after Control+v: the CLIPBOARD selection it got
//   focused                              answer to the "focus" command
//
// <keycode> is the X key code in decimal, <state> the event's modifier state in hex (0x4 is
// Control), <keysym> the keysym's name as XKeysymToString gives it (or "-"), and <text> the
// UTF-8 of the keysym's character as hex bytes ("-" when it gives none), so "A" is 41 and
// "ä" is c3a4. Lines on standard input are commands: "focus" gives the window the input focus
// again; "quit" (or the end of input) ends the program.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

namespace {

std::string hex(const unsigned char* bytes, size_t n)
{
    if (n == 0)
        return "-";
    std::string out;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", bytes[i]);
        out += b;
    }
    return out;
}

// A focus request can fail while a window manager is still framing the window; such errors
// must not end the receiver.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void focus(Display* display, Window window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void reportKey(XKeyEvent& e)
{
    KeySym sym = NoSymbol;
    char ignored[32];
    XLookupString(&e, ignored, sizeof ignored, &sym, nullptr);
    char text[16];
    const int n =
        sym == NoSymbol ? 0 : xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(sym), text, sizeof text);
    const char* name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
    const std::string t = hex(reinterpret_cast<unsigned char*>(text), n > 1 ? size_t(n - 1) : 0);
    std::printf("%s %u 0x%x %s %s\n", e.type == KeyPress ? "press" : "release", e.keycode, e.state,
                name ? name : "-", t.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const char* title = "Key Receiver";
    bool takeFocus = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc)
            title = argv[++i];
        else if (std::strcmp(argv[i], "--no-focus") == 0)
            takeFocus = false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "zem_key_receiver: cannot open display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, 320,
                                              200, 0, 0, WhitePixel(display, screen));
    XStoreName(display, window, title);
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, window,
                 KeyPressMask | KeyReleaseMask | StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "ZEM_PASTE", False);
    XFlush(display);

    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    std::string input;
    bool running = true;
    bool ready = false;
    while (running) {
        while (running && XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if ((e.type == MapNotify || e.type == Expose) && !ready &&
                isViewable(display, window)) {
                ready = true;
                if (takeFocus)
                    focus(display, window);
                std::printf("ready 0x%lx\n", window);
                std::fflush(stdout);
            } else if (e.type == KeyPress || e.type == KeyRelease) {
                reportKey(e.xkey);
                if (e.type == KeyPress && (e.xkey.state & ControlMask) &&
                    XLookupKeysym(&e.xkey, 0) == XK_v)
                    XConvertSelection(display, clipboard, utf8, property, window, e.xkey.time);
            } else if (e.type == SelectionNotify) {
                std::string text;
                if (e.xselection.property != None) {
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char* data = nullptr;
                    XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType,
                                       &type, &format, &count, &after, &data);
                    if (data) {
                        text = hex(data, count);
                        XFree(data);
                    }
                }
                std::printf("paste %s\n", text.empty() ? "-" : text.c_str());
                std::fflush(stdout);
            }
        }
        if (!running)
            break;
        const int n = poll(fds, 2, ready ? 1000 : 250);
        if (n < 0)
            break;
        // A window manager that is still starting can drop the map request: ask again.
        if (n == 0 && !ready) {
            XMapWindow(display, window);
            XFlush(display);
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                break;
            input.append(buffer, static_cast<size_t>(n));
            size_t nl;
            while ((nl = input.find('\n')) != std::string::npos) {
                const std::string line = input.substr(0, nl);
                input.erase(0, nl + 1);
                if (line == "quit") {
                    running = false;
                } else if (line == "focus") {
                    focus(display, window);
                    std::printf("focused\n");
                    std::fflush(stdout);
                }
            }
        }
    }
    XCloseDisplay(display);
    return 0;
}
