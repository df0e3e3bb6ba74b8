// Starts the clock: the settings, the desktop services and the clock window. The program
// ends when the clock window closes, whichever way that is asked for: its menu, a
// termination signal, or the end of the desktop session. Each runs the window's close
// step, so the settings and the position are saved; the exit status is 1 when they could
// not be. Where the close step cannot run (a display that does not answer a termination
// signal's close, a display that is gone), what it would have saved is saved without it.
#include "appid.h"
#include "clockassembly.h"
#include "clockwindow.h"
#include "desktopservices.h"
#include "firstframe.h"
#include "japanesefont.h"
#include "menucommands.h"
#include "qttexts.h"
#include "ravix_version.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "startup.h"
#include "terminationsignals.h"
#include "unwatchedend.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSessionManager>
#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    // The face is a few hundred pixels repainted once a second: plain image transfers are
    // cheaper than shared memory, whose every flush waits for a round trip to the X server.
    // Qt reads the choice as it connects; it is the clock's own, and programs started from
    // the menu do not inherit it.
    const bool noSharedMemoryChosen = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (noSharedMemoryChosen)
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
    if (noSharedMemoryChosen)
        qunsetenv("QT_XCB_NO_MITSHM");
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

    const ravix::ClockAssembly assembly = ravix::assembleClock(window, state, services);

    // A termination signal closes the window as its menu would; should the window not get
    // to it in time (its display does not answer), the signals' thread saves without it.
    // Should the display's connection break, Qt ends the program from the event loop, past
    // the close step: the save is made as it ends.
    ravix::TerminationSignals termination;
    termination.setClockEnd(ravix::clockEndOf(window));
    const ravix::SaveAtExit saveAtExit(window.closingSave());
    // The session may end without a chance to close the window: save first; should the end
    // be cancelled, the clock simply goes on.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager &) { window.commitSessionData(); }, Qt::DirectConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.closeUnwatched(); });

    // A later start asks this clock to show itself, or to open its settings.
    if (ravix::SingleInstance *instance = start.instance()) {
        QObject::connect(instance, &ravix::SingleInstance::showRequested, &window,
                         &ravix::ClockWindow::bringToFront);
        QObject::connect(instance, &ravix::SingleInstance::settingsRequested, assembly.commands,
                         &ravix::MenuCommands::settingsAsked);
        instance->listen();
    }

    sessionBus.join();
    window.show();
    ravix::afterFirstFrame(window, [&desktop, &start, commands = assembly.commands] {
        desktop.notificationArea.release();
        desktop.clock.watch();
        if (start.openSettings())
            commands->settingsAsked();
    });
    const int loopStatus = app.exec();
    return window.exitStatus() != 0 ? window.exitStatus() : loopStatus;
}
