// Starts a command line from the clock's menu or link label: the program is found at
// the beginning of the line (see launcher.h) and started detached, never through a
// shell. A line in which no program can be found starts nothing, silently.
#pragma once

#include "launcher.h"
#include "processstarter.h"

namespace ravix {

void LaunchCommandLine(ProcessStarter &processes, const QString &text,
                       const ProgramTest &isProgram = isRunnableProgram);

} // namespace ravix
