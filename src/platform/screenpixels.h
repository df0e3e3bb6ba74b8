// The screens' scales as Qt keeps them, for turning the window system's pixels into Qt's:
// each screen keeps its top-left corner in both, and Qt divides the rest by its factor.
#pragma once

#include "devicepixels.h"

#include <optional>

class QScreen;

namespace ravix {

// The scale of `screen`; 1 around (0, 0) for none.
PixelScale scaleOf(const QScreen *screen);
// The scale of the screen whose area, in the window system's pixels, holds `device`;
// nothing when no screen does.
std::optional<PixelScale> scaleHolding(QPoint device);
// `device` (the window system's pixels) in Qt's at `scale`.
QPoint toLogical(QPoint device, const PixelScale &scale);

} // namespace ravix
