// Starts programs for the menu: a program and its arguments, detached, never through a
// shell, with the clock's environment and working folder. Nothing waits for it.
#pragma once

#include <QStringList>

namespace ravix {

class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

} // namespace ravix
