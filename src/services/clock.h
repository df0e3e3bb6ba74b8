// Where the clock reads time: the local date and time of day with milliseconds, and the
// milliseconds since the machine started, kept in 64 bits so that no uptime overflows it.
// It also tells when time has jumped rather than run: the wall clock was set (by hand or
// by a time service), the machine woke from sleep, or the time zone changed. Whatever was
// planned from earlier readings is then to be planned anew.
#pragma once

#include <QDateTime>
#include <QObject>

namespace ravix {

class Clock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QDateTime now() const = 0;
    virtual qint64 uptimeMs() const = 0;

Q_SIGNALS:
    void jumped();
};

} // namespace ravix
