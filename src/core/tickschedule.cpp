#include "tickschedule.h"

#include "chime.h"

#include <algorithm>

namespace ravix {

namespace {

// Milliseconds to the next whole second of a count, 1..1000 (a count that sits exactly
// on a boundary has just had its second, so the next one is a full second away).
qint64 toNextSecond(qint64 ms)
{
    const qint64 intoSecond = ((ms % 1000) + 1000) % 1000;
    return 1000 - intoSecond;
}

} // namespace

int msUntilNextTick(qint64 wallMsOfDay, qint64 uptimeMs, bool faceShowsUptime, bool otherBaseChimes,
                    bool showsMilliseconds)
{
    const qint64 face = toNextSecond(faceShowsUptime ? uptimeMs : wallMsOfDay);
    const qint64 other = toNextSecond(faceShowsUptime ? wallMsOfDay : uptimeMs);
    // The other boundary comes first and a chime may wait for it, or it lies close after
    // the face's last boundary.
    const bool otherNeedsItsOwnTick =
        other < face && (otherBaseChimes || other + 1000 - face <= kTickLatenessToleranceMs);
    const qint64 next = (otherNeedsItsOwnTick ? other : face) + 1;
    if (showsMilliseconds)
        return int(std::min<qint64>(next, kMillisecondFaceIntervalMs));
    return int(next);
}

bool otherBaseChimes(const ClockSettings &settings, const ClockRuntime &runtime)
{
    if (settings.TimeType1 == 1)
        return settings.ARMTIME >= 1 && settings.ARMTIME <= 5;
    return elapsedChimesOn(settings) || runtime.CountdownRunning == 1;
}

bool motionStepMayMove(const ClockSettings &settings)
{
    if (settings.TimeType1 >= 2)
        return false;
    const auto drifts = [](qint32 mode) { return mode >= 1 && mode <= 3; };
    if (settings.fixviewxy == 0)
        return drifts(settings.MRL) || drifts(settings.MUD);
    return settings.fixviewxy == 1;
}

MotionTimer motionTimer(const ClockSettings &settings, const ClockRuntime &runtime)
{
    return {std::max(settings.MSP, 1),
            runtime.Dragging == 0 && settings.MSP > 0 && motionStepMayMove(settings)};
}

} // namespace ravix
