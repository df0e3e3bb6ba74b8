/*
 * Keeps the drift's step count against its start time, so that late runs of a batched timer add no
 * error. follow decides whether the drift runs and calls start, which zeroes the count that
 * stepsDue advances.
 */
#include "driftschedule.h"

#include "motion.h"

#include <algorithm>

namespace ravix {

void DriftSchedule::start(int periodMs, qint64 uptimeMs)
{
    m_periodMs = std::max(periodMs, 1);
    m_running = true;
    m_startMs = uptimeMs;
    m_stepsMade = 0;
}

qint64 DriftSchedule::stepsDue(qint64 uptimeMs)
{
    if (!batched())
        return 1;
    const qint64 due = (uptimeMs - m_startMs) / m_periodMs;
    const qint64 steps = std::min(due - m_stepsMade, std::max<qint64>(1, kDriftCatchUpMs / m_periodMs));
    // Steps beyond the cap count as made too, so they never come back: at 5 ms, 200 due give 50.
    m_stepsMade = std::max(due, m_stepsMade);
    return std::max<qint64>(steps, 0);
}

bool DriftSchedule::follow(const ClockSettings &settings, bool dragging, qint64 uptimeMs, bool anew)
{
    const int period = std::max(settings.motionPeriodMs, 1);
    const bool runs = !dragging && settings.motionPeriodMs > 0 && motionMayMove(settings);
    if (!runs) {
        m_running = false;
        m_periodMs = period;
        return false;
    }
    if (m_running && period == m_periodMs && !anew)
        return false;
    start(period, uptimeMs);
    return true;
}

} // namespace ravix
