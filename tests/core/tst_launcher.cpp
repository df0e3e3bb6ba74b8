/*
 * Checks how a typed command line becomes a program and its arguments, how a failed start is
 * explained, and which program stands in for a built-in tool. What counts as a program is asked
 * through a ProgramTest, so several tests hand in a made-up list, while runnableProgramOnDisk()
 * and launchTellsWhy() use real files in a temporary folder. No process is started:
 * LaunchCommandLine() goes through a ProcessStarter, and the one used here notes the program and
 * answers as told.
 */
#include "launcher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ravix;

// QTest keeps table values as QVariant, so these types must be declared before addColumn() and
// QFETCH use them.
Q_DECLARE_METATYPE(std::optional<ravix::CommandLine>)
Q_DECLARE_METATYPE(ravix::Tool)

namespace {

// The programs of a made-up system: these paths and names start, nothing else does.
ProgramTest programsAre(const QStringList &programs)
{
    // The list is copied into the returned test, which can so outlive the argument it was made
    // from.
    return [programs](const QString &candidate) { return programs.contains(candidate); };
}

// A row's values must match the column's type exactly, so this gives the optional, not a bare
// CommandLine.
std::optional<CommandLine> line(const QString &program, const QStringList &arguments = {})
{
    return CommandLine{program, arguments};
}

// Starts nothing; every start ends as told.
class StarterThatSays final : public ProcessStarter
{
public:
    explicit StarterThatSays(QString error) : m_error(std::move(error)) {}
    ProcessStart startDetached(const QString &program, const QStringList &) override
    {
        // Noted before the answer is made, so a start that fails is seen too.
        started << program;
        return {m_error.isEmpty(), m_error};
    }
    QStringList started;

private:
    QString m_error;
};

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<std::optional<CommandLine>>("expected");

