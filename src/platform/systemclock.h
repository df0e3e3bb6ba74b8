// The machine's own time: the local date and time, and the uptime from the boot-time
// clock, which keeps counting while the machine sleeps. Once it watches, it tells when the
// wall clock is set (a timer on the real-time clock that the kernel cancels whenever that
// clock is set) and when the machine has woken from sleep (the login manager's
// PrepareForSleep(false) on the system bus).
#pragma once

#include "clock.h"

class QSocketNotifier;

namespace ravix {

class SystemClock final : public Clock
{
    Q_OBJECT
public:
    using Clock::Clock;
    ~SystemClock() override;

    QDateTime now() const override;
    qint64 uptimeMs() const override;

    // Starts watching for jumps (needs the application object); once is enough.
    void watch();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    bool armClockSetTimer();
    void clockSetTimerRead();

    int m_clockSetFd = -1;
    QSocketNotifier *m_clockSet = nullptr;
    bool m_watching = false;
};

} // namespace ravix
