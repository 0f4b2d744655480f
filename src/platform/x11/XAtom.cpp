/*
 * Interns a name in one blocking round trip; a failed request brings no reply and so gives
 * XCB_ATOM_NONE.
 */
#include "platform/x11/XAtom.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

uint32_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}
