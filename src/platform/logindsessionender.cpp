#include "logindsessionender.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace ravix {

void LogindSessionEnder::end(Mode mode)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"),
        mode == Mode::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff"));
    call << true; // interactive: the user may be asked to authorise
    call.setInteractiveAuthorizationAllowed(true);
    // Sent without waiting: a refusal leaves the clock as it is.
    QDBusConnection::systemBus().send(call);
}

} // namespace ravix
