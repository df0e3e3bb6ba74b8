/*
 * Joins parts that do not know of each other by signals, once for each clock window. A tick goes
 * from the window to the chimes; a moved chime goes back to the window as a request to tick. The
 * chimes are made before the commands, since the settings dialog's maker passes them on.
 */
#include "clockassembly.h"

#include "chimecontroller.h"
#include "clock.h"
#include "clockmenu.h"
#include "clockwindow.h"
#include "facetrace.h"
#include "menucommands.h"
#include "settingsdialog.h"
#include "windowsystem.h"

#include <QAction>

namespace ravix {

ClockAssembly assembleClock(ClockWindow &window, SharedState &state, const Services &services,
                            ProgramTest isProgram)
{
    ClockMenu &menu = window.clockMenu();
    traceFacesIfAsked(window);
    auto *chimes = new ChimeController(state, services.sound(), &window);
    chimes->setFullScreenTest(
        [&windows = services.windowSystem()] { return windows.activeWindowIsFullScreen(); });
    // Directly, so that the chimes run inside the tick, before the window is kept on the screen.
    QObject::connect(&window, &ClockWindow::ticked, chimes, &ChimeController::step, Qt::DirectConnection);
    QObject::connect(&window, &ClockWindow::timersStopped, chimes, &ChimeController::stop);
    // No endless round: tickNow does nothing while the tick timer is inactive, as it is inside a
    // tick, in a drag and after the close.
    QObject::connect(chimes, &ChimeController::nextChimeMoved, &window, &ClockWindow::tickNow);
    Countdown &countdown = state.countdown;
    QObject::connect(menu.countdownAction(), &QAction::triggered, &countdown,
                     [&countdown, &settings = state.settings, &clock = services.clock()] {
                         countdown.toggle(settings, clock.uptimeMs());
                     });
    // The caption follows the countdown's own signal, not the click; until the first signal it is
    // the menu table's start caption.
    QObject::connect(&countdown, &Countdown::runningChanged, &menu, &ClockMenu::showCountdown);

    auto *commands =
        new MenuCommands(state, window.storeSaver(), services, &window, menu, std::move(isProgram));
    QObject::connect(&window, &ClockWindow::exitWindowsRequested, commands, &MenuCommands::faceDoubleClicked);
    QObject::connect(commands, &MenuCommands::programNotStarted, &window,
                     &ClockWindow::tellProgramNotStarted);
    // Runs after this function has returned, so it holds its own copy of the services.
    commands->setSettingsDialogMaker([&state, services, &window, chimes](QWidget *owner) -> QWidget * {
        return new SettingsDialog(state, services, window, *chimes, owner);
    });
    return {chimes, commands};
}

} // namespace ravix
