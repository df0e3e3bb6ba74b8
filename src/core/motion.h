// The clock's drift across the screen and its pinning to a corner, as pure functions of
// the window's place and size, the screen's size, the settings and the bounce directions.
#pragma once

#include "settings.h"

namespace ravix {

struct MotionResult
{
    int x = 0;
    int y = 0;
    int BounceDirX = 0;
    int BounceDirY = 0;
    bool operator==(const MotionResult &) const = default;
};

// One step of Timer3: wrap, bounce or pin (w, h the window's size, W, H the screen's).
MotionResult MotionStep(int x, int y, int w, int h, int W, int H, const ClockSettings &settings,
                        int BounceDirX, int BounceDirY);

struct ScreenPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint &) const = default;
};

// Pulls the window back inside the screen; a window larger than the screen ends at 0.
ScreenPoint ClampToScreen(int x, int y, int w, int h, int W, int H);

} // namespace ravix
