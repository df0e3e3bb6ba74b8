// Starts the clock: the settings, the desktop services and the clock window. The program
// ends when the clock window closes, whichever way that is asked for: its menu, a
// termination signal, or the end of the desktop session. Each runs the window's close
// step, so the settings and the position are saved; the exit status is 1 when they could
// not be.
#include "appid.h"
#include "clockassembly.h"
#include "clockwindow.h"
#include "desktopservices.h"
#include "firstframe.h"
#include "japanesefont.h"
#include "qttexts.h"
#include "ravix_version.h"
#include "settings.h"
#include "settingsstore.h"
#include "startup.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSessionManager>
#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    // The face is a few hundred pixels repainted once a second: plain image transfers are
    // cheaper than shared memory, whose every flush waits for a round trip to the X server.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QCoreApplication::setApplicationName(QStringLiteral("ravix"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ravix::kVersion));
    // The command line, the display and one clock per display, before anything connects.
    ravix::Startup start(argc, argv);
    if (start.exitStatus())
        return *start.exitStatus();
    // Without one the clock runs, but every Japanese text is a row of empty boxes.
    if (!ravix::japaneseFontInstalled())
        std::fprintf(stderr, "ravix: no font with Japanese characters is installed; install %s\n",
                     ravix::kJapaneseFontPackage);
    QApplication app(start.argc(), start.argv());
    ravix::installQtTexts(app);
    // Showing the first window makes Qt's accessibility ask the session bus whether a
    // screen reader's registry runs, and wait for the connection to the bus first: the
    // connection is made on a thread of its own while the window is being built.
    std::jthread sessionBus([] { QDBusConnection::sessionBus(); });
    QGuiApplication::setDesktopFileName(ravix::kApplicationId);
    // The clock may be hidden while a dialog is its last shown window: only the clock
    // window's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    ravix::SharedState state;
    ravix::SettingsStore store;
    ravix::DesktopServices desktop;
    // The tray icon and word of clock changes and resumes are not needed for the first
    // frame, and each asks a bus or the X server and waits for the answer: they come once
    // the window is on the screen.
    desktop.notificationArea.hold();
    const ravix::Services services = desktop.services();

    ravix::ClockWindow window(state, store, services);
    QObject::connect(&window, &ravix::ClockWindow::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    ravix::assembleClock(window, state, services);

    // Nobody may be at the screen to answer a box: the close step tells a failed save on
    // standard error, and the program ends at once, leaving any box or dialog that is open
    // (ending the application's event loop ends theirs too).
    const ravix::TerminationSignals termination;
    QObject::connect(&termination, &ravix::TerminationSignals::received, &window, [&window] {
        window.closeUnwatched();
        QCoreApplication::exit(window.exitStatus());
    });
    // The session may end without a chance to close the window: save first; should the end
    // be cancelled, the clock simply goes on.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager &) { window.commitSessionData(); }, Qt::DirectConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.closeUnwatched(); });

    // A later start asks this clock to show itself.
    if (ravix::SingleInstance *instance = start.instance()) {
        QObject::connect(instance, &ravix::SingleInstance::showRequested, &window,
                         &ravix::ClockWindow::bringToFront);
        instance->listen();
    }

    sessionBus.join();
    window.show();
    ravix::afterFirstFrame(window, [&desktop] {
        desktop.notificationArea.release();
        desktop.clock.watch();
    });
    const int loopStatus = app.exec();
    return window.exitStatus() != 0 ? window.exitStatus() : loopStatus;
}
