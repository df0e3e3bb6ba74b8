#include "launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ravix;

Q_DECLARE_METATYPE(std::optional<ravix::CommandLine>)
Q_DECLARE_METATYPE(ravix::Tool)

namespace {

// The programs of a made-up system: these paths and names start, nothing else does.
ProgramTest programsAre(const QStringList &programs)
{
    return [programs](const QString &candidate) { return programs.contains(candidate); };
}

std::optional<CommandLine> line(const QString &program, const QStringList &arguments = {})
{
    return CommandLine{program, arguments};
}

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
        QTest::newRow("unquoted path with blanks, whole line")
            << u"/opt/my prog/run me"_qs << myProg << line(u"/opt/my prog/run me"_qs);
        QTest::newRow("unquoted path with blanks, then arguments")
            << u"/opt/my prog/run me -x file"_qs << myProg
            << line(u"/opt/my prog/run me"_qs, {u"-x"_qs, u"file"_qs});
        QTest::newRow("shortest prefix wins")
            << u"/opt/my prog/run me"_qs << QStringList{u"/opt/my"_qs, u"/opt/my prog/run me"_qs}
            << line(u"/opt/my"_qs, {u"prog/run"_qs, u"me"_qs});
        QTest::newRow("prefix found at the middle blank")
            << u"/a b/c d e"_qs << QStringList{u"/a b/c"_qs} << line(u"/a b/c"_qs, {u"d"_qs, u"e"_qs});
        QTest::newRow("no prefix names a program")
            << u"/opt/other thing"_qs << myProg << std::optional<CommandLine>();
        QTest::newRow("leading blanks skipped")
            << u"  xterm -e top"_qs << QStringList{u"xterm"_qs} << line(u"xterm"_qs, {u"-e"_qs, u"top"_qs});
        QTest::newRow("quoted program taken as written")
            << u"\"/opt/not checked\" a \"b c\""_qs << QStringList{}
            << line(u"/opt/not checked"_qs, {u"a"_qs, u"b c"_qs});
        QTest::newRow("quoted program without closing quote")
            << u"\"/opt/x y"_qs << QStringList{} << line(u"/opt/x y"_qs);
        QTest::newRow("empty quoted program")
            << u"\"\" a"_qs << QStringList{u"a"_qs} << std::optional<CommandLine>();
        QTest::newRow("quotes inside arguments")
            << u"xterm -T \"my title\" \"\"\"x\"\"\""_qs << QStringList{u"xterm"_qs}
            << line(u"xterm"_qs, {u"-T"_qs, u"my title"_qs, u"\"x\""_qs});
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
        if (expected) {
            QCOMPARE(got->program, expected->program);
            QCOMPARE(got->arguments, expected->arguments);
        }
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
        QVERIFY(QFile::copy(script, plain));

        QVERIFY(!isRunnableProgram(script)); // not executable yet
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        QVERIFY(isRunnableProgram(script));
        QVERIFY(!isRunnableProgram(plain));
        QVERIFY(!isRunnableProgram(folder)); // a folder is no program
        QVERIFY(isRunnableProgram(u"sh"_qs));
        QVERIFY(!isRunnableProgram(u"no-such-program-here"_qs));

        const auto got = splitCommandLine(script + u" arg"_qs, isRunnableProgram);
        QVERIFY(got);
        QCOMPARE(got->program, script);
        QCOMPARE(got->arguments, QStringList{u"arg"_qs});
    }

    void tools_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("expected"); // empty: nothing starts

        QTest::newRow("classic tool present")
            << Tool::Notepad << QStringList{u"Notepad.exe"_qs, u"gedit"_qs} << u"Notepad.exe"_qs;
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
        QCOMPARE(got.value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
