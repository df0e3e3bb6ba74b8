#include "countdown.h"

#include "facetext.h"

namespace ravix {

void armCountdown(ClockRuntime &runtime, qint64 uptimeMs, qint64 hours, qint64 minutes, qint64 seconds)
{
    const qint64 u = uptimeMs / 1000;
    runtime.countdownTarget = u + hours * 3600 + minutes * 60 + seconds;

    qint64 endHour = u / 3600 + hours;
    qint64 endMinute = (u / 60) % 60 + minutes;
    qint64 endSecond = u % 60 + seconds;
    if (endSecond > 59) {
        endMinute += 1;
        endSecond -= 60;
    }
    if (endMinute > 59) {
        endHour += 1;
        endMinute -= 60;
    }
    // A length outside 0..59 minutes or seconds (only a hand-edited store holds one)
    // would leave an end second that the uptime never shows, and the countdown would
    // never end. The end moment is then taken from the target itself, which is what the
    // carries give for every length in range.
    if (endMinute < 0 || endMinute > 59 || endSecond < 0 || endSecond > 59) {
        const qint64 t = runtime.countdownTarget;
        endHour = t / 3600;
        endMinute = (t / 60) % 60;
        endSecond = t % 60;
    }
    runtime.countdownEndHour = endHour;
    runtime.countdownEndMinute = int(endMinute);
    runtime.countdownEndSecond = int(endSecond);
}

bool countdownEndsAt(const ClockRuntime &runtime, qint64 uptimeMs)
{
    const UptimeSplit u = splitUptime(uptimeMs);
    return u.hours == runtime.countdownEndHour && u.minutes == runtime.countdownEndMinute &&
           u.seconds == runtime.countdownEndSecond;
}

qint64 countdownEndUptimeMs(const ClockRuntime &runtime)
{
    return ((runtime.countdownEndHour * 60 + runtime.countdownEndMinute) * 60 + runtime.countdownEndSecond) *
           1000;
}

bool countdownPassed(const ClockRuntime &runtime, qint64 uptimeMs)
{
    return uptimeMs / 1000 > countdownEndUptimeMs(runtime) / 1000;
}

QString countdownMenuCommand(const ClockSettings &settings, ClockRuntime &runtime, qint64 uptimeMs)
{
    if (runtime.countdownRunning == 1) {
        runtime.countdownRunning = 0;
        return kTimerStartCaption;
    }
    if (settings.countdownHours == 0 && settings.countdownMinutes == 0 && settings.countdownSeconds == 0)
        return kTimerStartCaption;
    armCountdown(runtime, uptimeMs, settings.countdownHours, settings.countdownMinutes,
                 settings.countdownSeconds);
    runtime.countdownRunning = 1;
    return kTimerStopCaption;
}

const QString &countdownCaption(const ClockRuntime &runtime)
{
    return runtime.countdownRunning == 1 ? kTimerStopCaption : kTimerStartCaption;
}

} // namespace ravix
