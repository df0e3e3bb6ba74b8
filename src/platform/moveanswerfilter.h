// The window manager's answers to the clock's bare moves. For every move of a top-level
// window, the window manager sends a synthetic configure notify with the new place. Qt's
// X11 backend takes each as a sign that the frame may have changed and reads the frame
// extents back from the server at the next geometry update: a round trip that wakes both
// of Qt's threads, several times per drift step. This filter takes those answers for the
// one window it watches out of Qt's way and hands the place to the clock, which keeps its
// own record of where its window stands. Whatever else may matter to Qt goes on to it: a
// real notify (the server's own, after a new size or parent), a notify of a new size,
// and the answer that follows the window manager's request for a synchronised resize.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>

namespace ravix {

class MoveAnswerFilter final : public QAbstractNativeEventFilter
{
public:
    struct Atoms
    {
        uint32_t wmProtocols = 0; // WM_PROTOCOLS
        uint32_t syncRequest = 0; // _NET_WM_SYNC_REQUEST
    };
    // Where the window manager put the window, in the window system's pixels.
    using Answer = std::function<void(QPoint)>;
    // The server has given the window another size, in the window system's pixels.
    using Resized = std::function<void(QSize)>;

    explicit MoveAnswerFilter(const Atoms &atoms);

    // Takes the answers for the X window `windowId`, now of `size` (the window system's
    // pixels), from now on; those of a window watched before go to Qt again.
    void watch(uint32_t windowId, QSize size, Answer answer, Resized resized = {});
    uint32_t watched() const { return m_windowId; }
    // The watched window's size as the X server or the window manager last told it, in
    // the window system's pixels.
    QSize size() const { return m_size; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    Atoms m_atoms;
    uint32_t m_windowId = 0;
    QSize m_size;
    Answer m_answer;
    Resized m_resized;
    bool m_passNext = false; // a synchronised resize was asked for
};

} // namespace ravix
