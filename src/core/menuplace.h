// Where a pop-up menu opened at a point stands: with a corner at the point, reaching away
// from the edges of the area it must keep to (the work area of the point's monitor), so
// that a menu opened at a tray icon in a bottom panel stands above the icon, and one at
// the right edge to its left, and never covers the panel.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ravix {

// The menu's top-left corner.
QPoint menuCornerAt(QPoint at, QSize menu, const QRect &area);

} // namespace ravix
