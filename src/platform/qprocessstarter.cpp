#include "qprocessstarter.h"

#include <QProcess>

namespace ravix {

bool QProcessStarter::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace ravix
