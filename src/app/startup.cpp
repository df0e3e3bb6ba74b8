/*
 * Runs the whole start inside the constructor, as a chain in which a step may end the program:
 * parse the arguments, probe the display, build the application's arguments, claim the single
 * instance. An end is recorded in m_exitStatus, so the caller has to test that first: after an
 * early return the argument list is still empty and no instance exists. Messages go out through
 * plain stdio, because no application object exists yet to show them.
 */
#include "startup.h"

#include "arguments.h"
#include "displaychoice.h"
#include "xdisplay.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>

namespace ravix {

namespace {

// How long a second start waits for the running clock to answer; a clock that is itself
// just starting answers once its window is up.
constexpr std::chrono::seconds kPatience{10};
// How long a start waits for its X display to answer.
constexpr std::chrono::seconds kDisplayPatience{5};

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Prefixes the application name, which must therefore be set before a Startup is constructed.
void say(const QString &line)
{
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + line + u'\n');
}

} // namespace

Startup::Startup(int argc, char **argv)
{
    QStringList arguments;
    // This decoded copy serves only the parser; the application later gets the original bytes, so
    // an argument that does not decode cleanly still reaches it unchanged.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Arguments parsed = parseArguments(arguments);
    switch (parsed.action) {
    case Arguments::Action::Help:
    case Arguments::Action::Version:
        print(stdout, parsed.text);
        m_exitStatus = 0;
        return;
    case Arguments::Action::Error:
        print(stderr, parsed.text);
        m_exitStatus = 2;
        return;
    case Arguments::Action::Run:
        break;
    }

    const DisplayChoice display = chooseDisplay(SessionEnvironment::fromProcess(), parsed);
    QString problem = display.problem;
    // A problem found while choosing skips the probe and its wait of up to 5 seconds. An empty
    // display name with no problem skips it too, and the start goes on.
    if (problem.isEmpty() && !display.xDisplay.isEmpty()) {
        switch (askDisplay(display.xDisplay, kDisplayPatience)) {
        case DisplayAnswer::Answers:
            break;
        case DisplayAnswer::Refuses:
            problem = unreachableDisplayProblem(display.xDisplay);
            break;
        case DisplayAnswer::Silent:
            problem = silentDisplayProblem(display.xDisplay, int(kDisplayPatience.count()));
            break;
        }
    }
    if (!problem.isEmpty()) {
        say(problem);
        m_exitStatus = 1;
        return;
    }

    // With forceXcb, "ravix A" becomes "ravix -platform xcb A", so m_argc ends as 4.
    for (int i = 0; i < argc; ++i) {
        m_arguments << QByteArray(argv[i]);
        // The xcb platform as an argument rather than in QT_QPA_PLATFORM, so that programs
        // started from the menu do not inherit it.
        if (i == 0 && display.forceXcb)
            m_arguments << QByteArrayLiteral("-platform") << QByteArrayLiteral("xcb");
    }
    // The non-const data() gives writable buffers owned by m_arguments. Changing an entry after
    // this could leave its pointer in m_argv dangling.
    for (QByteArray &argument : m_arguments)
        m_argv.push_back(argument.data());
    // Counted before the closing null is added, since argc leaves out that terminator.
    m_argc = int(m_argv.size());
    m_argv.push_back(nullptr);

    m_instance = std::make_unique<SingleInstance>(
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), display.instanceKey);
    m_openSettings = parsed.settings;
    const auto request = parsed.settings ? SingleInstance::Request::Settings : SingleInstance::Request::Show;
    // Only First and Unavailable leave m_exitStatus unset, so that this process becomes the clock.
    switch (m_instance->claim(kPatience, request)) {
    case SingleInstance::Claim::First:
        if (!m_instance->error().isEmpty())
            say(QStringLiteral("a second start cannot ask this clock to show itself: ") +
                m_instance->error());
        break;
    case SingleInstance::Claim::Shown:
        say(parsed.settings
                ? QStringLiteral("the clock already runs on this display; it is of an older version "
                                 "that cannot open its settings when asked, and has been asked to "
                                 "show itself")
                : QStringLiteral("the clock already runs on this display; it has been asked to show itself"));
        m_exitStatus = 0;
        break;
    case SingleInstance::Claim::SettingsShown:
        say(QStringLiteral("the clock already runs on this display; it has been asked to open its settings"));
        m_exitStatus = 0;
        break;
    case SingleInstance::Claim::Unaskable:
        say(QStringLiteral("the clock already runs on this display; it cannot be asked to show itself"));
        m_exitStatus = 0;
        break;
    case SingleInstance::Claim::NoAnswer:
        say(QStringLiteral("a clock already runs on this display but does not answer"));
        m_exitStatus = 1;
        break;
    case SingleInstance::Claim::Unavailable:
        say(QStringLiteral("cannot make sure that only one clock runs: ") + m_instance->error());
        // Reset only after its error has been printed; the null instance tells the caller to skip
        // listening.
        m_instance.reset();
        break;
    }
}

} // namespace ravix
