#pragma once

#include <optional>

// The pointer's buttons as the X server has them at this moment, asked on Qt's own connection;
// also while another client (a window manager moving a window) holds the pointer.
namespace PointerButtons {
// True while the first button is down; nothing unless Qt runs on its xcb platform.
std::optional<bool> firstDown();
} // namespace PointerButtons
