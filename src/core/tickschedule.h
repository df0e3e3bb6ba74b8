// When the clock's tick has to run next. The face and the chimes change only when a
// second of the time of day or of the uptime begins, so the tick sleeps until the
// nearer of those two boundaries instead of waking every millisecond; only a face that
// shows milliseconds needs a display-rate cadence.
#pragma once

#include "settings.h"

#include <QtGlobal>

namespace ravix {

// The display-rate cadence of a face with milliseconds (about 60 Hz).
constexpr int kMillisecondFaceIntervalMs = 16;

// Milliseconds from now until the tick must run again: just past the next second
// boundary of the time of day (wallMsOfDay, 0..86399999) or of the uptime, whichever
// comes first, with one millisecond of margin so that the new second has surely begun.
// At most kMillisecondFaceIntervalMs when the face shows milliseconds. Always >= 1.
int msUntilNextTick(qint64 wallMsOfDay, qint64 uptimeMs, bool showsMilliseconds);

// Whether a drift step can move the window with these settings at all: a shown clock
// that drifts along an axis or is pinned to a corner. Otherwise the drift timer can sleep.
bool motionStepMayMove(const ClockSettings &settings);

} // namespace ravix
