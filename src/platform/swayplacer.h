// The clock window's place under sway. Sway floats the clock (a utility window of a fixed
// size) and then centres a floating X11 window again on every request of its own: a
// move, a resize, its map. Only sway's IPC places it where it asks. So every move and
// resize of the shown window goes through the IPC, and the centring that follows a map
// is taken back before Qt hears of it: the place sway gave is one the clock never chose,
// and Qt, and with it the clock, would take it for a place of the window manager's own.
// Sway does not take _NET_WM_DESKTOP from an X11 window: the clock is made sticky there,
// shown on every workspace of its output.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>

namespace ravix {

class SwayPlacer final : public QAbstractNativeEventFilter
{
public:
    // What is sent to sway (sway's commands, with their criteria).
    using Send = std::function<void(const QByteArray &)>;
    explicit SwayPlacer(Send send);

    // The X window `window` is about to be mapped, where the clock wants it: `wanted` (in
    // the window system's pixels, as everything here). Sway knows the window only once
    // it has placed it after the map: what is asked until then waits for that.
    void mapping(uint32_t window, QPoint wanted);
    void move(uint32_t window, QPoint to);
    // A new size at `geometry`'s top-left corner. Sway keeps a floating window at its
    // smallest floating size at least: the same size asked again is not sent again.
    void resize(uint32_t window, const QRect &geometry);
    // Sway places the window after its map without moving it (it stood where sway would
    // put it): no word of it comes, and what waits is sent now. The clock calls this a
    // while after the map.
    void surelyPlaced();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    static QByteArray moveCommand(uint32_t window, QPoint to);
    static QByteArray resizeCommand(uint32_t window, const QRect &geometry);
    static QByteArray stickyCommand(uint32_t window);

private:
    enum class Stage
    {
        Placed,     // sway knows the window: commands go at once
        Mapping,    // asked to map; sway does not know the window yet
        Mapped,     // mapped: the next notify is sway's own place for it
        TakingBack, // sway's place was not the one wanted: until a notify at the wanted one
    };
    void sendWaiting();
    // Sway has placed the window where the clock wants it, or will not: from now on it
    // goes at once, on every workspace.
    void placed();

    // How many of sway's places after a map are taken back before Qt is told whatever
    // comes: should sway not carry out the move, Qt must still learn the window's size.
    static constexpr int kTakeBacks = 3;
    Send m_send;
    uint32_t m_window = 0;
    Stage m_stage = Stage::Placed;
    QPoint m_wanted;
    std::optional<QSize> m_waitingSize; // a resize asked before sway knew the window
    QRect m_askedGeometry;
    int m_takeBacksLeft = 0;
};

} // namespace ravix
