#pragma once

#include <cstdint>

struct xcb_connection_t;

// The atom of `name` on connection `c`, made when it does not exist yet; 0 on error.
uint32_t internAtom(xcb_connection_t* c, const char* name);
