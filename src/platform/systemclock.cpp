#include "systemclock.h"

#include <QDBusConnection>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace ravix {

namespace {

// The timer that only waits to be cancelled: it would expire ten years on, and is
// armed anew should it ever do so.
constexpr time_t kFarAheadS = 10 * 366 * 24 * 3600;

} // namespace

SystemClock::~SystemClock()
{
    delete m_clockSet;
    if (m_clockSetFd >= 0)
        ::close(m_clockSetFd);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::uptimeMs() const
{
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SystemClock::watch()
{
    if (m_watching)
        return;
    m_watching = true;

    m_clockSetFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockSetFd >= 0 && armClockSetTimer()) {
        m_clockSet = new QSocketNotifier(m_clockSetFd, QSocketNotifier::Read);
        connect(m_clockSet, &QSocketNotifier::activated, this, &SystemClock::clockSetTimerRead);
    }

    // Without a system bus or a login manager there is simply no word of a resume.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
}

bool SystemClock::armClockSetTimer()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec expiry{};
    expiry.it_value.tv_sec = now.tv_sec + kFarAheadS;
    return ::timerfd_settime(m_clockSetFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) ==
           0;
}

void SystemClock::clockSetTimerRead()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_clockSetFd, &expirations, sizeof expirations);
    // ECANCELED: the clock was set. An expiry (ten years on) only needs arming anew.
    const bool set = n < 0 && errno == ECANCELED;
    if (n < 0 && !set && errno == EAGAIN)
        return;
    if (!armClockSetTimer()) {
        m_clockSet->setEnabled(false);
        return;
    }
    if (set)
        Q_EMIT jumped();
}

void SystemClock::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        Q_EMIT jumped();
}

} // namespace ravix
