#pragma once

#include <cstdint>

// The X server's time now. Window managers order the requests that carry a time by it, and some
// refuse one without (CurrentTime) or with a time older than the user's last action: every
// request of ours that carries one takes it from here. A round trip on an X connection of its
// own, opened at the first call; CurrentTime (0) when there is no X server.
namespace XServerTime {
uint32_t now();
} // namespace XServerTime
