/*
 * Drives MenuCommands the way the clock does: through named menu items, a double click on the face
 * and a request from outside. It checks which dialog opens, which command line is started and what
 * is reported when a start fails. Services are fakes, and the programs this system has are the
 * strings in m_programs. The clock widget owns the menu, the commands and the dialogs, so
 * everything is built anew in init() and torn down through the clock.
 */
#include "clockmenu.h"
#include "exitdialog.h"
#include "fakes.h"
#include "menucommands.h"
#include "onedialog.h"
#include "registrationdialog.h"
#include "storefixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <memory>

using namespace ravix;

class TestMenuCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StoreFixture> m_saved;
    std::unique_ptr<test::FakeServices> m_fakes;
    std::unique_ptr<QWidget> m_clock;
    ClockMenu *m_menu = nullptr;        // the clock's menu, a child of the clock
    MenuCommands *m_commands = nullptr; // a child of the clock
    QStringList m_programs;             // what this made-up system has

    // A menu item by its name.
    QAction *item(const QString &name) const
    {
        // The search goes through all descendants, so items of submenus are found as well. A name
        // that doesn't exist gives null after the warning, and callers that use the result
        // directly rely on the item being there.
        QAction *found = m_clock->findChild<QAction *>(name);
        if (!found)
            qWarning("no %s", qPrintable(name));
        return found;
    }

    // A failing QVERIFY leaves only this helper: the failure is recorded, but the test that called
    // it goes on.
    void trigger(const QString &name)
    {
        QAction *found = item(name);
        QVERIFY(found);
        found->trigger();
    }

    // The command that opens each dialog kind, and the dialog it opened.
    QWidget *dialogOf(const QString &command) const
    {
        if (command == u"SetIni"_qs)
            return m_commands->settingsDialog();
        if (command == u"AddApp"_qs)
            return m_commands->registrationDialog();
        // Every other command ends up here, "dblclick" included. "asked" would land here too, so a
        // test has to translate it to "SetIni" first.
        return m_commands->exitDialog();
    }

    // Accepts two words that are not menu items, "dblclick" and "asked", so that one table can mix
    // all the ways to open a dialog.
    void run(const QString &command)
    {
        if (command == u"dblclick"_qs)
            m_commands->faceDoubleClicked();
        else if (command == u"asked"_qs)
            m_commands->settingsAsked(); // from the command line
        else
            trigger(command);
    }

