/*
 * Builds the list of monitors from Qt's screens, narrows each work area by the one the window
 * manager announces, and keeps the list until something changes. Signals from the application, the
 * screens and the work area watcher all end in changedNow, which drops the kept list before it
 * emits changed, so a listener that asks at once gets fresh values. The primary screen comes first
 * in the list.
 */
#include "qtscreeninfo.h"

#include "x11workarea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace ravix {

namespace {

// A rectangle in the window system's pixels in Qt's on `screen`, shrunk to whole pixels
// of Qt's that lie inside it.
QRect toLogicalInside(const QRect &device, const QScreen *screen)
{
    const QPoint origin = screen->geometry().topLeft();
    const qreal f = screen->devicePixelRatio();
    const auto inward = [f](int edge, int from, bool up) {
        const qreal logical = (qreal(edge) - from) / f;
        // The 1e-9 keeps floating-point noise from costing a pixel. With factor 1.5 and from 0, a
        // left edge at 100 is 66.67 and becomes 67, a right edge at 1000 is 666.67 and becomes
        // 666.
        return from + int(up ? qCeil(logical - 1e-9) : qFloor(logical + 1e-9));
    };
    const int left = inward(device.x(), origin.x(), true);
    const int top = inward(device.y(), origin.y(), true);
    const int right = inward(device.x() + device.width(), origin.x(), false);
    const int bottom = inward(device.y() + device.height(), origin.y(), false);
    // right and bottom lie one past the area, while QRect's second corner belongs to it.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

QtScreenInfo::QtScreenInfo(QObject *parent) : ScreenInfo(parent), m_workArea(new X11WorkArea(this))
{
    const auto notify = [this] { changedNow(); };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, notify](QScreen *screen) {
        watch(screen);
        notify();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, notify);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, notify);
    connect(m_workArea, &X11WorkArea::changed, this, notify);
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
}

Monitor QtScreenInfo::monitorOf(const QScreen *screen) const
{
    Monitor m{screen->name(), screen->geometry(), screen->availableGeometry()};
    if (const std::optional<QRect> announced = m_workArea->workArea()) {
        // Qt scales only the size and leaves the corner as it is: 1280x720 at factor 1.5 covers
        // 1920x1080 here.
        const QRect device(m.geometry.topLeft(), m.geometry.size() * screen->devicePixelRatio());
        const QRect onThis = *announced & device;
        // A work area that leaves nothing of this monitor is not believed.
        if (!onThis.isEmpty())
            m.workArea &= toLogicalInside(onThis, screen);
    }
    if (m.workArea.isEmpty())
        m.workArea = m.geometry;
    return m;
}

void QtScreenInfo::changedNow()
{
    m_monitors.reset();
    Q_EMIT changed();
}

QList<Monitor> QtScreenInfo::monitors() const
{
    if (m_monitors)
        return *m_monitors;
    QList<Monitor> all;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        all << monitorOf(primary);
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            all << monitorOf(screen);
    }
    m_monitors = all;
    return all;
}

void QtScreenInfo::watch(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtScreenInfo::changedNow);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreenInfo::changedNow);
}

} // namespace ravix
