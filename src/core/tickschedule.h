// When the clock's tick has to run next. The face and the chimes change only when a
// second of the time of day or of the uptime begins, so the tick sleeps from second to
// second instead of waking every millisecond; only a face that shows milliseconds needs
// a display-rate cadence.
#pragma once

#include "settings.h"

#include <QtGlobal>

namespace ravix {

// The display-rate cadence of a face with milliseconds (about 60 Hz).
constexpr int kMillisecondFaceIntervalMs = 16;

// How far a late tick may stray and still see every second of both time bases.
constexpr int kTickLatenessToleranceMs = 50;

// Milliseconds from now until the tick must run again. The tick wakes just past each
// second boundary of the time base the face shows (the uptime when faceShowsUptime,
// otherwise the time of day, wallMsOfDay 0..86399999), with one millisecond of margin
// so that the new second has surely begun. The other time base's seconds are seen by
// those same ticks, one per second; only when its boundary falls within
// kTickLatenessToleranceMs after a tick, where a late tick could step over it, does the
// tick wake once more just past it. When a chime can fall due on the other time base
// (otherBaseChimes), the tick wakes just past its boundaries too, so that such a chime
// sounds at its second and not up to a second late. At most kMillisecondFaceIntervalMs
// when the face shows milliseconds. Always >= 1.
int msUntilNextTick(qint64 wallMsOfDay, qint64 uptimeMs, bool faceShowsUptime, bool otherBaseChimes,
                    bool showsMilliseconds);

// Whether a chime can fall due on the time base that the face does not show: elapsed-time
// chimes or a running countdown (uptime) under a time-of-day face, hourly or set-time
// chimes (time of day) under an uptime face.
bool otherBaseChimes(const ClockSettings &settings, const ClockRuntime &runtime);

// Whether a drift step can move the window with these settings at all: a shown clock
// that drifts along an axis or is pinned to a corner. Otherwise the drift timer can sleep.
bool motionStepMayMove(const ClockSettings &settings);

// The drift timer: its period, and whether it runs. It sleeps during a drag, with a
// stored period of 0 or less (which would spin rather than drift), and while a step
// could not move anything; the period is then still at least 1 ms.
struct MotionTimer
{
    int periodMs = 1;
    bool runs = false;
    bool operator==(const MotionTimer &) const = default;
};
MotionTimer motionTimer(const ClockSettings &settings, const ClockRuntime &runtime);

} // namespace ravix
