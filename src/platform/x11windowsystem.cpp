#include "x11windowsystem.h"

#include "devicepixels.h"
#include "moveanswerfilter.h"
#include "xcbatom.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QPointer>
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

// Qt's pixels are the window system's divided by the screen's scale, around the screen's
// top-left corner, which both share.
struct Scale
{
    QPoint origin;
    qreal factor = 1;
};

Scale scaleAt(const QScreen *screen)
{
    return screen ? Scale{screen->geometry().topLeft(), screen->devicePixelRatio()} : Scale{};
}

Scale scaleAt(const QWidget *window, QPoint logical)
{
    const QScreen *screen = QGuiApplication::screenAt(logical);
    return scaleAt(screen ? screen : window->screen());
}

QPoint toLogicalPixels(const QWidget *window, QPoint device)
{
    Scale s = scaleAt(window->screen());
    for (const QScreen *screen : QGuiApplication::screens()) {
        const Scale at = scaleAt(screen);
        if (QRect(at.origin, screen->size() * at.factor).contains(device)) {
            s = at;
            break;
        }
    }
    return s.origin + (device - s.origin) / s.factor;
}

QSize toDevicePixels(const QWidget *window, QSize logical)
{
    return logical * window->devicePixelRatioF();
}

} // namespace

X11WindowSystem::X11WindowSystem(QObject *parent) : WindowSystem(parent) {}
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
    // managers (Openbox) deliberately ignore for the title-bar buttons, and others
    // (KWin) for a dialog's minimise box. What all of them honour is the window type: a
    // menu torn off from its application gets no minimise or maximise box, and keeps
    // its close box. (A toolbar would do for Openbox, but KWin takes the close from a
    // toolbar too, and with it Alt+F4 and every close a pager asks for.) A window
    // manager that does not know the type takes the dialog type after it.
    const xcb_atom_t windowType = internAtom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t types[] = {internAtom(c, "_NET_WM_WINDOW_TYPE_MENU"),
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
    watchAnswers(window, c);
    sendMove(window, c, to);
}

void X11WindowSystem::sendMove(QWidget *window, xcb_connection_t *c, QPoint to)
{
    const Scale s = scaleAt(window, to);
    // The size the server last told, where it is the one Qt asked for, rounded: a resize
    // that the window manager has not carried out yet is Qt's.
    const QSize asked = toDevicePixels(window, window->size());
    QSize deviceSize = m_answers ? m_answers->size() : asked;
    if (std::abs(deviceSize.width() - asked.width()) > 1 ||
        std::abs(deviceSize.height() - asked.height()) > 1)
        deviceSize = asked;
    const QPoint device =
        toDevicePlace(to, window->size(), deviceSize, m_area, PixelScale{s.origin, s.factor});
    m_sent[m_nextSent] = Sent{device, to};
    m_nextSent = (m_nextSent + 1) % kSentRemembered;
    m_sentCount = std::min(m_sentCount + 1, kSentRemembered);
    // The protocol's coordinates are signed.
    const uint32_t values[] = {uint32_t(device.x()), uint32_t(device.y())};
    xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}

void X11WindowSystem::setPlaceArea(QWidget *, const QRect &area)
{
    m_area = area;
}

QPoint X11WindowSystem::answeredPlace(QWidget *window, QPoint device) const
{
    // The newest move that sent these pixels.
    for (int i = 1; i <= m_sentCount; ++i) {
        const Sent &sent = m_sent[(m_nextSent - i + kSentRemembered) % kSentRemembered];
        if (sent.device == device)
            return sent.logical;
    }
    return toLogicalPixels(window, device);
}

void X11WindowSystem::watchAnswers(QWidget *window, xcb_connection_t *connection)
{
    const auto id = uint32_t(window->winId());
    if (m_answers && m_answers->watched() == id)
        return;
    if (!m_answers) {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        const MoveAnswerFilter::Atoms atoms{internAtom(connection, "WM_PROTOCOLS"),
                                            internAtom(connection, "_NET_WM_SYNC_REQUEST")};
        if (!dispatcher || !atoms.wmProtocols || !atoms.syncRequest)
            return;
        m_answers = std::make_unique<MoveAnswerFilter>(atoms);
        dispatcher->installNativeEventFilter(m_answers.get());
    }
    // The window's size as the server has it: the window manager may have rounded the one
    // that Qt asked for.
    QSize size = toDevicePixels(window, window->size());
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (geometry)
        size = QSize(geometry->width, geometry->height);
    const QPointer<QWidget> watched(window);
    m_answers->watch(
        id, size,
        [this, watched](QPoint at) {
            if (watched)
                Q_EMIT placeAnswered(watched, answeredPlace(watched, at));
        },
        [this, watched, connection](QSize) {
            // A window flush with the area's far edge keeps to it at its new size.
            if (watched && m_sentCount > 0 && watched->isVisible()) {
                const Sent &last = m_sent[(m_nextSent - 1 + kSentRemembered) % kSentRemembered];
                sendMove(watched, connection, last.logical);
            }
        });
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
    return answeredPlace(window, QPoint(reply->dst_x, reply->dst_y));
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
