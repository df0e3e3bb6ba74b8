// The name by which the desktop knows ravix. Its desktop entry, icon, AppStream metadata
// and autostart entry are files named after it, and the program tells it to the window
// system as its desktop file name.
#pragma once

#include <QString>

namespace ravix {

inline const QString kApplicationId = QStringLiteral("io.github.morvane.ravix");

} // namespace ravix
