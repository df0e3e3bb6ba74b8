// Where the clock shows itself, decided from the session's environment and the command
// line before the application connects to anything. The clock is an X11 program: its
// frameless window places itself and stays above others, which a plain Wayland surface
// cannot do, so in a Wayland session it runs through XWayland unless the user has chosen
// a Qt platform. Without a display to reach it says so in one line instead of leaving it
// to Qt, which aborts.
#pragma once

#include <QString>

namespace ravix {

struct Arguments;

// The variables that tell which display the session has.
struct SessionEnvironment
{
    QString qtPlatform;     // QT_QPA_PLATFORM
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString sessionType;    // XDG_SESSION_TYPE

    static SessionEnvironment fromProcess();
};

struct DisplayChoice
{
    bool forceXcb = false; // ask Qt for its xcb platform (a Wayland session)
    QString xDisplay;      // the X display the clock will use; empty when not on X
    QString problem;       // when set, the clock cannot start: this line says why
    QString instanceKey;   // names this display among the user's clocks (file-name safe)
};

[[nodiscard]] DisplayChoice chooseDisplay(const SessionEnvironment &env, const Arguments &arguments);

// The line for an X display that does not answer.
QString unreachableDisplayProblem(const QString &display);
// What a start says of a display that takes the connection and does not answer.
QString silentDisplayProblem(const QString &display, int seconds);

} // namespace ravix
