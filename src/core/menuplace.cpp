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

} // namespace

QPoint menuCornerAt(QPoint at, QSize menu, const QRect &area)
{
    if (area.isEmpty())
        return at;
    return {cornerOn(at.x(), menu.width(), area.left(), area.left() + area.width()),
            cornerOn(at.y(), menu.height(), area.top(), area.top() + area.height())};
}

} // namespace ravix
