#include "x11windowsystem.h"

#include "moveechofilter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace ravix {

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// EWMH: a mapped window's state is changed by asking the window manager.
void requestState(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netWmState, xcb_atom_t state, bool add)
{
    const xcb_window_t root = rootOf(c, window);
    if (root == XCB_WINDOW_NONE)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = netWmState;
    event.data.data32[0] = add ? 1 : 0; // _NET_WM_STATE_ADD / _NET_WM_STATE_REMOVE
    event.data.data32[1] = state;
    event.data.data32[2] = 0;
    event.data.data32[3] = 1; // the request comes from an ordinary application
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// Before mapping, the window's own property is what the window manager reads. Qt merges
// its own states into whatever the property holds when it maps the window.
void writeStateProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netWmState, xcb_atom_t state,
                        bool add)
{
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t)));
    }
    std::erase(atoms, state);
    if (add)
        atoms.push_back(state);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

xcb_connection_t *connectionOf(QWidget *window)
{
    if (!window || !qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11WindowSystem::X11WindowSystem() = default;
X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::setTaskbarEntry(QWidget *window, bool shown)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const bool skip = !shown;
    if (window->isVisible())
        requestState(c, id, netWmState, skipTaskbar, skip);
    else
        writeStateProperty(c, id, netWmState, skipTaskbar, skip);
    xcb_flush(c);
}

void X11WindowSystem::keepCloseBoxOnly(QWidget *dialog)
{
    xcb_connection_t *c = connectionOf(dialog);
    if (!c)
        return;
    const auto id = xcb_window_t(dialog->winId());
    // Qt already asks for the close box alone in the Motif hints, which some window
    // managers (Openbox) deliberately ignore for the title-bar buttons. What they do
    // honour is the window type: a window torn off from its application, as a toolbar
    // is, gets no minimise or maximise box. A window manager that does not know the type
    // takes the dialog type after it.
    const xcb_atom_t windowType = internAtom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t types[] = {internAtom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                internAtom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
    if (windowType == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, windowType, XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
}

void X11WindowSystem::moveWindow(QWidget *window, const QPoint &to)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c || !window->isVisible()) {
        window->move(to);
        return;
    }
    // Qt's own move also writes the size hints anew, which the window manager reads back
    // and we hear of: only the configure request goes out here, and Qt takes the place
    // from the window manager's answer. The protocol's coordinates are signed.
    const uint32_t values[] = {uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
    if (!m_echoesTried) {
        m_echoesTried = true;
        m_echoes = MoveEchoFilter::install(c);
    }
    if (m_echoes)
        m_echoes->expect(window->windowHandle(), to);
}

std::optional<QPoint> X11WindowSystem::placeOf(QWidget *window)
{
    xcb_connection_t *c = connectionOf(window);
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const XcbReply<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    const QPoint device(reply->dst_x, reply->dst_y);
    // Qt scales a screen's pixels about the screen's own corner, which it leaves in place.
    const QScreen *screen = window->screen();
    const qreal ratio = window->devicePixelRatioF();
    if (!screen || ratio == 1.0)
        return device;
    const QPoint origin = screen->geometry().topLeft();
    return origin + ((device - origin).toPointF() / ratio).toPoint();
}

void X11WindowSystem::setKeepAbove(QWidget *window, bool above)
{
    if (!window)
        return;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above);
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

} // namespace ravix
