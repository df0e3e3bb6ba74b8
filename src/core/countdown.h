// The countdown: arming it from a length of hours, minutes and seconds against the
// uptime, recognising its end second, and the pop-up menu's start/stop command.
#pragma once

#include "settings.h"

#include <QString>

namespace ravix {

// The captions of the menu item STimer while the countdown is stopped and running.
inline constexpr char16_t kTimerStartText[] = u"タイマー　スタート";
inline constexpr char16_t kTimerStopText[] = u"タイマー　ストップ";
inline const QString kTimerStartCaption = QString::fromUtf16(kTimerStartText);
inline const QString kTimerStopCaption = QString::fromUtf16(kTimerStopText);

// Sets CountdownTarget and the end fields from the uptime and a length. The uptime is
// read once by the caller and used whole: hours, minutes and seconds of the end moment
// are the uptime's own split plus the length, with the seconds carried into the minutes
// and then the minutes into the hours.
void armCountdown(ClockRuntime &runtime, qint64 uptimeMs, qint64 hours, qint64 minutes, qint64 seconds);

// Whether the uptime falls in the countdown's end second.
bool countdownEndsAt(const ClockRuntime &runtime, qint64 uptimeMs);

// The uptime in milliseconds at which the countdown's end second begins.
qint64 countdownEndUptimeMs(const ClockRuntime &runtime);

// Whether the uptime lies beyond the countdown's end second: the tick did not run in it
// (the machine slept through it, the tick was stopped or held off), or the end was set
// in the past. Such a countdown ends without its sound.
bool countdownPassed(const ClockRuntime &runtime, qint64 uptimeMs);

// The menu command: starts the countdown with the stored length (unless that length is
// all zero) or stops a running one. Returns the caption the menu item shows afterwards.
[[nodiscard]] QString countdownMenuCommand(const ClockSettings &settings, ClockRuntime &runtime,
                                           qint64 uptimeMs);

// The caption of the menu item for the current state.
const QString &countdownCaption(const ClockRuntime &runtime);

} // namespace ravix
