// A record of the faces the clock's tick shows, one line per tick: the moment it was
// shown (milliseconds since the epoch) and the face. Written where RAVIX_TRACE_FACE
// names a file; the end-to-end tests and the benchmarks read it to see when a face
// reached the window.
#pragma once

namespace ravix {

class ClockWindow;

// Follows `window`'s tick when RAVIX_TRACE_FACE names a file that can be opened for
// appending; does nothing otherwise. The trace lives as long as the window.
void traceFacesIfAsked(ClockWindow &window);

} // namespace ravix
