// The clock's own picture, for its window and its tray icon: a small round clock face.
#pragma once

#include <QIcon>

namespace ravix {

// At the sizes that title bars, taskbars and trays ask for.
QIcon clockIcon();

} // namespace ravix
