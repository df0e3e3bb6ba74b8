// The machine's own time: the local date and time, and the uptime from the boot-time
// clock, which keeps counting while the machine sleeps.
#pragma once

#include "clock.h"

namespace ravix {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 uptimeMs() const override;
};

} // namespace ravix
