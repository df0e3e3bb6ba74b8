/*
 * Turns the raw argument list into one Arguments value by way of Qt's command line parser, and
 * leaves printing and exiting to the caller. Qt's own options are registered from a table, so that
 * the parser accepts them instead of calling them unknown. Errors, help, version and stray words
 * are then tested in that order, each returning early with its text. Only a command line that
 * passes them all fills in the settings flag, the platform and the display.
 */
#include "arguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace ravix {

namespace {

// Qt's own options, taken by the application object before the clock sees its arguments.
struct QtOption
{
    const char *name;
    // Must agree with Qt: were "display" marked false here, the ":1" of "-display :1" would be
    // left over as a positional argument and end in the error for unexpected ones.
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowtitle", true},
    {"qwindowicon", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"testability", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"widgetcount", false},
};

QString usage(const QCommandLineParser &parser)
{
    // The parser names the program by the path it was started from, or, before the
    // application object exists, not at all: the usage line names it by its name.
    const QString text = parser.helpText();
    // Replaces just the parser's first line: the text is kept from the first line break on, the
    // break included.
    return QStringLiteral("Usage: %1 [options]").arg(QCoreApplication::applicationName()) +
           text.mid(text.indexOf(u'\n'));
}

} // namespace

Arguments parseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are words after one dash ("-display :1"), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A small desktop clock with a Japanese interface. It takes no arguments.\n"
                       "One clock runs on each display: starting it again brings that clock to the front.\n"
                       "Qt's standard options, such as -display and -platform, are accepted."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Open the settings dialog of the clock running on this display, or start\n"
                       "the clock and open it."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(settings);
    for (const QtOption &qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        // Keeps the table out of the usage text; the description above mentions these options in
        // one sentence instead.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    Arguments out;
    const QString program = QCoreApplication::applicationName();
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print and exit by itself. As this comes first, "--help --bogus" is an error, not a
    // request for help.
    if (!parser.parse(arguments)) {
        out.action = Arguments::Action::Error;
        out.text = program + QStringLiteral(": ") + parser.errorText() + u'\n' + usage(parser);
        return out;
    }
    // Help wins over version when both are given, and over a stray word.
    if (parser.isSet(help)) {
        out.action = Arguments::Action::Help;
        out.text = usage(parser);
        return out;
    }
    if (parser.isSet(version)) {
        out.action = Arguments::Action::Version;
        out.text = program + u' ' + QCoreApplication::applicationVersion() + u'\n';
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        out.action = Arguments::Action::Error;
        out.text = program +
                   QStringLiteral(": unexpected argument '%1'.").arg(parser.positionalArguments().first()) +
                   u'\n' + usage(parser);
        return out;
    }
    // The action is still Run, its default. An option that was not given has an empty value, and
    // of one given twice the last counts.
    out.settings = parser.isSet(settings);
    out.platform = parser.value(QStringLiteral("platform"));
    out.display = parser.value(QStringLiteral("display"));
    return out;
}

} // namespace ravix
