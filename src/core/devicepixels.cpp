#include "devicepixels.h"

#include <QtMath>

namespace ravix {

int toDevice(int logical, int origin, qreal factor)
{
    return origin + qRound((qreal(logical) - origin) * factor);
}

namespace {

// One axis: the window's near edge at `place`, `length` long in Qt's pixels and
// `deviceLength` in the window system's, in an area from `first` to before `end`.
int deviceCoordinate(int place, int length, int deviceLength, int first, int end, int origin, qreal factor)
{
    if (place != first && qint64(place) + length == end)
        return toDevice(end, origin, factor) - deviceLength;
    return toDevice(place, origin, factor);
}

} // namespace

QPoint toDevicePlace(QPoint place, QSize size, QSize deviceSize, const QRect &area, const PixelScale &scale)
{
    if (area.isEmpty())
        return {toDevice(place.x(), scale.origin.x(), scale.factor),
                toDevice(place.y(), scale.origin.y(), scale.factor)};
    return {deviceCoordinate(place.x(), size.width(), deviceSize.width(), area.x(), area.x() + area.width(),
                             scale.origin.x(), scale.factor),
            deviceCoordinate(place.y(), size.height(), deviceSize.height(), area.y(),
                             area.y() + area.height(), scale.origin.y(), scale.factor)};
}

} // namespace ravix
