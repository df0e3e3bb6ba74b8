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

// A menu that Qt has placed itself (a submenu, or with a platform theme that lets menus
// use the whole screen, KDE's, over a panel), moved the least way that puts it inside
// `area`: flush with the edge it crossed. A menu wider or taller than the area starts at
// the area's left or top edge.
QRect insideArea(const QRect &menu, const QRect &area);

} // namespace ravix
