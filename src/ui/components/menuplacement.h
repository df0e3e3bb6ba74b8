// Pop-up menus that open inside the work area of their monitor: a menu that Qt places
// over a panel (at a pointer on the panel, with a platform theme that lets menus use the
// whole screen) is moved inside the area, flush with the panel, before it is shown.
#pragma once

class QMenu;

namespace ravix {

// For `menu` and every submenu it has now.
void keepInsideWorkArea(QMenu *menu);

} // namespace ravix
