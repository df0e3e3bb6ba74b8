/*
 * Splits the text with the given program test and starts the result, ignoring failure.
 */
#include "launch.h"

namespace ravix {

void LaunchCommandLine(ProcessStarter &processes, const QString &text, const ProgramTest &isProgram)
{
    if (const std::optional<CommandLine> line = splitCommandLine(text, isProgram))
        (void)processes.startDetached(line->program, line->arguments);
}

} // namespace ravix
