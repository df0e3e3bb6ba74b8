/*
 * Settles which platform and X display the clock uses and the key it goes by there. fromProcess
 * copies the environment into a plain struct, and chooseDisplay works only from that struct and
 * the arguments, so filling the struct by hand gives the choice for another session. The result
 * carries either a problem or an instanceKey, not both. The last two functions only word the
 * failure of a display that does not respond.
 */
#include "displaychoice.h"

#include "arguments.h"

namespace ravix {

SessionEnvironment SessionEnvironment::fromProcess()
{
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE")};
}

namespace {

// Letters, digits, "." and "-" stay; anything else becomes "_".
QString fileNameSafe(const QString &text)
{
    QString out = text;
    // The test against 128 is needed because isLetterOrNumber also accepts letters outside ASCII,
    // such as "é".
    for (QChar &c : out)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == u'.' || c == u'-')))
            c = u'_';
    return out;
}

// One X server, whichever screen of it and however the local server is named: ":0",
// ":0.1" and "unix:0" are "x11-0"; "localhost:10.0" is "x11-localhost-10".
QString xServerKey(const QString &display)
{
    // The last colon is the one before the display number, so a host that holds colons itself
    // stays whole.
    const qsizetype colon = display.lastIndexOf(u':');
    if (colon < 0)
        return QStringLiteral("x11-") + fileNameSafe(display);
    QString host = display.left(colon);
    if (host == QStringLiteral("unix"))
        host.clear();
    // The screen is cut off here: "10.0" gives "10".
    const QString number = display.mid(colon + 1).section(u'.', 0, 0);
    return QStringLiteral("x11-") + (host.isEmpty() ? QString() : fileNameSafe(host) + u'-') +
           fileNameSafe(number);
}

QString platformKey(const QString &platform, const SessionEnvironment &env)
{
    // The prefix test also takes "wayland-egl". With WAYLAND_DISPLAY unset, "wayland" gives
    // "wayland-wayland-0".
    if (platform.startsWith(QStringLiteral("wayland")))
        return fileNameSafe(platform) + u'-' +
               fileNameSafe(env.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : env.waylandDisplay);
    return fileNameSafe(platform);
}

} // namespace

DisplayChoice chooseDisplay(const SessionEnvironment &env, const Arguments &arguments)
{
    DisplayChoice out;
    const QString chosen = arguments.platform.isEmpty() ? env.qtPlatform : arguments.platform;
    // The first of a list of platforms ("xcb;wayland"), without its options ("xcb:...").
    const QString platform = chosen.section(u';', 0, 0).section(u':', 0, 0);
    const bool wayland = !env.waylandDisplay.isEmpty() || env.sessionType == QStringLiteral("wayland");
    // Platforms other than xcb are left to Qt: xDisplay stays empty and no X display is asked for.
    if (!platform.isEmpty() && platform != QStringLiteral("xcb")) {
        out.instanceKey = platformKey(platform, env);
        return out;
    }
    // Only an unnamed platform is forced; an explicit "xcb" already reaches Qt by itself.
    out.forceXcb = platform.isEmpty() && wayland;
    out.xDisplay = arguments.display.isEmpty() ? env.display : arguments.display;
    if (out.xDisplay.isEmpty()) {
        out.problem = out.forceXcb
                          ? QStringLiteral("no X display in this Wayland session: ravix runs through "
                                           "XWayland, which is not running (DISPLAY is not set)")
                          : QStringLiteral("no X display: set DISPLAY, or start ravix inside a "
                                           "graphical session");
        return out;
    }
    out.instanceKey = xServerKey(out.xDisplay);
    return out;
}

QString unreachableDisplayProblem(const QString &display)
{
    return QStringLiteral("cannot open the X display %1: start ravix inside a graphical session, or set "
                          "DISPLAY to a display you may use")
        .arg(display);
}

QString silentDisplayProblem(const QString &display, int seconds)
{
    return QStringLiteral("the X display %1 took the connection but did not answer within %2 s: its X server "
                          "may be stopped or hung")
        .arg(display)
        .arg(seconds);
}

} // namespace ravix
