#include "countdown.h"

namespace ravix {

Countdown::Countdown(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Countdown"));
}

void Countdown::start(qint64 uptimeMs, qint64 hours, qint64 minutes, qint64 seconds)
{
    const qint64 u = uptimeMs / 1000;
    m_targetSeconds = u + hours * 3600 + minutes * 60 + seconds;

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
        const qint64 t = m_targetSeconds;
        endHour = t / 3600;
        endMinute = (t / 60) % 60;
        endSecond = t % 60;
    }
    m_end = {endHour, int(endMinute), int(endSecond)};
    setRunning(true);
    Q_EMIT started();
}

void Countdown::stop()
{
    if (!m_running)
        return;
    setRunning(false);
    Q_EMIT stopped();
}

void Countdown::finish()
{
    if (!m_running)
        return;
    setRunning(false);
    Q_EMIT ended();
}

void Countdown::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

void Countdown::toggle(const ClockSettings &settings, qint64 uptimeMs)
{
    if (m_running) {
        stop();
        return;
    }
    if (settings.countdownHours == 0 && settings.countdownMinutes == 0 && settings.countdownSeconds == 0)
        return;
    start(uptimeMs, settings.countdownHours, settings.countdownMinutes, settings.countdownSeconds);
}

bool Countdown::endsAt(qint64 uptimeMs) const
{
    return splitUptime(uptimeMs) == m_end;
}

qint64 Countdown::endUptimeMs() const
{
    return ((m_end.hours * 60 + m_end.minutes) * 60 + m_end.seconds) * 1000;
}

bool Countdown::passed(qint64 uptimeMs) const
{
    return uptimeMs / 1000 > endUptimeMs() / 1000;
}

TimeSplit Countdown::remaining(qint64 uptimeMs) const
{
    const qint64 r = m_targetSeconds - uptimeMs / 1000;
    return {r / 3600, int((r / 60) % 60), int(r % 60)};
}

} // namespace ravix
