// Where a pop-up menu stands: inside the work area of its monitor (the monitor less the
// panels' strips), so that no menu opens under a panel. Qt keeps a menu on its screen,
// but with some platform themes (KDE's) on the whole screen, panels and all.
#pragma once

#include <QRect>

namespace ravix {

// `menu` moved the least way that puts it inside `area`: flush with the edge it crossed.
// A menu wider or taller than the area starts at the area's left or top edge.
QRect insideArea(const QRect &menu, const QRect &area);

} // namespace ravix
