#include "tickschedule.h"

#include "chime.h"
#include "countdown.h"
#include "facetext.h"
#include "settingmeanings.h"

#include <algorithm>
#include <optional>

namespace ravix {

namespace {

constexpr qint64 kDayMs = 24 * 3600 * 1000;

// Milliseconds from a count to its next multiple of `period`, 1..period (a count that
// sits exactly on one has just had it, so the next lies a whole period away).
qint64 toNext(qint64 ms, qint64 period)
{
    return period - ((ms % period) + period) % period;
}

// Milliseconds to the next frame of a face with milliseconds.
qint64 toNextFrame(qint64 msOfDay)
{
    const qint64 intoSecond = msOfDay % 1000;
    const qint64 frame = intoSecond * kFramesPerSecond / 1000 + 1;
    return (frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond - intoSecond;
}

// How often the face changes.
enum class FaceCadence
{
    Never, // an empty face
    WallMinute,
    WallSecond,
    WallFrame,
    UptimeSecond
};

// The time of day in the face's forms, by the hour's form and the precision.
FaceCadence timeOfDayCadence(const ClockSettings &s)
{
    if (hourForm(s) == HourForm::Unknown)
        return FaceCadence::Never;
    switch (timePrecision(s)) {
    case TimePrecision::Minutes:
        return FaceCadence::WallMinute;
    case TimePrecision::Seconds:
        return FaceCadence::WallSecond;
    case TimePrecision::Milliseconds:
        return FaceCadence::WallFrame;
    case TimePrecision::Unknown:
        return FaceCadence::Never;
    }
    return FaceCadence::Never;
}

FaceCadence faceCadence(const ClockSettings &s)
{
    switch (faceShows(s)) {
    case FaceShows::Time:
        return timeOfDayCadence(s);
    case FaceShows::Uptime:
        return FaceCadence::UptimeSecond;
    default:
        return FaceCadence::Never;
    }
}

std::optional<qint64> msUntilFaceChange(FaceCadence cadence, qint64 msOfDay, qint64 uptimeMs)
{
    switch (cadence) {
    case FaceCadence::WallMinute:
        return toNext(msOfDay, 60000);
    case FaceCadence::WallSecond:
        return toNext(msOfDay, 1000);
    case FaceCadence::WallFrame:
        return toNextFrame(msOfDay);
    case FaceCadence::UptimeSecond:
        return toNext(uptimeMs, 1000);
    case FaceCadence::Never:
        break;
    }
    return {};
}

// The set time as a time of day, when the set-time chime can ever match it.
std::optional<qint64> msUntilSetTimeChime(const ClockSettings &s, qint64 msOfDay)
{
    if (hourlyChime(s) != HourlyChime::AtSetTime)
        return {};
    const QTime at = QTime::fromString(s.setTimeText, QStringLiteral("H:mm:ss"));
    if (!at.isValid() || longTimeText(at) != s.setTimeText)
        return {};
    qint64 ms = at.msecsSinceStartOfDay() - msOfDay;
    if (ms <= 0)
        ms += kDayMs;
    return ms;
}

// Every elapsed-time chime falls on a whole minute of the uptime; the one after the next
// lies beyond the longest sleep.
std::optional<qint64> msUntilElapsedChime(const ClockSettings &s, qint64 uptimeMs)
{
    if (!elapsedChimesOn(s))
        return {};
    const qint64 ms = toNext(uptimeMs, 60000);
    if (!elapsedChimeAt(s, splitUptime(uptimeMs + ms)))
        return {};
    return ms;
}

std::optional<qint64> msUntilCountdownEnd(const Countdown &countdown, qint64 uptimeMs)
{
    if (!countdown.running())
        return {};
    const qint64 end = countdown.endUptimeMs();
    if (end <= uptimeMs)
        return {};
    return end - uptimeMs;
}

} // namespace

int msUntilNextTick(const ClockSettings &settings, const Countdown &countdown, const QTime &timeOfDay,
                    qint64 uptimeMs)
{
    const qint64 msOfDay = timeOfDay.isValid() ? timeOfDay.msecsSinceStartOfDay() : 0;
    const FaceCadence cadence = faceCadence(settings);
    // A face that changes with every second of a time base wakes the tick for every chime
    // on that base already.
    const bool wallSeconds = cadence == FaceCadence::WallSecond || cadence == FaceCadence::WallFrame;
    const bool uptimeSeconds = cadence == FaceCadence::UptimeSecond;
    qint64 next = toNext(msOfDay, kLongestSleepMs);
    for (const std::optional<qint64> &due :
         {msUntilFaceChange(cadence, msOfDay, uptimeMs),
          wallSeconds ? std::nullopt : msUntilSetTimeChime(settings, msOfDay),
          uptimeSeconds ? std::nullopt : msUntilElapsedChime(settings, uptimeMs),
          uptimeSeconds ? std::nullopt : msUntilCountdownEnd(countdown, uptimeMs)}) {
        if (due)
            next = std::min(next, *due);
    }
    return int(next + 1);
}

int msUntilStatusChange(const ClockSettings &settings, const QTime &timeOfDay, qint64 uptimeMs)
{
    const qint64 msOfDay = timeOfDay.isValid() ? timeOfDay.msecsSinceStartOfDay() : 0;
    qint64 next = toNext(uptimeMs, 1000);
    if (const std::optional<qint64> time = msUntilFaceChange(timeOfDayCadence(settings), msOfDay, uptimeMs))
        next = std::min(next, *time);
    return int(next + 1);
}

} // namespace ravix
