// The running clock beside its window: the chimes and the menu's commands, made as
// children of the clock window and wired to it. The chimes follow the window's tick and
// stop with its close step; the countdown item starts and stops the countdown and shows
// its state; whatever moves the next chime (a hold-off's end, the countdown started or
// stopped) makes the window look for chimes at once; a double-click on the face is the
// exit-Windows command; the settings command opens the settings dialog; where
// RAVIX_TRACE_FACE asks for it, the faces the tick shows are traced.
#pragma once

#include "launcher.h"
#include "services.h"
#include "settingsstore.h"
#include "sharedstate.h"

namespace ravix {

class ChimeController;
class MenuCommands;
class ClockWindow;

struct ClockAssembly
{
    ChimeController *chimes = nullptr;
    MenuCommands *commands = nullptr;
};

// The state and the services must outlive the window. `isProgram` tells the menu's
// commands which programs this system has.
ClockAssembly assembleClock(ClockWindow &window, SharedState &state, const Services &services,
                            ProgramTest isProgram = isRunnableProgram);

} // namespace ravix
