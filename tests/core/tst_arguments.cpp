/*
 * Checks parseArguments on command lines given as string lists, with no display needed. Qt Test
 * runs parse once for each row of parse_data and compares the action, the first line of the text,
 * the platform, the display and the settings flag; errorAndUsage then looks at the rest of an
 * error text. initTestCase runs before both and sets the name and version the expected texts use.
 */
#include "arguments.h"

#include <QCoreApplication>
#include <QTest>

using namespace ravix;

// Lets the enum be a column type, since Qt Test handles the columns through the meta-type system.
Q_DECLARE_METATYPE(ravix::Arguments::Action)

class TestArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ravix"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.98"));
    }

    void parse_data()
    {
        using A = Arguments::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<A>("action");
        QTest::addColumn<QString>("firstLine"); // of the text, where there is one
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("settings");
        const auto row = [](const char *name, QStringList args, A action, const QString &first = {},
                            const QString &platform = {}, const QString &display = {},
                            bool settings = false) {
            // The parser gets the program path as the first entry, so the row "nothing" still
            // passes a list of one.
            args.prepend(QStringLiteral("/usr/bin/ravix"));
            // The values must be streamed in the order of the addColumn calls above.
            QTest::newRow(name) << args << action << first << platform << display << settings;
        };
        row("nothing", {}, A::Run);
        row("--help", {u"--help"_qs}, A::Help, u"Usage: ravix [options]"_qs);
        row("-h", {u"-h"_qs}, A::Help, u"Usage: ravix [options]"_qs);
        row("-?", {u"-?"_qs}, A::Help, u"Usage: ravix [options]"_qs);
        row("--version", {u"--version"_qs}, A::Version, u"ravix 1.98"_qs);
        row("-v", {u"-v"_qs}, A::Version, u"ravix 1.98"_qs);
        row("unknown long option", {u"--bogus"_qs}, A::Error, u"ravix: Unknown option 'bogus'."_qs);
        row("unknown short option", {u"-x"_qs}, A::Error, u"ravix: Unknown option 'x'."_qs);
        // One dash with several letters is read as one name, hv, not as -h and -v.
        row("letters are no bundle", {u"-hv"_qs}, A::Error, u"ravix: Unknown option 'hv'."_qs);
        row("an argument", {u"now"_qs}, A::Error, u"ravix: unexpected argument 'now'."_qs);
        row("value missing", {u"-display"_qs}, A::Error, u"ravix: Missing value after '-display'."_qs);
        // The platform column is left empty here: a Help result does not carry the offscreen that
        // was given.
        row("help wins over Qt's options", {u"-platform"_qs, u"offscreen"_qs, u"--help"_qs}, A::Help,
            u"Usage: ravix [options]"_qs);
        // Qt's own options pass; the two that choose the display are read.
        row("-display", {u"-display"_qs, u":3"_qs}, A::Run, {}, {}, u":3"_qs);
        row("--display", {u"--display"_qs, u":3"_qs}, A::Run, {}, {}, u":3"_qs);
        row("-platform", {u"-platform"_qs, u"offscreen"_qs}, A::Run, {}, u"offscreen"_qs);
        // The values of -session and -name must be taken with them; left over, clock would be an
        // unexpected argument like now above.
        row("session restart", {u"-session"_qs, u"10d1e3c9f2000170000000010"_qs, u"-name"_qs, u"clock"_qs},
            A::Run);
        row("style with =", {u"-style=fusion"_qs, u"-reverse"_qs}, A::Run);
        row("--settings", {u"--settings"_qs}, A::Run, {}, {}, {}, true);
        row("-settings", {u"-settings"_qs}, A::Run, {}, {}, {}, true);
        row("--settings on a display", {u"-display"_qs, u":3"_qs, u"--settings"_qs}, A::Run, {}, {}, u":3"_qs,
            true);
        row("--settings takes no value", {u"--settings=now"_qs}, A::Error,
            u"ravix: Unexpected value after '--settings'."_qs);
        row("help wins over --settings", {u"--settings"_qs, u"--help"_qs}, A::Help,
            u"Usage: ravix [options]"_qs);
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Arguments::Action, action);
        QFETCH(QString, firstLine);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(bool, settings);
        const Arguments parsed = parseArguments(arguments);
        QCOMPARE(parsed.action, action);
        // Run rows leave firstLine empty, so a message on the first line of the text fails them.
        QCOMPARE(parsed.text.section(u'\n', 0, 0), firstLine);
        QCOMPARE(parsed.platform, platform);
        QCOMPARE(parsed.display, display);
        QCOMPARE(parsed.settings, settings);
    }

    // An error is one line and then the usage; the usage names the clock's own options only.
    void errorAndUsage()
    {
        const Arguments parsed = parseArguments({u"ravix"_qs, u"--bogus"_qs});
        const QStringList lines = parsed.text.split(u'\n');
        // A failed QVERIFY returns from the test, so at(1) below is not reached on a short list.
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.at(1), u"Usage: ravix [options]"_qs);
        QVERIFY(parsed.text.contains(u"--help"_qs));
        QVERIFY(parsed.text.contains(u"--version"_qs));
        QVERIFY(parsed.text.contains(u"--settings"_qs));
        QVERIFY(!parsed.text.contains(u"--platform"_qs));
        // Searched without dashes, so either spelling of the option would be caught.
        QVERIFY(!parsed.text.contains(u"session"_qs));
    }
};

QTEST_GUILESS_MAIN(TestArguments)
#include "tst_arguments.moc"
