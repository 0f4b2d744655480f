#pragma once

#include <cstdint>

// Which window manager runs: the window it names on the root as its check window
// (_NET_SUPPORTING_WM_CHECK), while that window lives. A manager that starts or is replaced
// names another one.
namespace WindowManagerCheck {
// The check window of the manager that runs now; 0 when none runs or Qt is not on xcb.
uint32_t current();
} // namespace WindowManagerCheck
