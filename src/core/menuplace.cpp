#include "menuplace.h"

#include <algorithm>

namespace ravix {

namespace {

// Along one axis: after the point where the menu fits, before it where it does not, and
// pushed inside the area where it fits neither way.
int cornerOn(int at, int length, int first, int end)
{
    int corner = at + length <= end ? at : at - length;
    corner = std::min(corner, end - length);
    return std::max(corner, first);
}

int insideSpan(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QPoint menuCornerAt(QPoint at, QSize menu, const QRect &area)
{
    if (area.isEmpty())
        return at;
    return {cornerOn(at.x(), menu.width(), area.left(), area.left() + area.width()),
            cornerOn(at.y(), menu.height(), area.top(), area.top() + area.height())};
}

QRect insideArea(const QRect &menu, const QRect &area)
{
    if (area.isEmpty())
        return menu;
    return QRect(QPoint(insideSpan(menu.x(), menu.width(), area.x(), area.width()),
                        insideSpan(menu.y(), menu.height(), area.y(), area.height())),
                 menu.size());
}

} // namespace ravix
