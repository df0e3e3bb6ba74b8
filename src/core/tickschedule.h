// When the clock's tick has to run next. The tick sleeps until the first moment at which
// something the clock shows or sounds can change: the face's next second or minute (a
// frame of a sixtieth of a second only while it shows milliseconds), the second of the
// next chime on either time base, and at the latest the next whole minute of the time of
// day.
#pragma once

#include "countdown.h"
#include "settings.h"

#include <QTime>
#include <QtGlobal>

namespace ravix {

// The frame rate of a face with milliseconds: frames at each sixtieth of a second, the
// first on the second itself.
constexpr int kFramesPerSecond = 60;

// The longest the tick sleeps: up to the next whole minute of the time of day. The hourly
// chimes and the change of the date fall on a whole minute, and so does every change of
// the local time's offset (summer time), so no target computed from the time of day is
// ever carried across one; a new time zone is taken up within a minute.
constexpr qint64 kLongestSleepMs = 60000;

// Milliseconds from the tick's readings (the local time of day, the uptime) until the
// tick must run again, one millisecond past the moment, so that the new second has
// surely begun: the first of
//   - the face's next change: the next second or minute of the time of day, the next
//     frame while milliseconds are shown, the next second of the uptime under an uptime
//     face; an empty face never changes;
//   - the set-time chime's second, the next uptime minute at which an elapsed-time chime
//     is due, the countdown's end second (a chime in the current second has been looked
//     at by this tick);
//   - the next whole minute of the time of day (kLongestSleepMs).
// The end of a chime's hold-off wakes the tick by itself. Always 1..kLongestSleepMs + 1.
int msUntilNextTick(const ClockSettings &settings, const Countdown &countdown, const QTime &timeOfDay,
                    qint64 uptimeMs);

// Milliseconds until the settings dialog's status lines change, one millisecond past the
// moment: the time since start at the next second of the uptime, the current time at its
// next second or minute, or at its next frame while it shows milliseconds, in the form
// the hour's form and the precision give it (whatever the face shows). Always 1..1001.
int msUntilStatusChange(const ClockSettings &settings, const QTime &timeOfDay, qint64 uptimeMs);

} // namespace ravix
