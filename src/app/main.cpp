// Starts the clock: the settings, the desktop services and the clock window. The program
// ends when the clock window closes, whichever way that is asked for: its menu, a
// termination signal, or the end of the desktop session. Each runs the window's close
// step, so the settings and the position are saved.
#include "canberrasound.h"
#include "clockparts.h"
#include "clockwindow.h"
#include "desktoplinkopener.h"
#include "logindsessionender.h"
#include "qprocessstarter.h"
#include "qtnotificationarea.h"
#include "qtscreeninfo.h"
#include "ravix_version.h"
#include "settings.h"
#include "settingsstore.h"
#include "systemclock.h"
#include "x11windowsystem.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};

// Only the write end of the pair is touched in the handler; the event loop reads it.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[1], &byte, 1);
}

bool catchTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0)
        return false;
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The face is a few hundred pixels repainted once a second: plain image transfers are
    // cheaper than shared memory, whose every flush waits for a round trip to the X server.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ravix"));
    QApplication::setApplicationVersion(QString::fromLatin1(ravix::kVersion));
    // The clock may be hidden while a dialog is its last shown window: only the clock
    // window's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    ravix::SharedState state;
    ravix::SettingsStore store;
    ravix::SystemClock clock;
    ravix::QtScreenInfo screen;
    ravix::X11WindowSystem windowSystem;
    ravix::CanberraSound sound;
    ravix::QProcessStarter processes;
    ravix::DesktopLinkOpener links;
    ravix::LogindSessionEnder session;
    ravix::QtNotificationArea notificationArea;
    const ravix::Services services(clock, screen, sound, processes, links, session, notificationArea,
                                   windowSystem);

    ravix::TForm1 window(state, store, services);
    QObject::connect(&window, &ravix::TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    ravix::attachClockParts(window, state, store, services);

    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (catchTerminationSignals()) {
        signalNotifier = std::make_unique<QSocketNotifier>(g_signalFds[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &window, [&window] {
            char bytes[16];
            while (::read(g_signalFds[0], bytes, sizeof bytes) > 0) {
            }
            window.close();
        });
    }
    // The session may end without a chance to close the window: save first; should the end
    // be cancelled, the clock simply goes on.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager &) { window.commitSessionData(); }, Qt::DirectConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.close(); });

    window.show();
    return app.exec();
}
