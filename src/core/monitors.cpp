#include "monitors.h"

#include <algorithm>
#include <limits>

namespace ravix {

namespace {

// Squared distance from a point to the nearest point of a rectangle (0 inside), in 64
// bits: places far off every monitor still compare right.
qint64 distanceSquared(const QPoint &p, const QRect &r)
{
    const qint64 dx = std::max<qint64>({qint64(r.left()) - p.x(), 0, qint64(p.x()) - r.right()});
    const qint64 dy = std::max<qint64>({qint64(r.top()) - p.y(), 0, qint64(p.y()) - r.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QRect monitorUnder(const QRect &window, const QList<QRect> &monitors)
{
    const QPoint centre = window.center();
    QRect nearest;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &monitor : monitors) {
        if (monitor.isEmpty())
            continue;
        const qint64 d = distanceSquared(centre, monitor);
        if (d < best) {
            best = d;
            nearest = monitor;
        }
    }
    return nearest;
}

QRect startMonitor(const QRect &window, const QList<QRect> &monitors)
{
    const bool onOne = std::any_of(monitors.begin(), monitors.end(),
                                   [&](const QRect &monitor) { return monitor.intersects(window); });
    if (onOne || monitors.isEmpty())
        return monitorUnder(window, monitors);
    return monitors.first().isEmpty() ? monitorUnder(window, monitors) : monitors.first();
}

QRect keptMonitor(const QRect &kept, const QRect &window, const QList<QRect> &monitors)
{
    if (!kept.isEmpty() && monitors.contains(kept))
        return kept;
    return monitorUnder(window, monitors);
}

} // namespace ravix
