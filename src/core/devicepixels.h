// Qt's pixels and the window system's on a monitor that Qt scales (a fractional 1.5, an
// Xft.dpi of 144): Qt's place of a window is the window system's divided by the monitor's
// factor, around the monitor's top-left corner, which both share. At a fractional factor
// a window whose edge Qt puts on the monitor's edge may stand a pixel past it or short of
// it in the window system's pixels, as both the place and the size are rounded. The clock
// stands flush with the edges of the area it stands in, in both.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ravix {

struct PixelScale
{
    QPoint origin; // the monitor's top-left corner, the same in both
    qreal factor = 1;
    bool operator==(const PixelScale &) const = default;
};

// A coordinate in Qt's pixels in the window system's, rounded as Qt rounds.
int toDevice(int logical, int origin, qreal factor);

// Where the window system is to put a window that the clock puts at `place` (Qt's pixels):
// `size` its size in Qt's pixels and `deviceSize` in the window system's, `area` (Qt's
// pixels) where it stands. An edge of the window on the right or bottom edge of the area
// is put on that edge in the window system's pixels too; every other place is rounded as
// Qt rounds it. Without an area, nothing is flush.
QPoint toDevicePlace(QPoint place, QSize size, QSize deviceSize, const QRect &area, const PixelScale &scale);

} // namespace ravix
