// Where the clock reads time: the local date and time of day with milliseconds, and the
// milliseconds since the machine started, kept in 64 bits so that no uptime overflows it.
#pragma once

#include <QDateTime>

namespace ravix {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 uptimeMs() const = 0;
};

} // namespace ravix
