/*
 * Checks how the autostart entry is read, written and removed, working on real files under a
 * temporary config folder. Before every test, init() points XDG_CONFIG_HOME at a fresh folder. The
 * tests then put a file, a folder or a dangling link at autostartEntryPath(), call setAutostart()
 * or autostartEnabled(), and look at the disk afterwards. The last test covers the text of the
 * entry itself and passes it to desktop-file-validate.
 */
#include "autostart.h"
#include "files.h"
#include "keyfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ravix;
using namespace ravix::test;

namespace {

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees an
    // entry left by another.
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which deletes its folder
        // from disk.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The config subfolder is only named here, not created: the tests of missing folders rely
        // on that.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/config")));
    }

    void entryPath()
    {
        QCOMPARE(autostartEntryPath(),
                 m_dir->path() + QStringLiteral("/config/autostart/io.github.morvane.ravix.desktop"));
    }

    // What the desktop makes of an entry that is there.
    void enabledReadsTheEntry_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        // The text ends in a newline, so a key appended by a row starts its own line and falls in
        // the [Desktop Entry] group unless the row opens another.
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=ravix\nExec=ravix\n";
        QTest::newRow("plain entry") << head << true;
        QTest::newRow("Hidden=true") << head + "Hidden=true\n" << false;
        QTest::newRow("blanks around =") << head + "Hidden = true\n" << false;
        QTest::newRow("Hidden=false") << head + "Hidden=false\n" << true;
        QTest::newRow("Hidden=True is not the boolean") << head + "Hidden=True\n" << true;
        QTest::newRow("Hidden in another group") << head + "[Desktop Action x]\nHidden=true\n" << true;
        QTest::newRow("commented out") << head + "#Hidden=true\n" << true;
        QTest::newRow("empty file") << QByteArray() << true;
    }
    void enabledReadsTheEntry()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        // With no file there, autostart counts as off; this also proves that the row starts clean.
        QVERIFY(!autostartEnabled());
        writeFile(autostartEntryPath(), entry);
        QCOMPARE(autostartEnabled(), enabled);
    }

    // Existence alone must not count as on: here the entry's own path exists, but as a folder.
    void aFolderInPlaceOfTheEntryIsNoEntry()
    {
        QVERIFY(QDir().mkpath(autostartEntryPath()));
        QVERIFY(!autostartEnabled());
    }

    void switchOnWritesTheEntryAndItsFolder()
    {
        // Makes sure the folder is really missing, so that the next call has to create it.
        QVERIFY(!QFileInfo::exists(QFileInfo(autostartEntryPath()).absolutePath()));
        QString error;
        QVERIFY(setAutostart(true, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(autostartEnabled());
        QCOMPARE(readFile(autostartEntryPath()), autostartEntryText(QCoreApplication::applicationFilePath()));
        // Nothing but the entry is left in the folder.
        QCOMPARE(QDir(QFileInfo(autostartEntryPath()).absolutePath())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("io.github.morvane.ravix.desktop")});
    }

    void switchOnReplacesAHiddenEntry()
    {
        // A hidden entry reads as off, so switching on rewrites it whole: the old Name and Exec go
        // along with the Hidden line.
        writeFile(autostartEntryPath(),
                  "[Desktop Entry]\nType=Application\nName=old\nExec=old\nHidden=true\n");
        QVERIFY(setAutostart(true));
        QVERIFY(autostartEnabled());
        QCOMPARE(readFile(autostartEntryPath()), autostartEntryText(QCoreApplication::applicationFilePath()));
    }

    // An entry that already reads as on stays byte for byte the same, which keeps a user's own
    // keys such as the delay.
    void switchOnKeepsAnEntryThatIsOn()
    {
        const QByteArray edited =
            "[Desktop Entry]\nType=Application\nName=ravix\nExec=ravix\nX-GNOME-Autostart-Delay=10\n";
        writeFile(autostartEntryPath(), edited);
        QVERIFY(setAutostart(true));
        QCOMPARE(readFile(autostartEntryPath()), edited);
    }

    // Switching off deletes the file. The hidden row already reads as off, yet its file must go
    // too, so autostartEnabled() being false is no reason to stop early.
    void switchOffRemovesTheEntry_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("on") << QByteArray("[Desktop Entry]\nType=Application\nName=ravix\nExec=ravix\n");
        QTest::newRow("hidden") << QByteArray(
            "[Desktop Entry]\nType=Application\nName=ravix\nExec=ravix\nHidden=true\n");
    }
    void switchOffRemovesTheEntry()
    {
        QFETCH(QByteArray, entry);
        writeFile(autostartEntryPath(), entry);
        QVERIFY(setAutostart(false));
        QVERIFY(!QFileInfo::exists(autostartEntryPath()));
        QVERIFY(!autostartEnabled());
        QVERIFY(setAutostart(false)); // and again: nothing to do
    }

    void switchOffRemovesADanglingLink()
    {
        QVERIFY(QDir().mkpath(QFileInfo(autostartEntryPath()).absolutePath()));
        QVERIFY(QFile::link(m_dir->path() + QStringLiteral("/gone.desktop"), autostartEntryPath()));
        QVERIFY(setAutostart(false));
        // Asks for the link itself, since QFileInfo::exists() follows links and would be false for
        // a dangling one even before the removal.
        QVERIFY(!QFileInfo(autostartEntryPath()).isSymLink());
    }

    // A folder where the entry belongs can be neither replaced nor removed (even by root).
    void failuresLeaveThingsAsTheyWere()
    {
        // The inner folder keeps the entry's path from being an empty folder, which a plain rmdir
        // could remove.
        QVERIFY(QDir().mkpath(autostartEntryPath() + QStringLiteral("/inside")));
        QString error;
        QVERIFY(!setAutostart(true, &error));
        QVERIFY2(error.startsWith(autostartEntryPath() + QStringLiteral(": ")), qPrintable(error));
        // Cleared so that the second check cannot pass on the first call's message.
        error.clear();
        QVERIFY(!setAutostart(false, &error));
        QVERIFY2(error.startsWith(autostartEntryPath() + QStringLiteral(": ")), qPrintable(error));
        QVERIFY(QFileInfo(autostartEntryPath() + QStringLiteral("/inside")).isDir());
        // No temporary is left beside it.
        QCOMPARE(QDir(QFileInfo(autostartEntryPath()).absolutePath())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                     .size(),
                 1);
    }

    void configFolderThatIsAFile()
    {
        // With a plain file in place of the config folder, the autostart folder cannot be created
        // below it.
        writeFile(m_dir->path() + QStringLiteral("/config"), "not a folder");
        QString error;
        QVERIFY(!setAutostart(true, &error));
        QVERIFY(!error.isEmpty());
    }

    // The program's path as the Exec line has it, and as desktops read it back.
    void execLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << u"/usr/bin/ravix"_qs << u"/usr/bin/ravix"_qs;
        QTest::newRow("blank") << u"/home/me/my apps/ravix"_qs << u"\"/home/me/my apps/ravix\""_qs;
        QTest::newRow("percent") << u"/opt/100%/ravix"_qs << u"/opt/100%%/ravix"_qs;
        QTest::newRow("percent, quoted") << u"/opt/a b%/ravix"_qs << u"\"/opt/a b%%/ravix\""_qs;
        QTest::newRow("dollar and parentheses")
            << u"/tmp/$(touch x)/ravix"_qs << u"\"/tmp/\\\\$(touch x)/ravix\""_qs;
        QTest::newRow("double quote")
            << u"/tmp/say \"hi\"/ravix"_qs << u"\"/tmp/say \\\\\"hi\\\\\"/ravix\""_qs;
        QTest::newRow("backslash") << u"/tmp/a\\b/ravix"_qs << u"\"/tmp/a\\\\\\\\b/ravix\""_qs;
        QTest::newRow("back quote") << u"/tmp/`id`/ravix"_qs << u"\"/tmp/\\\\`id\\\\`/ravix\""_qs;
        QTest::newRow("single quote and semicolon")
            << u"/tmp/it's;here/ravix"_qs << u"\"/tmp/it's;here/ravix\""_qs;
        QTest::newRow("Japanese") << u"/home/me/時計/ravix"_qs << u"/home/me/時計/ravix"_qs;
    }
    void execLine()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        const QString text = QString::fromUtf8(autostartEntryText(program));
        QStringList execLines;
        for (const QString &line : text.split(u'\n'))
            if (line.startsWith(QStringLiteral("Exec=")))
                execLines << line;
        // Comparing the whole list also fails on a missing or a second Exec line.
        QCOMPARE(execLines, QStringList{QStringLiteral("Exec=") + exec});
        // The desktop's own checker takes the entry.
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is not installed (package desktop-file-utils)");
        writeFile(autostartEntryPath(), text.toUtf8());
        QProcess check;
        check.start(validator, {autostartEntryPath()});
        QVERIFY(check.waitForFinished());
        // Output counts as failure even with exit code 0, so mere warnings fail the row as well.
        QVERIFY2(check.exitCode() == 0 && check.readAllStandardOutput().isEmpty(), qPrintable(text));
    }
};

// Creates a QCoreApplication without a GUI; applicationFilePath() needs one.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
