// Whether an X display answers, asked before Qt connects to it (Qt aborts when it cannot).
#pragma once

#include <QString>

namespace ravix {

// Connects to `display` ("" for $DISPLAY) and disconnects again.
bool xDisplayAnswers(const QString &display);

} // namespace ravix
