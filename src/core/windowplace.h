// Where the clock window stands, as the clock itself keeps it. The clock may move its
// window many times a second and does not wait for the window system to confirm a move:
// it goes on from the place it asked for. What the window system reports afterwards is
// either the confirmation of one of the clock's recent moves (perhaps of one it has since
// moved on from), or a place of its own making (the window manager's, the user's), which
// the clock takes over.
#pragma once

#include <QPoint>
#include <array>
#include <optional>

namespace ravix {

class WindowPlace
{
public:
    QPoint place() const { return m_place; }

    // The clock puts the window at `to`. False when it stands there already, so that
    // nothing is to be asked of the window system.
    bool moveTo(QPoint to);

    // The window system reports the window at `at`. A report that is no news (the same as
    // the last one, or one of the clock's recent moves) leaves the place; any other is
    // taken over. True when it was.
    bool reported(QPoint at);

private:
    // Moves that may still be confirmed: as many as a second of moves at the display's
    // frame rate, on a slow desktop.
    static constexpr int kRemembered = 64;
    QPoint m_place;
    std::optional<QPoint> m_lastReport;
    std::array<QPoint, kRemembered> m_asked{};
    int m_askedCount = 0;
    int m_next = 0;
};

} // namespace ravix
