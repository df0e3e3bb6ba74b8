// What makes the clock window part of the desk for an X11 window manager rather than a
// window to manage. Each window manager honours its own part of it:
// - no focus, at the map or on a click, and none of its keys acting on the clock: WM_HINTS
//   with no input wanted (every one of them);
// - on every workspace: _NET_WM_DESKTOP 0xFFFFFFFF (Openbox, Xfwm4, KWin, Marco, mutter)
//   with _NET_WM_STATE_STICKY (of the two, Marco takes only the state when it is asked
//   again on a mapped window, see DeskWatch);
// - no maximise, resize or tile: size hints whose minimum is the maximum (KWin and Marco
//   go by these) and Motif hints that offer moving and closing alone (Openbox and Xfwm4
//   go by these). Under Openbox, size hints that change while the clock grows at the
//   screen's edge send it back to the place it asked for before the window manager kept
//   it on the screen: the size hints stay open there, and under Xfwm4 (deskSizeFixed);
// - no minimise: the utility window type (KWin), the Motif hints (the actions Xfwm4 and
//   Marco offer). Openbox, Xfwm4 and Marco still minimise it when another program asks;
//   Openbox's "show desktop" hides it, as every window but a desktop, a dock or a splash
//   window, and a clock of those kinds would stand above its own dialogs or never below
//   other windows;
// - floating without a title bar where a compositor tiles (sway): the size hints and the
//   utility type, with no decorations.
// A window with a taskbar entry is an ordinary window that can be minimised (Xfwm4 and
// Marco list no utility window in their taskbars).
#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

struct xcb_connection_t;

namespace ravix {

// The window types, best first, under the window manager named `windowManager` (the
// name it gives itself).
QList<QByteArray> deskWindowTypes(const QByteArray &windowManager, bool taskbarEntry);

// Whether the window's size hints are to hold its size alone under `windowManager`.
bool deskSizeFixed(const QByteArray &windowManager);

// Writes what the window manager reads when it maps `window`.
void writeDeskHints(xcb_connection_t *c, uint32_t window, const QByteArray &windowManager, bool taskbarEntry);

// A window mapped already (one that Qt made anew): asks for every workspace and writes
// the Motif hints again, which window managers read whenever they change.
void requestDeskHints(xcb_connection_t *c, uint32_t window, bool taskbarEntry);

} // namespace ravix
