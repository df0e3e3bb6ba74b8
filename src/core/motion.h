// The clock's drift across the screen and its pinning to a corner, as pure functions of
// the window's place and size, the screen's size, the settings and the bounce directions,
// and the clock's motion that keeps those directions. The settings dialog's preview drifts
// its label by the same steps inside its panel.
#pragma once

#include "settings.h"

#include <QRect>

namespace ravix {

struct MotionResult
{
    int x = 0;
    int y = 0;
    int bounceRightward = 0;
    int bounceUpward = 0;
    bool operator==(const MotionResult &) const = default;
};

// Where a drifting thing may stand: `lower` is the first place on both axes, maxX and maxY
// the last; it wraps in at the far end and turns when it passes one.
struct DriftArea
{
    int lower = 0;
    int maxX = 0;
    int maxY = 0;
};

// How it drifts: the horizontal and vertical motions as stored (read through
// horizontalMotion() and verticalMotion()) and the step widths.
struct DriftModes
{
    qint32 horizontalMotion = 0;
    qint32 verticalMotion = 0;
    qint32 horizontalStep = 1;
    qint32 verticalStep = 1;
};

// One step along both axes, horizontal first. The one-way modes set the direction they go
// in, so that back and forth carries on in that direction; a turn leaves the position
// past the bound.
MotionResult DriftStep(const MotionResult &from, const DriftArea &area, const DriftModes &modes);

// `steps` steps in a row (none for 0 or less): where the drift stands after that many of
// its periods.
MotionResult DriftSteps(MotionResult from, const DriftArea &area, const DriftModes &modes, qint64 steps);

// One step of Timer3: wrap, bounce or pin (w, h the window's size, W, H the screen's).
// A hidden clock stays where it is.
MotionResult MotionStep(int x, int y, int w, int h, int W, int H, const ClockSettings &settings,
                        int bounceRightward, int bounceUpward);

// Whether a step can move the clock at all with these settings: a shown clock that drifts
// along an axis or is pinned to a corner. Otherwise its drift timer can sleep.
bool motionMayMove(const ClockSettings &settings);

// The preview's drift inside its panel: the drift of the working settings between 2 and
// maxX/maxY, whatever the display kind or the fixed placement would do to the clock.
DriftArea previewArea(int maxX, int maxY);
DriftModes driftModes(const PendingSettings &pending);

// `steps` steps of Timer3 in a row (none for 0 or less), the window pulled back on the
// screen between them as the tick keeps it; after the last, a bounce's turn may still lie
// past the edge, as after a single step.
MotionResult MotionSteps(int x, int y, int w, int h, int W, int H, const ClockSettings &settings,
                         int bounceRightward, int bounceUpward, qint64 steps);

// The directions in which the clock travels back and forth: rightward 0 leftward, 1
// rightward; upward 0 downward, 1 upward.
struct BounceDirections
{
    int rightward = 0;
    int upward = 0;
    bool operator==(const BounceDirections &) const = default;
};

// The clock's own motion, run by its drift timer: the steps across the area the window
// stands in, and the directions it travels in, which it keeps from one run to the next.
class ClockMotion
{
public:
    // The directions the clock travels in now; at first leftward and downward.
    BounceDirections directions() const { return m_directions; }

    // Where `steps` steps (MotionSteps) take a window of `size` from `from` inside `area`,
    // all in screen coordinates: the steps work in the area's own, which on a desktop of
    // several monitors or beside a panel need not start at (0, 0).
    QPoint step(QPoint from, QSize size, const QRect &area, const ClockSettings &settings, qint64 steps);

private:
    BounceDirections m_directions;
};

struct ScreenPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint &) const = default;
};

// Pulls the window back inside the screen; a window larger than the screen ends at 0.
ScreenPoint ClampToScreen(int x, int y, int w, int h, int W, int H);

// The window manager held the window at `held` when the clock sent it from `from` to `to`
// (top-left corners; `size` the window's): on each axis where it stopped short, at `from`
// or between the two, the area where the window may stand ends there. Where the window
// stands somewhere else altogether, the window manager put it there of its own accord and
// the area stays as it was.
QRect areaHeldTo(const QRect &area, QSize size, QPoint from, QPoint to, QPoint held);

// A place for the window, stored or worked out, kept far enough from the ends of int that
// the window's far edge is still a number; far off the screen, the tick pulls it in.
int limitedPlace(qint64 place);

} // namespace ravix
