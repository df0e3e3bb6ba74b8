// What the clock's command line asks for. The clock's own options are --help, --version
// and --settings (open the settings dialog: the running clock's, or that of the clock this
// start becomes); the options every Qt program understands (-display, -platform,
// -session, -style ...) are let through for Qt, and the two that decide where the clock
// is shown are read here, before anything connects to a display.
#pragma once

#include <QString>
#include <QStringList>

namespace ravix {

struct Arguments
{
    enum class Action
    {
        Run,     // start the clock
        Help,    // print `text` (the usage) on standard output, status 0
        Version, // print `text` on standard output, status 0
        Error,   // print `text` (one line and the usage) on standard error, status 2
    };
    Action action = Action::Run;
    QString text;
    QString platform;      // -platform NAME
    QString display;       // -display NAME
    bool settings = false; // --settings
};

// `arguments` as main received them, the program first. The texts use the application's
// name and version.
[[nodiscard]] Arguments parseArguments(const QStringList &arguments);

} // namespace ravix
