// The few X11 properties and EWMH requests the clock reads and writes for its windows,
// asked of the server directly: a window's state and workspace, its type, its Motif
// hints, and the name of the window manager.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct xcb_property_notify_event_t;

namespace ravix {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
// A reply of the server, which the caller frees.
template<typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The event Qt hands a native event filter (`eventType`, `message`) as a property notify:
// nullptr for any other event.
const xcb_property_notify_event_t *propertyNotifyOf(const QByteArray &eventType, const void *message);

// The root window of `window`'s screen; 0 when the server does not answer.
uint32_t rootOf(xcb_connection_t *c, uint32_t window);

// The atoms a property of type ATOM holds (a window's _NET_WM_STATE, say).
std::vector<uint32_t> atomsOf(xcb_connection_t *c, uint32_t window, uint32_t property);

// A property of type CARDINAL that holds one number (a window's _NET_WM_DESKTOP, say);
// nothing where the window has none.
std::optional<uint32_t> cardinalOf(xcb_connection_t *c, uint32_t window, uint32_t property);

// A property of type WINDOW that names one window (the root's _NET_ACTIVE_WINDOW, say);
// nothing where it is missing or names none.
std::optional<uint32_t> windowOf(xcb_connection_t *c, uint32_t window, uint32_t property);

// EWMH: a client message about `window`, of `type` with its five 32-bit words, sent to the
// root window for the window manager. Nothing where the server names no root.
void requestOfWindowManager(xcb_connection_t *c, uint32_t window, uint32_t type,
                            const std::array<uint32_t, 5> &data);

// EWMH: asks the window manager to add or remove one state of a mapped window.
void requestState(xcb_connection_t *c, uint32_t window, uint32_t netWmState, uint32_t state, bool add);

// Before mapping, the window's own property is what the window manager reads. Qt merges
// its own states into whatever the property holds when it maps the window.
void writeStateProperty(xcb_connection_t *c, uint32_t window, uint32_t netWmState, uint32_t state, bool add);

// The name the window manager gives itself (the _NET_WM_NAME of the window that
// _NET_SUPPORTING_WM_CHECK names); empty without one.
QByteArray windowManagerName(xcb_connection_t *c, uint32_t root);

// The Motif hints (_MOTIF_WM_HINTS): which functions the window manager offers for the
// window, and its decorations.
struct MotifHints
{
    enum Function : uint32_t
    {
        Resize = 1u << 1,
        Move = 1u << 2,
        Minimize = 1u << 3,
        Maximize = 1u << 4,
        Close = 1u << 5,
    };
    uint32_t functions = 0;
    uint32_t decorations = 0; // none
};
void writeMotifHints(xcb_connection_t *c, uint32_t window, const MotifHints &hints);

} // namespace ravix
