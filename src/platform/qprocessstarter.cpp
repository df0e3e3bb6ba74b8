/*
 * Hands the program and its argument list to QProcess unjoined, and returns its error string when
 * the start fails.
 */
#include "qprocessstarter.h"

#include <QProcess>

namespace ravix {

ProcessStart QProcessStarter::startDetached(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return {};
    return {false, process.errorString()};
}

} // namespace ravix
