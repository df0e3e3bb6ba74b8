#include "motion.h"

namespace ravix {

MotionResult MotionStep(int x, int y, int w, int h, int W, int H, const ClockSettings &settings,
                        int BounceDirX, int BounceDirY)
{
    MotionResult r{x, y, BounceDirX, BounceDirY};
    if (settings.TimeType1 >= 2)
        return r; // a hidden clock stays where it is

    if (settings.fixviewxy == 0) {
        switch (settings.MRL) {
        case 1: // right to left, back in at the right edge
            r.BounceDirX = 0;
            r.x -= settings.MoveW1;
            if (r.x < 0)
                r.x = W - w;
            break;
        case 2: // left to right, back in at the left edge
            r.BounceDirX = 1;
            r.x += settings.MoveW1;
            if (r.x > W - w)
                r.x = 0;
            break;
        case 3:
            // One branch per step, by the direction as the step began. The turning step
            // stays past the edge; the tick's clamp puts it back on the edge.
            if (BounceDirX == 0) {
                r.x -= settings.MoveW1;
                if (r.x < 0)
                    r.BounceDirX = 1;
            } else if (BounceDirX == 1) {
                r.x += settings.MoveW1;
                if (r.x > W - w)
                    r.BounceDirX = 0;
            }
            break;
        default:
            break;
        }
        switch (settings.MUD) {
        case 1: // top to bottom, back in at the top
            r.BounceDirY = 0;
            r.y += settings.MoveW2;
            if (r.y > H - h)
                r.y = 0;
            break;
        case 2: // bottom to top, back in at the bottom
            r.BounceDirY = 1;
            r.y -= settings.MoveW2;
            if (r.y < 0)
                r.y = H - h;
            break;
        case 3:
            if (BounceDirY == 0) {
                r.y += settings.MoveW2;
                if (r.y > H - h)
                    r.BounceDirY = 1;
            } else if (BounceDirY == 1) {
                r.y -= settings.MoveW2;
                if (r.y < 0)
                    r.BounceDirY = 0;
            }
            break;
        default:
            break;
        }
    } else if (settings.fixviewxy == 1) {
        // Every corner flag that is on places the window; the last one wins.
        if (settings.fixvxy1 == 1) {
            r.x = W - w;
            r.y = 0;
        }
        if (settings.fixvxy2 == 1) {
            r.x = W - w;
            r.y = H - h;
        }
        if (settings.fixvxy3 == 1) {
            r.x = 0;
            r.y = 0;
        }
        if (settings.fixvxy4 == 1) {
            r.x = 0;
            r.y = H - h;
        }
    }
    return r;
}

ScreenPoint ClampToScreen(int x, int y, int w, int h, int W, int H)
{
    // Left and top last, so a window larger than the screen ends at 0.
    if (x > W - w)
        x = W - w;
    if (y > H - h)
        y = H - h;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    return {x, y};
}

} // namespace ravix