private Q_SLOTS:
    void init()
    {
        m_saved = std::make_unique<test::StoreFixture>();
        m_fakes = std::make_unique<test::FakeServices>();
        m_clock = std::make_unique<QWidget>();
        m_menu = new ClockMenu(m_clock.get());
        m_programs.clear();
        // The lookup reads m_programs each time it is called, so a test can still change the list
        // after the commands have been built.
        m_commands =
            new MenuCommands(m_saved->state, m_saved->saver, m_fakes->services(), m_clock.get(), *m_menu,
                             [this](const QString &candidate) { return m_programs.contains(candidate); });
        m_commands->setSettingsDialogMaker(
            // The settings dialog as far as the one-dialog rule sees it: any dialog.
            [](QWidget *owner) { return new QWidget(owner, Qt::Dialog); });
        m_clock->show();
    }

    void cleanup()
    {
        // The clock goes first and takes the menu, the commands and any open dialog with it,
        // because the commands were built on the fixture's state and saver. m_menu and m_commands
        // are stale from here until the next init().
        m_clock.reset();
        m_saved.reset();
    }

    void oneDialogAtATime_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("exit while settings open") << u"SetIni"_qs << u"QuitWindows"_qs;
        QTest::newRow("double click while settings open") << u"SetIni"_qs << u"dblclick"_qs;
        QTest::newRow("registration while exit open") << u"QuitWindows"_qs << u"AddApp"_qs;
        QTest::newRow("second exit dialog by double click") << u"QuitWindows"_qs << u"dblclick"_qs;
        QTest::newRow("settings while registration open") << u"AddApp"_qs << u"SetIni"_qs;
        QTest::newRow("second registration dialog") << u"AddApp"_qs << u"AddApp"_qs;
        QTest::newRow("settings asked while exit open") << u"QuitWindows"_qs << u"asked"_qs;
        QTest::newRow("settings asked while registration open") << u"AddApp"_qs << u"asked"_qs;
        QTest::newRow("settings asked while settings open") << u"SetIni"_qs << u"asked"_qs;
    }

    void oneDialogAtATime()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Translates the way of asking into the kind of dialog it opens: a double click opens the
        // exit dialog, and a request from outside opens the settings.
        const QString secondKind = second == u"dblclick"_qs ? u"QuitWindows"_qs
                                   : second == u"asked"_qs  ? u"SetIni"_qs
                                                            : second;

        run(first);
        // A QPointer, since closing may delete the dialog; it then turns null instead of dangling.
        QPointer<QWidget> open = dialogOf(first);
        QVERIFY(open);
        QVERIFY(open->isVisible());
        QCOMPARE(open->parentWidget(), m_clock.get());
        // Its title bar has the close box alone, asked for before it was shown.
        QCOMPARE(m_fakes->windowSystem.closeBoxOnly, QList<QWidget *>{open.data()});
        QVERIFY(m_commands->dialogs().isOpen());
        // Counts all widgets below the clock. A second dialog would be a child of it too and raise
        // the number, even if it were never shown.
        const int windowsBefore = int(m_clock->findChildren<QWidget *>().size());

        // The clock had the focus in between; asked from outside, the open dialog takes it.
        m_clock->activateWindow();
        // Activation arrives through the event loop, so it has to be waited for. Without moving
        // the focus to the clock first, the check below could not tell whether the second request
        // brought the dialog forward.
        QTRY_COMPARE(QApplication::activeWindow(), m_clock.get());
        run(second);
        // The refused request leaves no trace: no new widget, and the first dialog is still the
        // same object.
        QCOMPARE(m_clock->findChildren<QWidget *>().size(), windowsBefore);
        QCOMPARE(dialogOf(first), open.data());
        if (second == u"asked"_qs)
            QTRY_COMPARE(QApplication::activeWindow(), open.data());
        else
            QCOMPARE(QApplication::activeWindow(), m_clock.get());

        open->close();
        QVERIFY(!m_commands->dialogs().isOpen());
        // The same request now succeeds, which shows that the open dialog was what held it back.
        // With "QuitWindows" and "asked", the first try leaves the exit dialog alone and this one
        // opens the settings.
        run(second);
        QWidget *next = dialogOf(secondKind);
        QVERIFY(next);
        // Holds whether the closed dialog still exists or has been deleted, in which case open is
        // null.
        QVERIFY(next != open);
        QVERIFY(next->isVisible());
        QVERIFY(m_commands->dialogs().isOpen());
    }

    void doubleClickByExitSwitch_data()
    {
        QTest::addColumn<int>("exitCommandEnabled");
        QTest::addColumn<bool>("opens");
        QTest::newRow("off") << 0 << false;
        QTest::newRow("on") << 1 << true;
        QTest::newRow("any other value counts as on") << 2 << true;
    }

    void doubleClickByExitSwitch()
    {
        QFETCH(int, exitCommandEnabled);
        QFETCH(bool, opens);
        // Changed after the commands were built, with no notice to them: the switch is read at the
        // time of the double click.
        m_saved->state.settings.exitCommandEnabled = exitCommandEnabled;
        m_commands->faceDoubleClicked();
        QCOMPARE(m_commands->exitDialog() != nullptr, opens);
        QCOMPARE(m_commands->dialogs().isOpen(), opens);
    }

    void registeredProgram_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("started"); // program and arguments; empty: nothing

        const QString odd = u"/home/u/my prog;$(x)/run me.sh"_qs;
        // The whole line is the name of a program, blanks included, so it must not be cut at the
        // first blank.
        QTest::newRow("path with blanks and shell characters")
            << 3 << odd << QStringList{odd} << QStringList{odd};
        // The program ends where the lookup finds one, not at the first blank: the path keeps its
        // own blanks, and the rest is split into --new and *.txt. The star reaches the program
        // unexpanded.
        QTest::newRow("arguments after the program") << 10 << odd + u" --new *.txt"_qs << QStringList{odd}
                                                     << QStringList{odd, u"--new"_qs, u"*.txt"_qs};
        QTest::newRow("program on PATH") << 1 << u"xterm -e top"_qs << QStringList{u"xterm"_qs}
                                         << QStringList{u"xterm"_qs, u"-e"_qs, u"top"_qs};
        QTest::newRow("missing program") << 4 << u"/nowhere/prog"_qs << QStringList{} << QStringList{};
        // The lookup would say yes to an empty name here, so it is the empty path itself that
        // prevents the start.
        QTest::newRow("empty path starts nothing") << 5 << u""_qs << QStringList{u""_qs} << QStringList{};
    }

    void registeredProgram()
    {
        QFETCH(int, slot);
        QFETCH(QString, path);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, started);
        // Fills every slot with a program that could be started, so that picking a wrong slot
        // shows up as /other/slot in the started list.
        for (AppEntry &entry : m_saved->state.apps)
            entry = AppEntry{u"/other/slot"_qs, u"x"_qs};
        // Slots count from 1 in the menu and from 0 in the array: slot 3 is apps[2] and the item
        // AP03.
        m_saved->state.apps[size_t(slot - 1)] = AppEntry{path, u"T"_qs};
        m_programs = programs << u"/other/slot"_qs;

        QSignalSpy notStarted(m_commands, &MenuCommands::programNotStarted);
        // Pads the number to two digits, so 3 gives AP03 and 10 gives AP10.
        trigger(QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0')));
        const QList<QStringList> expected =
            started.isEmpty() ? QList<QStringList>{} : QList<QStringList>{started};
        QCOMPARE(m_fakes->processes.started, expected);
        // A line that names a program that is not there is told; an empty one is not.
        const bool told = started.isEmpty() && !path.isEmpty();
        QCOMPARE(notStarted.size(), told ? 1 : 0);
        // The report carries the full stored line and the system's text for a file that does not
        // exist.
        if (told)
            QCOMPARE(notStarted.first(), (QVariantList{path, systemReason(ENOENT)}));
    }

    // A program that is found but fails to start is told with the start's own word.
    void failedStartIsTold()
    {
        m_saved->state.apps[0] = AppEntry{u"/opt/broken.sh"_qs, u"T"_qs};
        // The lookup finds the program, so the failure can only come from the start itself.
        m_programs = {u"/opt/broken.sh"_qs};
        m_fakes->processes.error = u"execv: Exec format error"_qs;
        QSignalSpy notStarted(m_commands, &MenuCommands::programNotStarted);
        trigger(u"AP01"_qs);
        QCOMPARE(notStarted.size(), 1);
        QCOMPARE(notStarted.first(), (QVariantList{u"/opt/broken.sh"_qs, u"execv: Exec format error"_qs}));
    }

    // What the registration dialog registers is in the menu at once: a new program shown
    // with its title, a deleted one gone.
    void registrationUpdatesTheMenu()
    {
        m_saved->state.apps[0] = AppEntry{u"/bin/ed"_qs, u"Ed"_qs};
        // The state was changed directly, so the menu has to be told. Further down, the dialog's
        // button must bring this about by itself.
        m_menu->applyPrograms(m_saved->state.apps);
        QVERIFY(item(u"AP01"_qs)->isVisible());

        trigger(u"AddApp"_qs);
        QWidget *dialog = m_commands->registrationDialog();
        QVERIFY(dialog);
        // Deletes the first row and fills the third, then Button1 registers the list. The numbers
        // in the dialog's names match those of the menu items: DEL1 goes with AP01, APp3 and APt3
        // with AP03.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"DEL1"_qs), Qt::LeftButton);
        dialog->findChild<QLineEdit *>(u"APp3"_qs)->setText(u"/usr/bin/xterm"_qs);
        dialog->findChild<QLineEdit *>(u"APt3"_qs)->setText(u"端末"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Button1"_qs), Qt::LeftButton);

        QVERIFY(!item(u"AP01"_qs)->isVisible());
        QVERIFY(item(u"AP03"_qs)->isVisible());
        QCOMPARE(item(u"AP03"_qs)->text(), u"端末"_qs);
    }

    // A program that another clock registered meanwhile joins the menu once the list is
    // stored: the list merged with the store is the one shown.
    void registrationShowsWhatAnotherClockRegistered()
    {
        QVERIFY(m_saved->store.SaveAppList(m_saved->state.apps));
        AppList theirs;
        theirs[4] = AppEntry{u"/usr/bin/other"_qs, u"他の時計"_qs};
        // A second store object on the same file plays the other clock. Its entry has index 4, so
        // it belongs to the item AP05.
        QVERIFY(SettingsStore(m_saved->store.fileName()).SaveAppList(theirs));

        trigger(u"AddApp"_qs);
        QWidget *dialog = m_commands->registrationDialog();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(u"APp3"_qs)->setText(u"/usr/bin/xterm"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Button1"_qs), Qt::LeftButton);
        QVERIFY(item(u"AP03"_qs)->isVisible());
        // This clock's own entry is visible at once, while the other's appears only after the list
        // has been stored and merged, hence the wait.
        QTRY_VERIFY(item(u"AP05"_qs)->isVisible());
        QCOMPARE(item(u"AP05"_qs)->text(), u"他の時計"_qs);
    }

    void builtInTool_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("started");
        // Both programs are present, and the classic one is preferred to the desktop's editor.
        QTest::newRow("classic tool")
            << u"N4"_qs << QStringList{u"Notepad.exe"_qs, u"gedit"_qs} << QStringList{u"Notepad.exe"_qs};
        QTest::newRow("desktop editor")
            << u"N4"_qs << QStringList{u"mousepad"_qs} << QStringList{u"mousepad"_qs};
        QTest::newRow("file manager") << u"N5"_qs << QStringList{u"thunar"_qs} << QStringList{u"thunar"_qs};
        // An editor does not stand in for a file manager, so nothing is started.
        QTest::newRow("no file manager") << u"N5"_qs << QStringList{u"gedit"_qs} << QStringList{};
        // Nothing is started for this item even though two disk tools are installed.
        QTest::newRow("defragmenter")
            << u"N9"_qs << QStringList{u"baobab"_qs, u"gnome-disks"_qs} << QStringList{};
    }

    void builtInTool()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, started);
        m_programs = programs;
        trigger(item);
        const QList<QStringList> expected =
            started.isEmpty() ? QList<QStringList>{} : QList<QStringList>{started};
        QCOMPARE(m_fakes->processes.started, expected);
        // A built-in tool does not count as a dialog, so it doesn't block the dialogs, whether or
        // not a program was found.
        QVERIFY(!m_commands->dialogs().isOpen());
    }
};

QTEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
