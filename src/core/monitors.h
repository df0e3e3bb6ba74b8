// Which monitor holds the clock. On a desktop of several monitors the clock keeps to one
// of them: it is pulled back onto that one, drifts and wraps within it and is pinned to
// its corners. The monitors are given as rectangles on the whole desktop, the primary one
// first.
#pragma once

#include <QList>
#include <QRect>

namespace ravix {

// The monitor under the centre of the window; with the centre on none, the nearest one.
// An empty rectangle when there is no monitor at all. Where monitors overlap (a mirrored
// one), the first in the list wins.
QRect monitorUnder(const QRect &window, const QList<QRect> &monitors);

// The monitor the clock starts on: the one under it, unless its stored place lies on no
// present monitor (one since unplugged), when it is the primary one.
QRect startMonitor(const QRect &window, const QList<QRect> &monitors);

// The monitor the clock stays on while it moves itself: the one it was kept on, as long
// as that monitor is still there as it was. A drift that turns past a monitor's edge, by
// as wide a step as is stored, must not hand the clock over to the neighbouring monitor;
// once its monitor is gone or resized, it takes the one under it.
QRect keptMonitor(const QRect &kept, const QRect &window, const QList<QRect> &monitors);

} // namespace ravix
