/*
 * Sets on an X11 window the types, Motif hints, workspace and states that a window manager goes
 * by. A window about to be mapped gets them written as properties; for one already mapped, the
 * workspace and the sticky state are asked of the window manager, and only the Motif hints are
 * written again. Both paths take their Motif hints and workspace value from the same place, so the
 * two cannot drift apart.
 */
#include "deskhints.h"

#include "x11properties.h"
#include "xcbatom.h"

#include <vector>
#include <xcb/xcb.h>

namespace ravix {

namespace {

constexpr uint32_t kEveryWorkspace = 0xFFFFFFFF;

MotifHints deskMotifHints(bool taskbarEntry)
{
    MotifHints hints;
    hints.functions = MotifHints::Move | MotifHints::Close;
    if (taskbarEntry)
        hints.functions |= MotifHints::Minimize;
    return hints;
}

} // namespace

QList<QByteArray> deskWindowTypes(const QByteArray &windowManager, bool taskbarEntry)
{
    // Weston places a utility window itself (at 32,32), where it leaves an ordinary one
    // where it was mapped. KDE's own type asks KWin for no decorations, as Qt asks for a
    // frameless window.
    if (taskbarEntry || windowManager == "Weston WM")
        return {"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_WINDOW_TYPE_NORMAL"};
    return {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_NORMAL"};
}

bool deskSizeFixed(const QByteArray &windowManager)
{
    // Names are compared by their beginning, so text after "Openbox" or "Xfwm4" makes no
    // difference; an empty name yields true.
    return !windowManager.startsWith("Openbox") && !windowManager.startsWith("Xfwm4");
}

void writeDeskHints(xcb_connection_t *c, uint32_t window, const QByteArray &windowManager, bool taskbarEntry)
{
    // The list's order is kept, since a window manager takes the first type it knows.
    std::vector<xcb_atom_t> types;
    for (const QByteArray &type : deskWindowTypes(windowManager, taskbarEntry))
        types.push_back(internAtom(c, type.constData()));
    const xcb_atom_t windowType = internAtom(c, "_NET_WM_WINDOW_TYPE");
    // Format 32 counts whole atoms, so two types give a length of 2, not 8.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, windowType, XCB_ATOM_ATOM, 32,
                        uint32_t(types.size()), types.data());
    writeMotifHints(c, window, deskMotifHints(taskbarEntry));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL,
                        32, 1, &kEveryWorkspace);
    const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    writeStateProperty(c, window, netWmState, internAtom(c, "_NET_WM_STATE_STICKY"), true);
    writeStateProperty(c, window, netWmState, internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"), !taskbarEntry);
}

void requestDeskHints(xcb_connection_t *c, uint32_t window, bool taskbarEntry)
{
    writeMotifHints(c, window, deskMotifHints(taskbarEntry));
    // Every workspace, asked by an ordinary application.
    requestOfWindowManager(c, window, internAtom(c, "_NET_WM_DESKTOP"), {kEveryWorkspace, 1, 0, 0, 0});
    requestState(c, window, internAtom(c, "_NET_WM_STATE"), internAtom(c, "_NET_WM_STATE_STICKY"), true);
}

} // namespace ravix
