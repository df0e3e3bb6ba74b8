/*
 * Builds sway's commands for the place and size of one window and decides when they are sent. From
 * mapping() until sway's first place for the mapped window, move() and resize() only record the
 * newest wish, which sendWaiting() then sends. The event filter follows the window's X events
 * through the stages and hides from Qt the places that are taken back. placed() ends the wait,
 * after which commands go out directly.
 */
#include "swayplacer.h"

#include <utility>
#include <xcb/xcb.h>

namespace ravix {

SwayPlacer::SwayPlacer(Send send) : m_send(std::move(send)) {}

QByteArray SwayPlacer::moveCommand(uint32_t window, QPoint to)
{
    return QByteArrayLiteral("[id=") + QByteArray::number(window) +
           QByteArrayLiteral("] move absolute position ") + QByteArray::number(to.x()) + ' ' +
           QByteArray::number(to.y());
}

QByteArray SwayPlacer::resizeCommand(uint32_t window, const QRect &geometry)
{
    // Sway's resize keeps the window's top-left corner where it stands; the move after it,
    // in the same chain, puts it where it is asked for.
    return QByteArrayLiteral("[id=") + QByteArray::number(window) + QByteArrayLiteral("] resize set width ") +
           QByteArray::number(geometry.width()) + QByteArrayLiteral(" px height ") +
           QByteArray::number(geometry.height()) + QByteArrayLiteral(" px, move absolute position ") +
           QByteArray::number(geometry.x()) + ' ' + QByteArray::number(geometry.y());
}

void SwayPlacer::mapping(uint32_t window, QPoint wanted)
{
    m_window = window;
    m_wanted = wanted;
    m_waitingSize.reset();
    // Forgotten so that the first resize after this map is sent even if it equals the last one
    // before it.
    m_askedGeometry = QRect();
    m_stage = Stage::Mapping;
}

void SwayPlacer::move(uint32_t window, QPoint to)
{
    m_window = window;
    m_wanted = to;
    if (m_stage == Stage::Mapping || m_stage == Stage::Mapped)
        return;
    m_send(moveCommand(window, to));
}

void SwayPlacer::resize(uint32_t window, const QRect &geometry)
{
    m_window = window;
    m_wanted = geometry.topLeft();
    if (m_stage == Stage::Mapping || m_stage == Stage::Mapped) {
        // Only the size waits; the corner is kept in m_wanted, where a later move() replaces it. A
        // resize to 300x200 at (10, 20), then a move to (40, 50), goes out as one command: 300x200
        // at (40, 50).
        m_waitingSize = geometry.size();
        return;
    }
    if (geometry == m_askedGeometry)
        return;
    m_askedGeometry = geometry;
    m_send(resizeCommand(window, geometry));
}

QByteArray SwayPlacer::stickyCommand(uint32_t window)
{
    return QByteArrayLiteral("[id=") + QByteArray::number(window) + QByteArrayLiteral("] sticky enable");
}

void SwayPlacer::sendWaiting()
{
    if (m_waitingSize) {
        m_askedGeometry = QRect(m_wanted, *m_waitingSize);
        m_send(resizeCommand(m_window, m_askedGeometry));
        m_waitingSize.reset();
    } else {
        m_send(moveCommand(m_window, m_wanted));
    }
}

void SwayPlacer::placed()
{
    m_stage = Stage::Placed;
    // Sway's own way to show a floating window on every workspace (of its output).
    m_send(stickyCommand(m_window));
}

void SwayPlacer::surelyPlaced()
{
    // A call that comes after sway's own place was seen must not send anything a second time.
    if (m_stage != Stage::Mapping && m_stage != Stage::Mapped)
        return;
    sendWaiting();
    placed();
}

bool SwayPlacer::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_stage == Stage::Placed || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client; without the mask such a notify would not
    // be recognised.
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY:
        if (static_cast<const xcb_map_notify_event_t *>(message)->window == m_window &&
            m_stage == Stage::Mapping)
            m_stage = Stage::Mapped;
        return false;
    case XCB_CONFIGURE_NOTIFY:
        break;
    default:
        return false;
    }
    const auto *e = static_cast<const xcb_configure_notify_event_t *>(message);
    // `event` is the window the notify was reported to: one that came by way of the parent is left
    // to Qt, as is one from before the map.
    if (e->window != m_window || e->event != m_window || m_stage == Stage::Mapping)
        return false;
    const bool wanted = QPoint(e->x, e->y) == m_wanted;
    if (m_stage == Stage::Mapped) {
        // Sway's own place for the window it now knows.
        if (wanted) {
            if (m_waitingSize)
                sendWaiting();
            placed();
            return false;
        }
        m_stage = Stage::TakingBack;
        m_takeBacksLeft = kTakeBacks;
        sendWaiting();
        return true;
    }
    // Taking back: the next notify tells the size too, at the place asked for.
    if (wanted || m_takeBacksLeft == 0) {
        placed();
        return false;
    }
    // With sway never at the wanted place, the notify in Mapped sets the count to 3, the next
    // three bring it to 0, and the fifth goes through to Qt. Only the move is repeated, as a
    // waiting size went out with sendWaiting().
    --m_takeBacksLeft;
    m_send(moveCommand(m_window, m_wanted));
    return true;
}

} // namespace ravix
