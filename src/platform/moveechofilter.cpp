/*
 * Keeps a queue of places the window was asked to go and matches synthetic configure notifies
 * against it. expect() fills the queue and picks the window; takeAnswer() removes what has been
 * answered and, unless something has to reach Qt, reports the geometry through Qt's platform
 * interface and swallows the event. Property notifies and client messages only set a flag that
 * lets the next matching answer through. Without the platform interface compiled in, install()
 * returns nothing.
 */
#include "moveechofilter.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QVersionNumber>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

#ifndef RAVIX_QT_PLATFORM_INTERFACE
#define RAVIX_QT_PLATFORM_INTERFACE 0
#endif
#if RAVIX_QT_PLATFORM_INTERFACE
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#endif

namespace ravix {

namespace {

uint32_t internAtom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const uint32_t atom = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

bool MoveEchoFilter::available()
{
#if RAVIX_QT_PLATFORM_INTERFACE
    const QVersionNumber running = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    // Only major and minor are compared, so a different patch release is accepted.
    return running.majorVersion() == QT_VERSION_MAJOR && running.minorVersion() == QT_VERSION_MINOR &&
           QGuiApplication::platformName() == QLatin1String("xcb");
#else
    return false;
#endif
}

std::unique_ptr<MoveEchoFilter> MoveEchoFilter::install(xcb_connection_t *connection)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!connection || !dispatcher || !available())
        return nullptr;
    const Atoms atoms{internAtom(connection, "_NET_FRAME_EXTENTS"), internAtom(connection, "WM_PROTOCOLS"),
                      internAtom(connection, "_NET_WM_SYNC_REQUEST")};
    // A failed request gives XCB_ATOM_NONE, which is 0, so one missing atom is enough to give up.
    if (!atoms.frameExtents || !atoms.wmProtocols || !atoms.syncRequest)
        return nullptr;
    auto filter = std::make_unique<MoveEchoFilter>(atoms);
    dispatcher->installNativeEventFilter(filter.get());
    return filter;
}

MoveEchoFilter::MoveEchoFilter(const Atoms &atoms) : m_atoms(atoms) {}

void MoveEchoFilter::expect(QWindow *window, QPoint to)
{
    // Qt may give the same QWindow a new X window, so the id is compared as well; the places and
    // flag of the old one mean nothing for the new.
    if (window != m_window || uint32_t(window->winId()) != m_windowId) {
        m_window = window;
        m_windowId = uint32_t(window->winId());
        m_expected.clear();
        m_passNext = false;
    }
    m_expected.push_back(to);
    // With 64 places held, a 65th drops the oldest.
    if (m_expected.size() > kRemembered)
        m_expected.pop_front();
}

bool MoveEchoFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // The QPointer turns null when the window is destroyed, which stops the filter.
    if (!m_window || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        return takeAnswer(event);
    case XCB_PROPERTY_NOTIFY: {
        const auto *e = static_cast<const xcb_property_notify_event_t *>(message);
        if (e->window == m_windowId && e->atom == m_atoms.frameExtents)
            m_passNext = true;
        return false;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto *e = static_cast<const xcb_client_message_event_t *>(message);
        if (e->window == m_windowId && e->format == 32 && e->type == m_atoms.wmProtocols &&
            e->data.data32[0] == m_atoms.syncRequest)
            m_passNext = true;
        return false;
    }
    default:
        return false;
    }
}

bool MoveEchoFilter::takeAnswer(const void *configureNotify)
{
    const auto *e = static_cast<const xcb_configure_notify_event_t *>(configureNotify);
    if (e->window != m_windowId || e->event != m_windowId)
        return false;
    const bool synthetic = (e->response_type & 0x80) != 0;
    const QPoint at(e->x, e->y);
    // The earliest equal place is taken: with A, B, C waiting, an answer at B removes A and B and
    // leaves C.
    const auto asked = std::find(m_expected.begin(), m_expected.end(), at);
    if (!synthetic || asked == m_expected.end())
        return false;
    // The window manager answers in the order it was asked: earlier moves are answered
    // or passed over.
    m_expected.erase(m_expected.begin(), asked + 1);
    // The flag is used up only by an answer that matched, after its place has left the queue, so
    // Qt gets that one and the next can be taken again.
    if (m_passNext) {
        m_passNext = false;
        return false;
    }
#if RAVIX_QT_PLATFORM_INTERFACE
    QPlatformWindow *platformWindow = m_window->handle();
    const QPlatformScreen *screen = platformWindow ? platformWindow->screen() : nullptr;
    const QRect answer(at, QSize(e->width, e->height));
    // A new size, or a centre off the window's screen (where Qt would look for another
    // screen for it), is Qt's to handle.
    if (!screen || answer.size() != platformWindow->geometry().size() ||
        !screen->geometry().contains(answer.center()))
        return false;
    // Qt is told the new geometry before the event is swallowed, since it would otherwise keep the
    // old position.
    QWindowSystemInterface::handleGeometryChange(m_window.data(), answer);
    return true;
#else
    return false;
#endif
}

} // namespace ravix
