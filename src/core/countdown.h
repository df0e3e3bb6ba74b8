// The countdown: whether it runs and its end moment against the uptime. It is the one that
// starts, stops and ends it, and it tells each change: the pop-up menu's item, the settings
// dialog's page and the chimes listen, and never keep a copy of their own.
#pragma once

#include "facetext.h"
#include "settings.h"

#include <QObject>

namespace ravix {

class Countdown : public QObject
{
    Q_OBJECT
public:
    explicit Countdown(QObject *parent = nullptr);

    bool running() const { return m_running; }
    // The end moment in whole seconds of uptime; 64-bit, so that no uptime overflows it.
    qint64 targetSeconds() const { return m_targetSeconds; }
    // The end second, split as the chimes compare it with the uptime.
    const TimeSplit &end() const { return m_end; }

    // Starts the countdown with a length, or a running one anew. The uptime is read once by
    // the caller and used whole: hours, minutes and seconds of the end moment are the
    // uptime's own split plus the length, with the seconds carried into the minutes and then
    // the minutes into the hours.
    void start(qint64 uptimeMs, qint64 hours, qint64 minutes, qint64 seconds);
    // Stops a running countdown before its end: nothing sounds.
    void stop();
    // The chimes have seen the end second, or found it gone by unseen.
    void finish();
    // The menu command: starts the countdown with the stored length (unless that length is
    // all zero), or stops a running one.
    void toggle(const ClockSettings &settings, qint64 uptimeMs);

    // Whether the uptime falls in the end second.
    bool endsAt(qint64 uptimeMs) const;
    // The uptime in milliseconds at which the end second begins.
    qint64 endUptimeMs() const;
    // Whether the uptime lies beyond the end second: the tick did not run in it (the machine
    // slept through it, the tick was stopped or held off), or the end was set in the past.
    // Such a countdown ends without its sound.
    bool passed(qint64 uptimeMs) const;
    // The time left at this uptime, counted down to the end moment (negative once past it).
    TimeSplit remaining(qint64 uptimeMs) const;

Q_SIGNALS:
    // Started, or started anew while running: its end moment has moved.
    void started();
    // Stopped before its end.
    void stopped();
    // Its end second was seen or has gone by.
    void ended();
    // Whether it runs has changed, by any of the three.
    void runningChanged(bool running);

private:
    void setRunning(bool running);

    bool m_running = false;
    qint64 m_targetSeconds = 0;
    TimeSplit m_end;
};

} // namespace ravix
