// X11 atoms by name, asked of the server once per call: for the clock's few requests to
// the window manager, which are rare.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace ravix {

// The atom named `name`, made if the server does not have it yet; 0 (None) when the
// server does not answer.
uint32_t internAtom(xcb_connection_t *connection, const char *name);

} // namespace ravix
