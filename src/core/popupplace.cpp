/*
 * Clamps a menu's position to an area on each axis separately, without changing its size.
 */
#include "popupplace.h"

#include <algorithm>

namespace ravix {

namespace {

int insideSpan(int start, int length, int areaStart, int areaLength)
{
    // Area 0 to 100, length 30: start 90 becomes 70. Length 120 gives -20, which the outer max
    // lifts to 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QRect insideArea(const QRect &menu, const QRect &area)
{
    if (area.isEmpty())
        return menu;
    return QRect(QPoint(insideSpan(menu.x(), menu.width(), area.x(), area.width()),
                        insideSpan(menu.y(), menu.height(), area.y(), area.height())),
                 menu.size());
}

} // namespace ravix
