#include "systemclock.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace ravix {

namespace {

// The timer that only waits to be cancelled: it would expire ten years on, and is
// armed anew should it ever do so.
constexpr time_t kFarAheadS = 10 * 366 * 24 * 3600;

} // namespace

SystemClock::SystemClock(QString zoneFile, QObject *parent)
    : Clock(parent), m_zoneFilePath(std::move(zoneFile))
{
}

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

    watchZone();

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

void SystemClock::watchZone()
{
    m_zoneFile = zoneFile();
    m_zoneWatch = new QFileSystemWatcher(this);
    // The file for a rewrite in place; its folder for a file or link put in its place,
    // after which the file is watched anew.
    m_zoneWatch->addPath(QFileInfo(m_zoneFilePath).absolutePath());
    m_zoneWatch->addPath(m_zoneFilePath);
    connect(m_zoneWatch, &QFileSystemWatcher::fileChanged, this, &SystemClock::zoneFileTouched);
    connect(m_zoneWatch, &QFileSystemWatcher::directoryChanged, this, &SystemClock::zoneFileTouched);
}

void SystemClock::zoneFileTouched()
{
    // The folder tells of every change among its files; only the zone file's counts.
    const ZoneFile now = zoneFile();
    if (now == m_zoneFile) {
        if (!m_zoneWatch->files().contains(m_zoneFilePath))
            m_zoneWatch->addPath(m_zoneFilePath);
        return;
    }
    m_zoneFile = now;
    // The watch is on the file the path came to when it was set: a new file or link in
    // its place is watched anew.
    m_zoneWatch->removePath(m_zoneFilePath);
    m_zoneWatch->addPath(m_zoneFilePath);
    Q_EMIT jumped();
}

SystemClock::ZoneFile SystemClock::zoneFile() const
{
    ZoneFile file;
    const QByteArray path = QFile::encodeName(m_zoneFilePath);
    char target[4096];
    if (const ssize_t n = ::readlink(path.constData(), target, sizeof target); n > 0)
        file.linkTarget = QByteArray(target, n);
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) == 0) {
        file.device = info.st_dev;
        file.inode = info.st_ino;
        file.size = quint64(info.st_size);
        file.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return file;
}

void SystemClock::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        Q_EMIT jumped();
}

} // namespace ravix
