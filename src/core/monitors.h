// Which monitor holds the clock. On a desktop of several monitors the clock keeps to one
// of them: it is pulled back onto that one, drifts and wraps within it and is pinned to
// its corners, all inside the monitor's work area (what the panels leave of it). The
// monitors are given as on the whole desktop, the primary one first.
#pragma once

#include "screen.h"

#include <QList>
#include <QRect>
#include <optional>

namespace ravix {

// The monitor that holds the largest part of the window; where two hold as much (mirrored
// monitors), the first listed. Nothing when the window lies on no monitor.
std::optional<qsizetype> monitorHoldingMost(const QRect &window, const QList<Monitor> &monitors);

// The monitor that holds most of the window, or with the window on none, the one nearest
// to its centre. Nothing when there is no monitor at all. A monitor without area is never
// chosen.
std::optional<qsizetype> nearestMonitor(const QRect &window, const QList<Monitor> &monitors);

// The monitor the clock belongs to, and where it stands because of that. The clock's own
// monitor is the one the user's place lies on (most of the window there); it is known by
// its name, or where it has none by its rectangle, so that it stays the clock's own while
// it is unplugged, and when it comes back, even smaller or elsewhere, the clock returns to
// it. While the user's place lies on no monitor that is there (its own one gone), the clock
// stands in on the nearest one.
class HomeMonitor
{
public:
    struct Standing
    {
        QRect area;        // the work area the clock stands in; empty without monitors
        bool home = false; // on its own monitor; otherwise a stand-in place
        bool operator==(const Standing &) const = default;
    };

    // Where the clock stands whose user's place is `users` (the window's rectangle
    // there), on these monitors. Its own monitor is kept while it is there; otherwise the
    // one that holds the user's place becomes its own.
    Standing standing(const QRect &users, const QList<Monitor> &monitors);

    // The user dropped the clock at `dropped`: the monitor that holds most of it, or the
    // nearest, becomes its own. What standing() then gives.
    Standing dropped(const QRect &dropped, const QList<Monitor> &monitors);

private:
    std::optional<qsizetype> find(const QList<Monitor> &monitors) const;
    Standing homeAt(const Monitor &monitor);

    std::optional<Monitor> m_home;
};

} // namespace ravix
