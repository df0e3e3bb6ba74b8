// What the clock's windows share: the live settings, the dialogs' working copies, the
// registered programs and the countdown. One instance, owned by the program. The records
// are plain data, changed by the load, the commits and the registration; the countdown is
// changed only through its own calls, which tell every change.
#pragma once

#include "countdown.h"
#include "settings.h"

namespace ravix {

struct SharedState
{
    ClockSettings settings;
    PendingSettings pending;
    AppList apps;
    AppList pendingApps; // the registration dialog's working copy; it outlives the dialog
    Countdown countdown;
};

} // namespace ravix
