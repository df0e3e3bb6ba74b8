// The window manager's answers to the clock's own bare moves. For every move of a
// top-level window, the window manager sends a configure notify with the new place. Qt's
// X11 backend takes it as a sign that the frame may have changed and reads the frame
// extents back from the server at the next geometry update: a round trip that wakes
// both of Qt's threads, several times per drift step. This filter recognises the answer
// to a move it was told of (a synthetic notify for that window, of the window's present
// size, at a place it was asked to go, on the same screen) and gives Qt the new
// geometry itself, as the backend would, but without marking the frame as changed.
// Anything else goes on to Qt: a real notify, a place of the window manager's own, a new
// size or screen, and the first answer after the window manager changed the frame
// extents or asked for a synchronised resize.
//
// It uses Qt's platform interface, whose binary interface belongs to one Qt version:
// it is built only where those headers are installed for the Qt version the program is
// built against, and works only under that same version at run time.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <memory>

class QWindow;
struct xcb_connection_t;

namespace ravix {

class MoveEchoFilter final : public QAbstractNativeEventFilter
{
public:
    struct Atoms
    {
        uint32_t frameExtents = 0; // _NET_FRAME_EXTENTS
        uint32_t wmProtocols = 0;  // WM_PROTOCOLS
        uint32_t syncRequest = 0;  // _NET_WM_SYNC_REQUEST
    };

    // Whether this build can hand a geometry to Qt, and the running Qt is the one it was
    // built against, on X11.
    static bool available();
    // A filter installed in the application's event dispatcher, or none where it cannot
    // work (see available(), or atoms that cannot be had).
    static std::unique_ptr<MoveEchoFilter> install(xcb_connection_t *connection);

    explicit MoveEchoFilter(const Atoms &atoms);

    // `window` was asked to move to `to`, in the window system's pixels.
    void expect(QWindow *window, QPoint to);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Moves that may still be answered: a second of moves at the display's frame rate.
    static constexpr std::size_t kRemembered = 64;
    bool takeAnswer(const void *configureNotify);

    Atoms m_atoms;
    QPointer<QWindow> m_window;
    uint32_t m_windowId = 0;
    std::deque<QPoint> m_expected;
    bool m_passNext = false; // the frame extents changed, or a synchronised resize is asked
};

} // namespace ravix
