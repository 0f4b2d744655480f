#pragma once

#include <functional>

class QObject;
class QWindow;

// A round trip through the X server for one of our windows: `done` runs (in the event loop, and
// only while `context` lives) once every event the server had queued for the window when this
// was called has been handled. Returns false, and never runs `done`, unless Qt runs on xcb.
namespace PendingEvents {
bool whenHandled(QWindow* window, QObject* context, std::function<void()> done);
} // namespace PendingEvents
