// X events as the X server sends them, for the tests of the clock's native event filters:
// each built as the server fills it in, and handed to a filter as Qt hands it one.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QRect>
#include <xcb/xcb.h>

namespace ravix::test {

// The filter's answer to the event: true when it took it.
inline bool feedXcb(QAbstractNativeEventFilter &filter, void *event)
{
    return filter.nativeEventFilter(QByteArrayLiteral("xcb_generic_event_t"), event, nullptr);
}

// The window now stands `at`: from the X server, or, `synthetic`, sent by the window
// manager.
inline xcb_configure_notify_event_t configureNotify(uint32_t window, QRect at, bool synthetic = false)
{
    xcb_configure_notify_event_t e{};
    e.response_type = XCB_CONFIGURE_NOTIFY | (synthetic ? 0x80 : 0);
    e.event = window;
    e.window = window;
    e.x = int16_t(at.x());
    e.y = int16_t(at.y());
    e.width = uint16_t(at.width());
    e.height = uint16_t(at.height());
    return e;
}

} // namespace ravix::test
