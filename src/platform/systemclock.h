// The machine's own time: the local date and time, and the uptime from the boot-time
// clock, which keeps counting while the machine sleeps. Once it watches, it tells when the
// wall clock is set (a timer on the real-time clock that the kernel cancels whenever that
// clock is set), when the machine has woken from sleep (the login manager's
// PrepareForSleep(false) on the system bus) and when the system's time zone changes: its
// zone file rewritten, or replaced (a zone tool, the time-date service, puts a new link in
// its place), which the folder that holds it tells.
#pragma once

#include "clock.h"

#include <QByteArray>
#include <QString>

class QFileSystemWatcher;
class QSocketNotifier;

namespace ravix {

class SystemClock final : public Clock
{
    Q_OBJECT
public:
    // `zoneFile`: the system's zone file, which the C library reads the local time by.
    explicit SystemClock(QString zoneFile = QStringLiteral("/etc/localtime"), QObject *parent = nullptr);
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
    void watchZone();
    void zoneFileTouched();

    // What the zone file is: where its link points and the file it comes to, which a
    // rewrite or a replacement changes.
    struct ZoneFile
    {
        QByteArray linkTarget;
        quint64 device = 0, inode = 0, size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const ZoneFile &) const = default;
    };
    ZoneFile zoneFile() const;

    QString m_zoneFilePath;
    ZoneFile m_zoneFile;
    QFileSystemWatcher *m_zoneWatch = nullptr;

    int m_clockSetFd = -1;
    QSocketNotifier *m_clockSet = nullptr;
    bool m_watching = false;
};

} // namespace ravix
