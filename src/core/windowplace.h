// Where the clock window stands, as the clock itself keeps it: the one record the clock
// goes by, for its steps, its pulls back onto the screen, its drag and the place it
// stores. The clock may move its window many times a second and does not wait for the
// window system to confirm a move: it goes on from the place it asked for. What it hears
// afterwards is either the confirmation of one of its recent moves (perhaps of one it has
// since moved on from), or a place of the window system's own making (the window
// manager's, the user's), which the clock takes over.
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

    // The window system answers a move, or moves the window on its own: the window stands
    // at `at`. The answer to one of the clock's recent moves is no news; any other place is
    // taken over. True when it was.
    bool answered(QPoint at);

    // Qt's idea of the window's place, read whenever the clock is about to use its own.
    // It follows the clock's bare moves late or not at all, so a place that has not changed
    // since the last reading is no news either. True when it was taken over.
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
