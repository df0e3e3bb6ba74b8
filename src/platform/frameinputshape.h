// The pointer let through a window that a window manager has framed. Qt gives the window
// itself an empty input shape (XShape), but the frame that a reparenting window manager
// puts around it goes on taking the pointer: openbox and xfwm4 copy a window's bounding
// shape onto its frame, not its input shape. So the frame (the window's ancestor just
// below the root) is given the same empty input shape, again whenever the window is
// framed anew (a reparent notify), and its whole input back when the pointer is taken
// again. A window that is not framed keeps what Qt gave it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

struct xcb_connection_t;

namespace ravix {

class FrameInputShape final : public QAbstractNativeEventFilter
{
public:
    explicit FrameInputShape(xcb_connection_t *connection) : m_connection(connection) {}

    // Follows the X window `window` from now on, its frame letting the pointer through or
    // not, and shapes the frame it has now.
    void follow(uint32_t window, bool through);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void shapeFrame();

    xcb_connection_t *m_connection;
    uint32_t m_window = 0;
    bool m_through = false;
};

} // namespace ravix
