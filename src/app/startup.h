// What happens before the clock starts: the command line is read, the display it will
// show on is chosen and reached, and only one clock runs per user and display. All of it
// before the application object exists, so that --help, --version, a command-line error,
// a missing display and a second start end here without connecting to anything.
#pragma once

#include "singleinstance.h"

#include <QByteArrayList>
#include <memory>
#include <optional>
#include <vector>

namespace ravix {

class Startup
{
public:
    // Prints what the user must know on standard output or standard error.
    Startup(int argc, char **argv);

    // Set when the program ends here, with this exit status.
    std::optional<int> exitStatus() const { return m_exitStatus; }

    // The arguments for the application object: the program's own, with the xcb platform
    // asked for in a Wayland session. They live as long as this object.
    int &argc() { return m_argc; }
    char **argv() { return m_argv.data(); }

    // Whether the command line asks for the settings dialog, which this start, being the
    // clock, opens once its window is up.
    bool openSettings() const { return m_openSettings; }

    // The guard that later starts ask to show the clock; null when it could not be set up
    // (the clock then runs unguarded). Listen once the application exists.
    SingleInstance *instance() const { return m_instance.get(); }

private:
    std::optional<int> m_exitStatus;
    QByteArrayList m_arguments;
    std::vector<char *> m_argv;
    int m_argc = 0;
    bool m_openSettings = false;
    std::unique_ptr<SingleInstance> m_instance;
};

} // namespace ravix