        const QStringList myProg = {u"/opt/my prog/run me"_qs};
        QTest::newRow("empty") << u""_qs << myProg << std::optional<CommandLine>();
        QTest::newRow("blanks only") << u"  \t "_qs << myProg << std::optional<CommandLine>();
        QTest::newRow("bare name on PATH") << u"xterm"_qs << QStringList{u"xterm"_qs} << line(u"xterm"_qs);
        QTest::newRow("unknown single word") << u"nosuch"_qs << myProg << std::optional<CommandLine>();
        // The blanks are tried from the left as the end of the program: /opt/my is none, /opt/my
        // prog/run is none, the whole line is one.
        QTest::newRow("unquoted path with blanks, whole line")
            << u"/opt/my prog/run me"_qs << myProg << line(u"/opt/my prog/run me"_qs);
        QTest::newRow("unquoted path with blanks, then arguments")
            << u"/opt/my prog/run me -x file"_qs << myProg
            << line(u"/opt/my prog/run me"_qs, {u"-x"_qs, u"file"_qs});
        // With /opt/my a program too, the longer match is not reached and the rest becomes two
        // arguments.
        QTest::newRow("shortest prefix wins")
            << u"/opt/my prog/run me"_qs << QStringList{u"/opt/my"_qs, u"/opt/my prog/run me"_qs}
            << line(u"/opt/my"_qs, {u"prog/run"_qs, u"me"_qs});
        QTest::newRow("prefix found at the middle blank")
            << u"/a b/c d e"_qs << QStringList{u"/a b/c"_qs} << line(u"/a b/c"_qs, {u"d"_qs, u"e"_qs});
        QTest::newRow("no prefix names a program")
            << u"/opt/other thing"_qs << myProg << std::optional<CommandLine>();
        QTest::newRow("leading blanks skipped")
            << u"  xterm -e top"_qs << QStringList{u"xterm"_qs} << line(u"xterm"_qs, {u"-e"_qs, u"top"_qs});
        // Quotes settle where the program ends, so it is taken although the list of programs is
        // empty.
        QTest::newRow("quoted program taken as written")
            << u"\"/opt/not checked\" a \"b c\""_qs << QStringList{}
            << line(u"/opt/not checked"_qs, {u"a"_qs, u"b c"_qs});
        QTest::newRow("quoted program without closing quote")
            << u"\"/opt/x y"_qs << QStringList{} << line(u"/opt/x y"_qs);
        // A program named a does exist here, yet it must not be taken in place of the empty name.
        QTest::newRow("empty quoted program")
            << u"\"\" a"_qs << QStringList{u"a"_qs} << std::optional<CommandLine>();
        // Three quotes in a row inside quotes stand for one literal quote, as with
        // QProcess::splitCommand().
        QTest::newRow("quotes inside arguments")
            << u"xterm -T \"my title\" \"\"\"x\"\"\""_qs << QStringList{u"xterm"_qs}
            << line(u"xterm"_qs, {u"-T"_qs, u"my title"_qs, u"\"x\""_qs});
        // No shell takes part: nothing is expanded, piped or ended at a semicolon. The program is
        // found across its own blank, and the rest is cut at blanks into nine arguments.
        QTest::newRow("shell characters stay literal")
            << u"/d/my prog;$(x)/run me.sh *.txt; rm -rf ~ `id` | cat > out"_qs
            << QStringList{u"/d/my prog;$(x)/run me.sh"_qs}
            << line(u"/d/my prog;$(x)/run me.sh"_qs, {u"*.txt;"_qs, u"rm"_qs, u"-rf"_qs, u"~"_qs, u"`id`"_qs,
                                                      u"|"_qs, u"cat"_qs, u">"_qs, u"out"_qs});
        QTest::newRow("tab is a blank")
            << u"xterm\t-e"_qs << QStringList{u"xterm"_qs} << line(u"xterm"_qs, {u"-e"_qs});
        QTest::newRow("double blank")
            << u"xterm  -e"_qs << QStringList{u"xterm"_qs} << line(u"xterm"_qs, {u"-e"_qs});
    }

    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, programs);
        QFETCH(std::optional<CommandLine>, expected);

        const std::optional<CommandLine> got = splitCommandLine(text, programsAre(programs));
        QCOMPARE(got.has_value(), expected.has_value());
        // A failed QCOMPARE leaves the function, so from here on got holds a value whenever
        // expected does.
        if (expected) {
            QCOMPARE(got->program, expected->program);
            QCOMPARE(got->arguments, expected->arguments);
        }
    }

    // No program has a name over NAME_MAX bytes (255) or a path over PATH_MAX - 1 (4095):
    // a system that claimed one would never be asked.
    void splitWithinPathLimits_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("found");
        const QString name255(255, u'x');
        const QString threeByteName = QString(85, u'\u3042'); // 255 bytes in UTF-8
        QString path4095 = u"/"_qs;
        // Each folder name has 200 bytes, under the limit for names, so the path's length alone
        // decides. The loop ends at 1 + 20 * 201 = 4021 characters, and 74 of q fill up the rest.
        while (path4095.size() + 201 <= 4095)
            path4095 += QString(200, u'p') + u'/';
        path4095 += QString(4095 - path4095.size(), u'q');
        QTest::newRow("name of 255 bytes") << u"/opt/"_qs + name255 << true;
        QTest::newRow("name of 256 bytes") << u"/opt/"_qs + name255 + u'x' << false;
        QTest::newRow("bare name of 256 bytes") << name255 + u'x' << false;
        QTest::newRow("name of 255 bytes in three-byte characters") << u"/opt/"_qs + threeByteName << true;
        QTest::newRow("name of 258 bytes in three-byte characters")
            << u"/opt/"_qs + threeByteName + u'\u3042' << false;
        QTest::newRow("path of 4095 bytes") << path4095 << true;
        // The last name grows from 74 to 75 bytes, so it is the path that is too long, not the
        // name.
        QTest::newRow("path of 4096 bytes") << path4095 + u'q' << false;
    }
    void splitWithinPathLimits()
    {
        QFETCH(QString, program);
        QFETCH(bool, found);
        // The program test would say yes to this very name, so a refusal comes from the limits.
        const std::optional<CommandLine> got = splitCommandLine(program + u" arg"_qs, programsAre({program}));
        QCOMPARE(got.has_value(), found);
        if (found)
            QCOMPARE(*got, *line(program, {u"arg"_qs}));
    }

    // A line as long as the path box takes (32,766 characters): the prefixes asked about
    // stay within a path's length however many blanks the line has, and a program at its
    // beginning takes all the rest as arguments.
    void splitLongLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mostLookups");
        QTest::addColumn<int>("mostBytes"); // of one prefix looked up
        // Prefixes of 1, 3, 5 and so on up to 255 bytes are 128; without a slash the whole prefix
        // is one name.
        QTest::newRow("words without a slash") << u"a "_qs.repeated(16383) << 128 << 255;
        // Here the names stay short and the path's limit counts: prefixes of 3, 7, 11 and so on up
        // to 4095 bytes are 1024.
        QTest::newRow("words of a path") << u"a/a "_qs.repeated(8191) << 1024 << 4095;
        // Bytes count, not characters: prefixes of 3, 7, 11 and so on up to 255 bytes are 64.
        QTest::newRow("three-byte words") << u"\u3042 "_qs.repeated(16383) << 64 << 255;
    }
    void splitLongLine()
    {
        QFETCH(QString, text);
        QFETCH(int, mostLookups);
        QFETCH(int, mostBytes);
        int lookups = 0;
        qsizetype longest = 0;
        // Refusing each candidate drives the search through all the prefixes it is willing to try,
        // so the count is the worst case.
        const ProgramTest counting = [&](const QString &candidate) {
            ++lookups;
            longest = std::max(longest, candidate.toUtf8().size());
            return false;
        };
        QVERIFY(!splitCommandLine(text, counting));
        QVERIFY2(lookups <= mostLookups, qPrintable(QString::number(lookups)));
        QVERIFY2(longest <= mostBytes, qPrintable(QString::number(longest)));

        const std::optional<CommandLine> got =
            splitCommandLine(u"prog "_qs + text, programsAre({u"prog"_qs}));
        QVERIFY(got);
        QCOMPARE(got->program, u"prog"_qs);
        QCOMPARE(got->arguments, QProcess::splitCommand(text));
    }

    // The real test on a real file: a browsed path with blanks and shell characters.
    void runnableProgramOnDisk()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + u"/my prog;$(x)"_qs;
        QVERIFY(QDir().mkpath(folder));
        const QString script = folder + u"/run me.sh"_qs;
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        const QString plain = folder + u"/data.txt"_qs;
        // Copied while the script is not yet executable, since QFile::copy() takes the permissions
        // along and data.txt must stay a plain file.
        QVERIFY(QFile::copy(script, plain));

        QVERIFY(!isRunnableProgram(script)); // not executable yet
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        QVERIFY(isRunnableProgram(script));
        // The contents are the same as the script's: the permission, not the first line, makes a
        // program.
        QVERIFY(!isRunnableProgram(plain));
        QVERIFY(!isRunnableProgram(folder)); // a folder is no program
        QVERIFY(isRunnableProgram(u"sh"_qs));
        QVERIFY(!isRunnableProgram(u"no-such-program-here"_qs));

        const auto got = splitCommandLine(script + u" arg"_qs, isRunnableProgram);
        QVERIFY(got);
        QCOMPARE(got->program, script);
        QCOMPARE(got->arguments, QStringList{u"arg"_qs});
    }

    // What the user is told when a line starts nothing: the start's own error, or the
    // system's word on the first prefix that names something the test refuses, or that
    // nothing of that name is there. An empty line is no failure.
    void launchTellsWhy_data()
    {
        QTest::addColumn<QString>("line"); // "DIR" is the test's folder
        QTest::addColumn<QString>("startError");
        QTest::addColumn<QString>("started"); // the program handed to the start, if any
        QTest::addColumn<int>("errorNumber"); // of the reason; 0: the start's error, -1: no failure
        QTest::newRow("started") << u"DIR/run me.sh -x"_qs << QString() << u"DIR/run me.sh"_qs << -1;
        QTest::newRow("exec fails") << u"DIR/run me.sh"_qs << u"execv: Exec format error"_qs
                                    << u"DIR/run me.sh"_qs << 0;
        QTest::newRow("empty line") << u"  "_qs << QString() << QString() << -1;
        QTest::newRow("missing file") << u"/nonexistent/prog -x"_qs << QString() << QString() << ENOENT;
        QTest::newRow("not on PATH") << u"no-such-program-here -x"_qs << QString() << QString() << ENOENT;
        // Unlike an empty line, an empty name in quotes counts as a failure.
        QTest::newRow("empty quoted name") << u"\"\" x"_qs << QString() << QString() << ENOENT;
        QTest::newRow("not executable") << u"DIR/data.txt arg"_qs << QString() << QString() << EACCES;
        // A folder has a reason of its own, not the EACCES of a file that lacks the permission.
        QTest::newRow("a folder") << u"DIR arg"_qs << QString() << QString() << EISDIR;
        // DIR/my and DIR/my prog/data do not exist and are passed over; data one.txt exists and is
        // refused, so its EACCES beats the ENOENT of the others.
        QTest::newRow("not executable after missing prefixes")
            << u"DIR/my prog/data one.txt arg"_qs << QString() << QString() << EACCES;
    }
    void launchTellsWhy()
    {
        QFETCH(QString, line);
        QFETCH(QString, startError);
        QFETCH(QString, started);
        QFETCH(int, errorNumber);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(u"my prog"_qs));
        for (const QString &name : {u"run me.sh"_qs, u"data.txt"_qs, u"my prog/data one.txt"_qs}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The two .txt files stay without the permission, which the EACCES rows count on.
            if (name.endsWith(u".sh"_qs))
                QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
        line.replace(u"DIR"_qs, dir.path());
        started.replace(u"DIR"_qs, dir.path());

        StarterThatSays starter(startError);
        const Launch launch = LaunchCommandLine(starter, line);
        // Exactly one start, or none: a failed start must not lead to a second try.
        QCOMPARE(starter.started, started.isEmpty() ? QStringList() : QStringList{started});
        QCOMPARE(launch.failed, errorNumber >= 0);
        // Where the error number is -1 the row's startError is empty, so a success must leave the
        // reason empty.
        QCOMPARE(launch.reason, errorNumber > 0 ? systemReason(errorNumber) : startError);
    }

    void tools_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("expected"); // empty: nothing starts

        // The tool's classic name comes before its alternatives.
        QTest::newRow("classic tool present")
            << Tool::Notepad << QStringList{u"Notepad.exe"_qs, u"gedit"_qs} << u"Notepad.exe"_qs;
        // The tool's own order decides, not that of the list: gedit is taken although mousepad
        // stands first.
        QTest::newRow("first alternative found")
            << Tool::Notepad << QStringList{u"mousepad"_qs, u"gedit"_qs} << u"gedit"_qs;
        QTest::newRow("file manager") << Tool::Explorer << QStringList{u"dolphin"_qs} << u"dolphin"_qs;
        QTest::newRow("settings") << Tool::ControlPanel << QStringList{u"lxqt-config"_qs}
                                  << u"lxqt-config"_qs;
        QTest::newRow("disk usage") << Tool::DriveSpace << QStringList{u"baobab"_qs} << u"baobab"_qs;
        QTest::newRow("disk check") << Tool::ScanDisk << QStringList{u"gnome-disks"_qs} << u"gnome-disks"_qs;
        QTest::newRow("none found") << Tool::Explorer << QStringList{u"gedit"_qs} << QString();
        QTest::newRow("defragmenter has no counterpart")
            << Tool::Defrag << QStringList{u"gedit"_qs, u"baobab"_qs, u"gnome-disks"_qs} << QString();
    }

    void tools()
    {
        QFETCH(Tool, tool);
        QFETCH(QStringList, programs);
        QFETCH(QString, expected);
        const std::optional<QString> got = toolCommandLine(builtInTool(tool), programsAre(programs));
        // No result and an empty command line compare alike here; both mean that nothing starts.
        QCOMPARE(got.value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
