// Starts the menu's programs as the desktop's own processes: detached, never through a
// shell, with the clock's environment and working folder.
#pragma once

#include "processstarter.h"

namespace ravix {

class QProcessStarter final : public ProcessStarter
{
public:
    // A program that cannot be executed (no such file, not executable, a script without
    // an interpreter line) is told by the error of its exec.
    ProcessStart startDetached(const QString &program, const QStringList &arguments) override;
};

} // namespace ravix
