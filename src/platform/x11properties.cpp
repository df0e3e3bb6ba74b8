/*
 * Reads and writes X window properties over an xcb connection and sends requests to the window
 * manager as client messages. Each read waits for the server's reply and turns a failed one into
 * an empty answer. A window state can be changed in two ways: requestState() asks the window
 * manager through the root window, while writeStateProperty() rewrites the list on the window
 * itself. Nothing here flushes explicitly, so a write or message may stay queued until the
 * connection is next flushed, as waiting for a reply does.
 */
#include "x11properties.h"

#include "xcbatom.h"

#include <algorithm>
#include <xcb/xcb.h>

namespace ravix {

uint32_t rootOf(xcb_connection_t *c, uint32_t window)
{
    // A window that no longer exists gives an error and no reply, hence XCB_WINDOW_NONE; the
    // nullptr drops the error's details.
    const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : uint32_t(XCB_WINDOW_NONE);
}

std::vector<uint32_t> atomsOf(xcb_connection_t *c, uint32_t window, uint32_t property)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    // A missing property still gets a reply, with format 0 and no type, so a null check alone
    // would not do.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes / 4 = 3 atoms. The atoms are copied, as the reply is freed
    // on return.
    return {data, data + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t))};
}

const xcb_property_notify_event_t *propertyNotifyOf(const QByteArray &eventType, const void *message)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return nullptr;
    // Points into `message` itself, so it must not be kept longer than the event lives.
    return static_cast<const xcb_property_notify_event_t *>(message);
}

namespace {

// The one 32-bit word a property of `type` holds; nothing where the window has none.
std::optional<uint32_t> wordOf(xcb_connection_t *c, uint32_t window, uint32_t property, uint32_t type)
{
    // The length asked for counts 4-byte units, so 1 is a single word. A property of another type
    // comes back without its value and fails the length check below.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, 1);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

} // namespace

std::optional<uint32_t> cardinalOf(xcb_connection_t *c, uint32_t window, uint32_t property)
{
    return wordOf(c, window, property, XCB_ATOM_CARDINAL);
}

std::optional<uint32_t> windowOf(xcb_connection_t *c, uint32_t window, uint32_t property)
{
    const std::optional<uint32_t> named = wordOf(c, window, property, XCB_ATOM_WINDOW);
    // An empty optional never equals the number, so a missing property passes through as nothing
    // too.
    return named == uint32_t(XCB_WINDOW_NONE) ? std::nullopt : named;
}

void requestOfWindowManager(xcb_connection_t *c, uint32_t window, uint32_t type,
                            const std::array<uint32_t, 5> &data)
{
    const xcb_window_t root = rootOf(c, window);
    if (root == XCB_WINDOW_NONE)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // Sent to the root with the masks a window manager listens on there; the window meant is named
    // only in event.window. The call takes 32 bytes from the pointer, just the size of this event.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

void requestState(xcb_connection_t *c, uint32_t window, uint32_t netWmState, uint32_t state, bool add)
{
    // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE, one state, and a request from an
    // ordinary application.
    requestOfWindowManager(c, window, netWmState, {add ? 1u : 0u, state, 0, 1, 0});
}

void writeStateProperty(xcb_connection_t *c, uint32_t window, uint32_t netWmState, uint32_t state, bool add)
{
    std::vector<uint32_t> atoms = atomsOf(c, window, netWmState);
    // Removed first in either case, so adding a state already there does not list it twice: {A, B}
    // with B added stays {A, B}, with B removed becomes {A}. Other states keep their order.
    std::erase(atoms, state);
    if (add)
        atoms.push_back(state);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

QByteArray windowManagerName(xcb_connection_t *c, uint32_t root)
{
    const auto windowProperty = [c](uint32_t window, uint32_t property, uint32_t type) {
        const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, 256);
        return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
    };
    // The root only names a window of the window manager's; the name is a property of that second
    // window, so two reads are needed.
    const XcbReply<xcb_get_property_reply_t> check =
        windowProperty(root, internAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4)
        return {};
    const uint32_t wm = *static_cast<const uint32_t *>(xcb_get_property_value(check.get()));
    const XcbReply<xcb_get_property_reply_t> name =
        windowProperty(wm, internAtom(c, "_NET_WM_NAME"), internAtom(c, "UTF8_STRING"));
    if (!name || name->format != 8)
        return {};
    // The value has no terminating zero, so its length is passed along; the bytes are copied
    // before the reply is freed.
    return {static_cast<const char *>(xcb_get_property_value(name.get())),
            xcb_get_property_value_length(name.get())};
}

void writeMotifHints(xcb_connection_t *c, uint32_t window, const MotifHints &hints)
{
    // The flags say which of the fields count: 1 | 2 = 3 for functions and decorations, which
    // leaves input mode and status ignored.
    constexpr uint32_t kFunctionsGiven = 1u << 0;
    constexpr uint32_t kDecorationsGiven = 1u << 1;
    // flags, functions, decorations, input mode, status
    const uint32_t values[5] = {kFunctionsGiven | kDecorationsGiven, hints.functions, hints.decorations, 0,
                                0};
    const xcb_atom_t motif = internAtom(c, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, values);
}

} // namespace ravix
