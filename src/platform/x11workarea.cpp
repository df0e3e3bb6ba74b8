/*
 * Finds the work area of the current workspace from two root window properties, a list of
 * rectangles and an index into it, and keeps the result until a new read differs. The constructor
 * selects property events on the root, installs the object as a native event filter and does a
 * first read; from then on the filter calls read() when either property changes. A null
 * m_connection means that setup did not finish, and the filter and the destructor then leave
 * everything alone.
 */
#include "x11workarea.h"

#include "x11properties.h"
#include "xcbatom.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace ravix {

namespace {

// A CARDINAL property of the root window, as 32-bit numbers.
std::vector<uint32_t> cardinals(xcb_connection_t *c, uint32_t root, uint32_t atom)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_CARDINAL, 0, 1024), nullptr));
    // A property that is not set comes back with type None and format 0, so it ends here as an
    // empty list.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL)
        return {};
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

X11WorkArea::X11WorkArea(QObject *parent) : QObject(parent)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!x11 || !x11->connection() || !dispatcher)
        return;
    m_connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_workAreaAtom = internAtom(m_connection, "_NET_WORKAREA");
    m_currentDesktopAtom = internAtom(m_connection, "_NET_CURRENT_DESKTOP");
    if (!screen || !m_workAreaAtom || !m_currentDesktopAtom) {
        m_connection = nullptr;
        return;
    }
    m_root = screen->root;
    // The root's property changes reach this client only with its event mask: added to
    // whatever Qt has asked for on the root already, which stays.
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    dispatcher->installNativeEventFilter(this);
    // Read only after the events are selected: a change made in between still brings a
    // notification and another read.
    read();
}

X11WorkArea::~X11WorkArea()
{
    if (m_connection && QAbstractEventDispatcher::instance())
        QAbstractEventDispatcher::instance()->removeNativeEventFilter(this);
}

void X11WorkArea::read()
{
    const std::vector<uint32_t> areas = cardinals(m_connection, m_root, m_workAreaAtom);
    const std::vector<uint32_t> current = cardinals(m_connection, m_root, m_currentDesktopAtom);
    // One rectangle per workspace; the first where the current one is not told.
    const std::size_t desktop = current.empty() ? 0 : current.front();
    std::optional<QRect> area;
    // Desktop 2 has its rectangle at numbers 8 to 11, so the list must hold 12; with a shorter
    // one, such as a single rectangle of 4 numbers, the first rectangle is taken.
    const std::size_t at = (desktop + 1) * 4 <= areas.size() ? desktop * 4 : 0;
    if (areas.size() >= at + 4 && areas[at + 2] > 0 && areas[at + 3] > 0)
        area = QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
    // An area that disappears counts as a change too, while a rewrite with the same numbers emits
    // nothing.
    if (area == m_workArea)
        return;
    m_workArea = area;
    Q_EMIT changed();
}

bool X11WorkArea::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const xcb_property_notify_event_t *e = m_connection ? propertyNotifyOf(eventType, message) : nullptr;
    if (e && e->window == m_root && (e->atom == m_workAreaAtom || e->atom == m_currentDesktopAtom))
        read();
    return false;
}

} // namespace ravix
