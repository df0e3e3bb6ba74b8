// The clock face: the text for the current time in its 12/24-hour, seconds and
// milliseconds forms, or the time since the machine started.
#pragma once

#include "settings.h"

#include <QString>
#include <QTime>

namespace ravix {

// A span of time (the uptime, the countdown's time left) in whole hours, minutes within
// the hour and seconds within the minute. The count is 64-bit, so the split stays
// meaningful at any uptime.
struct TimeSplit
{
    qint64 hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const TimeSplit &) const = default;
};
TimeSplit splitUptime(qint64 uptimeMs);

// The face's font size in points: the stored size limited to the sizes the settings
// dialog offers, so that no stored size makes a face larger than the screen or too small
// to read.
inline constexpr int kFacePointsMin = 4;
inline constexpr int kFacePointsMax = 100;
int facePointSize(const ClockSettings &settings);

// Whether the face shows the milliseconds of the time of day.
bool faceShowsMilliseconds(const ClockSettings &settings);

// The face for what it shows, the hour's form and the precision: the time of day (ms
// included), or the uptime; empty for any other combination.
QString faceText(const ClockSettings &settings, const QTime &timeOfDay, qint64 uptimeMs);

// The settings dialog's status lines, which follow the live settings: the time since the
// machine started ("Windows 起動から %d時間 %d分 %d秒 経過"), and the time of day in the
// face's form after "只今の時刻 " (empty for any other combination).
QString uptimeStatusText(qint64 uptimeMs);
QString timeStatusText(const ClockSettings &settings, const QTime &timeOfDay);

} // namespace ravix
