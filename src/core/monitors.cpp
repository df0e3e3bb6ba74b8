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

// The area two rectangles share, in 64 bits.
qint64 sharedArea(const QRect &a, const QRect &b)
{
    const qint64 w = std::min<qint64>(qint64(a.x()) + a.width(), qint64(b.x()) + b.width()) -
                     std::max<qint64>(a.x(), b.x());
    const qint64 h = std::min<qint64>(qint64(a.y()) + a.height(), qint64(b.y()) + b.height()) -
                     std::max<qint64>(a.y(), b.y());
    return w > 0 && h > 0 ? w * h : 0;
}

// The window's rectangle far off every monitor still has a centre: QRect's own would
// overflow there.
QPoint centreOf(const QRect &r)
{
    return QPoint(int((qint64(r.left()) + r.right()) / 2), int((qint64(r.top()) + r.bottom()) / 2));
}

// Where a window may stand on the monitor: its work area, or all of it where the work area
// is not known.
QRect areaOf(const Monitor &monitor)
{
    const QRect area = monitor.workArea & monitor.geometry;
    return area.isEmpty() ? monitor.geometry : area;
}

} // namespace

std::optional<qsizetype> monitorHoldingMost(const QRect &window, const QList<Monitor> &monitors)
{
    std::optional<qsizetype> most;
    qint64 best = 0;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const qint64 shared = sharedArea(window, monitors[i].geometry);
        if (shared > best) {
            best = shared;
            most = i;
        }
    }
    return most;
}

std::optional<qsizetype> nearestMonitor(const QRect &window, const QList<Monitor> &monitors)
{
    if (const std::optional<qsizetype> most = monitorHoldingMost(window, monitors))
        return most;
    const QPoint centre = centreOf(window);
    std::optional<qsizetype> nearest;
    qint64 best = std::numeric_limits<qint64>::max();
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        if (monitors[i].geometry.isEmpty())
            continue;
        const qint64 d = distanceSquared(centre, monitors[i].geometry);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

std::optional<qsizetype> HomeMonitor::find(const QList<Monitor> &monitors) const
{
    if (!m_home)
        return std::nullopt;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const Monitor &m = monitors[i];
        if (m.geometry.isEmpty())
            continue;
        if (m_home->name.isEmpty() ? m.name.isEmpty() && m.geometry == m_home->geometry
                                   : m.name == m_home->name)
            return i;
    }
    return std::nullopt;
}

HomeMonitor::Standing HomeMonitor::homeAt(const Monitor &monitor)
{
    if (m_home != monitor)
        m_home = monitor;
    return {areaOf(monitor), true};
}

HomeMonitor::Standing HomeMonitor::standing(const QRect &users, const QList<Monitor> &monitors)
{
    if (const std::optional<qsizetype> own = find(monitors))
        return homeAt(monitors[*own]);
    if (const std::optional<qsizetype> holding = monitorHoldingMost(users, monitors))
        return homeAt(monitors[*holding]);
    if (const std::optional<qsizetype> nearest = nearestMonitor(users, monitors))
        return {areaOf(monitors[*nearest]), false};
    return {};
}

HomeMonitor::Standing HomeMonitor::dropped(const QRect &dropped, const QList<Monitor> &monitors)
{
    if (const std::optional<qsizetype> nearest = nearestMonitor(dropped, monitors))
        return homeAt(monitors[*nearest]);
    return {};
}

} // namespace ravix
