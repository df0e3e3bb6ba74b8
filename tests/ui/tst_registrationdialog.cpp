/*
 * Works the registration dialog as a user would and follows the program list to the places it
 * reaches: the list in memory, the signal that refreshes the menu, the settings file and the edits
 * of a reopened dialog. init() builds a store in a temporary folder, a clock window as the parent
 * and a guard that open() goes through. The data rows describe user actions as Step functions,
 * which run only once the dialog is open. OK changes the list at once, but the dialog closes only
 * after the file is written, so tests wait for that and expect it to stay open when saving fails.
 */
#include "captions.h"
#include "dialogdriver.h"
#include "files.h"
#include "onedialog.h"
#include "qttexts.h"
#include "registrationdialog.h"
#include "settingsstore.h"
#include "storefixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace ravix;
using ravix::test::DialogDriver;
using ravix::test::FullDisk;
using ravix::test::readFile;
using ravix::test::Step;
using ravix::test::Steps;
namespace step = ravix::test::step;

namespace ravix {
// QCOMPARE finds this overload through the namespace of AppEntry, so it has to stay in ravix. A
// failed comparison then prints "(path, title)". Qt Test frees the returned buffer, which is why
// it comes from QTest::toString().
char *toString(const AppEntry &entry)
{
    return QTest::toString(u'(' + entry.path + u", "_qs + entry.title + u')');
}
} // namespace ravix

class TestRegistrationDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StoreFixture> m_saved;
    std::unique_ptr<QWidget> m_clock; // stands in for the clock window that owns the dialogs
    // Every dialog is opened through this guard. isOpen() turns false when a dialog closes, which
    // can be before the dialog object is deleted.
    std::unique_ptr<OneDialogGuard> m_dialogs;
    QList<AppList> m_applied; // the list each time the menu was brought up to date

    RegistrationDialog *open()
    {
        // The clock window is the parent and so owns the dialog: destroying the clock deletes it
        // too.
        RegistrationDialog *dialog = m_dialogs->open(
            [this] { return new RegistrationDialog(m_saved->state, m_saved->saver, m_clock.get()); });
        if (!dialog)
            return nullptr;
        // Connected before the dialog is used, so no change is missed. The list is copied as it
        // stands when the signal arrives, which shows whether it was already updated by then.
        connect(dialog, &RegistrationDialog::appListChanged, this,
                [this] { m_applied << m_saved->state.apps; });
        DialogDriver::activate(dialog);
        return dialog;
    }

    // The controls of row n = 1..10, by their names, and the dialog's own buttons.
    static QString browseOf(int n) { return QStringLiteral("Button%1").arg(n + 1); }
    static QString pathOf(int n) { return QStringLiteral("APp%1").arg(n); }
    static QString titleOf(int n) { return QStringLiteral("APt%1").arg(n); }
    static QString deleteOf(int n) { return QStringLiteral("DEL%1").arg(n); }
    // Button1 is OK, so the browse buttons start at Button2: row 3 has Button4 and row 10 has
    // Button11.
    static constexpr char kOk[] = "Button1";
    static constexpr char kCancel[] = "Button22";

    static QStringList shown(const DialogDriver &d, int n) { return {d.text(pathOf(n)), d.text(titleOf(n))}; }

    // The user clicks the clock window and then the dialog again: an activation.
    Step clockAndBack() const
    {
        // m_clock is read when the step runs, not when it is made: the data rows are built before
        // init() creates the clock window for the test.
        return [this](const DialogDriver &d) {
            DialogDriver::activate(m_clock.get());
            d.activate();
        };
    }
    // Another program is active for a while: no window of the clock is.
    static Step awayAndBack()
    {
        // Sends only the signal, without moving the real focus. A null window means that no window
        // of this application has the focus, which is how the dialog can tell this case from a
        // change to the clock window.
        return [](const DialogDriver &d) {
            Q_EMIT qApp->focusWindowChanged(nullptr);
            Q_EMIT qApp->focusWindowChanged(d.window()->windowHandle());
        };
    }

    AppList loadStored() const
    {
        // A new SettingsStore on the same file, so that the result comes from the disk and not
        // from anything the fixture's store remembers. The settings and position are loaded only
        // because the call fills all three.
        ClockSettings settings;
        WindowPos pos;
        AppList apps;
        SettingsStore(m_saved->store.fileName()).LoadSettings(settings, pos, apps);
        return apps;
    }

private Q_SLOTS:
    // Qt's own words in the boxes, as the program has them.
    void initTestCase() { installQtTexts(*qApp, QLocale::c()); }

    void init()
    {
        m_saved = std::make_unique<test::StoreFixture>();
        QVERIFY(m_saved->dir.isValid());
        m_clock = std::make_unique<QWidget>();
        m_clock->setObjectName(u"TForm1"_qs);
        m_clock->resize(106, 49);
        m_dialogs = std::make_unique<OneDialogGuard>();
        // The clock has to be on screen before a test starts, because clockAndBack() activates it.
        m_clock->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_clock.get()));
        // One test object serves all tests and rows, so lists noted by an earlier one would spoil
        // the counts.
        m_applied.clear();
    }

    void cleanup()
    {
        // The order matters: the dialogs refer to the state and saver inside m_saved, so they have
        // to go before it does.
        m_clock.reset(); // takes the dialogs with it
        m_dialogs.reset();
        m_saved.reset();
    }

    // One row edited as a user would, then OK: what is registered, stored and shown again.
    void editRow_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("before"); // path, title as registered
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("after");  // path, title registered and stored
        QTest::addColumn<QStringList>("reopen"); // path edit, title edit when opened again

        // NONE in both fields marks a free slot in the list and in the file. The edits show it as
        // empty text, which is why the after and reopen columns differ.
        const QStringList empty = {u"NONE"_qs, u"NONE"_qs};
        const QStringList ed = {u"/bin/ed"_qs, u"Ed"_qs};
        QTest::newRow("path without title is stored with NONE")
            << 1 << empty << Steps{step::typeMore(pathOf(1), u"/usr/bin/xterm"_qs)}
            << QStringList{u"/usr/bin/xterm"_qs, u"NONE"_qs} << QStringList{u"/usr/bin/xterm"_qs, u""_qs};
        QTest::newRow("title without path")
            << 2 << empty << Steps{step::typeMore(titleOf(2), u"Editor"_qs)}
            << QStringList{u"NONE"_qs, u"Editor"_qs} << QStringList{u""_qs, u"Editor"_qs};
        QTest::newRow("emptying the path empties the title")
            << 3 << ed << Steps{step::erase(pathOf(3))} << empty << QStringList{u""_qs, u""_qs};
        // Erasing the path has already emptied the title, and typing a new path must neither bring
        // "Ed" back nor derive a title from the file name.
        QTest::newRow("no title is made up from a new path")
            << 3 << ed << Steps{step::erase(pathOf(3)), step::typeMore(pathOf(3), u"/bin/vi"_qs)}
            << QStringList{u"/bin/vi"_qs, u"NONE"_qs} << QStringList{u"/bin/vi"_qs, u""_qs};
        // typeMore() adds to what the edit holds. The title ends as "T" and not "EdT", which shows
        // that it was emptied along with the path.
        QTest::newRow("typing NONE as path empties the slot")
            << 4 << ed
            << Steps{step::erase(pathOf(4)), step::typeMore(pathOf(4), u"NONE"_qs),
                     step::typeMore(titleOf(4), u"T"_qs)}
            << QStringList{u"NONE"_qs, u"T"_qs} << QStringList{u""_qs, u"T"_qs};
        // Only the capital spelling marks a free slot; the comparison minds the case.
        QTest::newRow("lower-case none is a path")
            << 9 << empty << Steps{step::typeMore(pathOf(9), u"none"_qs)}
            << QStringList{u"none"_qs, u"NONE"_qs} << QStringList{u"none"_qs, u""_qs};
        QTest::newRow("emptying the title")
            << 5 << ed << Steps{step::erase(titleOf(5))} << QStringList{u"/bin/ed"_qs, u"NONE"_qs}
            << QStringList{u"/bin/ed"_qs, u""_qs};
        QTest::newRow("delete") << 10 << ed << Steps{step::click(deleteOf(10))} << empty
                                << QStringList{u""_qs, u""_qs};
        QTest::newRow("delete, then a new program")
            << 6 << ed
            << Steps{step::click(deleteOf(6)), step::typeMore(pathOf(6), u"/bin/x"_qs),
                     step::typeMore(titleOf(6), u"X"_qs)}
            << QStringList{u"/bin/x"_qs, u"X"_qs} << QStringList{u"/bin/x"_qs, u"X"_qs};
        // An empty path in the list is not the same as NONE, and OK leaves it alone as long as the
        // edit was not touched.
        QTest::newRow("stored empty path stays empty text")
            << 7 << QStringList{u""_qs, u"T"_qs} << Steps{} << QStringList{u""_qs, u"T"_qs}
            << QStringList{u""_qs, u"T"_qs};
        // Same slot, but here the path edit was changed to "/x" and then set back to empty by the
        // reload. That is enough for OK to write NONE.
        QTest::newRow("stored empty path over a typed one becomes NONE")
            << 7 << QStringList{u""_qs, u"T"_qs} << Steps{step::typeMore(pathOf(7), u"/x"_qs), clockAndBack()}
            << QStringList{u"NONE"_qs, u"T"_qs} << QStringList{u""_qs, u"T"_qs};
        QTest::newRow("the clock window and back drops the edits")
            << 8 << ed
            << Steps{step::typeMore(titleOf(8), u"X"_qs), step::click(deleteOf(8)),
                     step::typeMore(titleOf(8), u"Y"_qs), clockAndBack()}
            << ed << QStringList{u"/bin/ed"_qs, u"Ed"_qs};
        // The reload happens on coming back, not on OK: the deleted row shows "Ed" again, and
        // typing X makes it "EdX".
        QTest::newRow("edits after coming back are kept")
            << 8 << ed << Steps{step::click(deleteOf(8)), clockAndBack(), step::typeMore(titleOf(8), u"X"_qs)}
            << QStringList{u"/bin/ed"_qs, u"EdX"_qs} << QStringList{u"/bin/ed"_qs, u"EdX"_qs};
        // The counterpart of the two rows above: losing the focus to another program must not
        // reload the list.
        QTest::newRow("another program and back keeps the edits")
            << 8 << ed << Steps{step::typeMore(titleOf(8), u"X"_qs), awayAndBack()}
            << QStringList{u"/bin/ed"_qs, u"EdX"_qs} << QStringList{u"/bin/ed"_qs, u"EdX"_qs};
    }

    void editRow()
    {
        QFETCH(int, n);
        QFETCH(QStringList, before);
        QFETCH(Steps, steps);
        QFETCH(QStringList, after);
        QFETCH(QStringList, reopen);

        const AppEntry other{u"/usr/bin/other"_qs, u"Other"_qs};
        // A second, filled slot beside the edited one shows whether an edit spills into other
        // rows. It is slot 1, or slot 2 when row 1 is the one under test.
        const int otherSlot = n == 1 ? 2 : 1;
        m_saved->state.apps[size_t(otherSlot - 1)] = other;
        // Rows count from 1 and the list from 0. The entry has to be in place before open(), since
        // the dialog fills its edits from the list.
        m_saved->state.apps[size_t(n - 1)] = AppEntry{before.at(0), before.at(1)};

        // A QPointer turns null when the dialog is deleted, so the wait below can notice that; a
        // plain pointer would dangle.
        QPointer<RegistrationDialog> dialog = open();
        const DialogDriver d(dialog);
        perform(d, steps);
        d.click(kOk);

        const AppEntry expected{after.at(0), after.at(1)};
        // Checked without waiting: the list in memory changes within the click, before the file is
        // written.
        QCOMPARE(m_saved->state.apps[size_t(n - 1)], expected);
        QCOMPARE(m_saved->state.apps[size_t(otherSlot - 1)], other);
        // The menu is refreshed exactly once per OK, and by then the list is already complete.
        QCOMPARE(m_applied.size(), 1);
        QCOMPARE(m_applied.first(), m_saved->state.apps);
        // The dialog closes once the list is stored.
        QTRY_VERIFY(!dialog);
        QVERIFY(!m_dialogs->isOpen());
        QCOMPARE(loadStored(), m_saved->state.apps);

        // The guard let go of the first dialog, so a second one can open, and its edits come from
        // the list just registered.
        const DialogDriver again(open());
        QVERIFY(again);
        QCOMPARE(shown(again, n), reopen);
        QCOMPARE(shown(again, otherSlot), (QStringList{other.path, other.title}));
    }

    // Every caption shows whole with the fonts here: the headings, the row buttons, OK and
    // Cancel; and a line of text fits in the height of the edits.
    void captionsFit()
    {
        RegistrationDialog *dialog = open();
        // Sizes and fonts are settled only when the window is on screen, so measuring has to wait
        // for that.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(test::clippedCaptions(dialog), QStringList{});
        for (const QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
            // The frame takes room above and below the text: an edit 20 pixels high with a frame
            // of 2 leaves 16 for the line.
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            QVERIFY2(edit->fontMetrics().height() <= edit->height() - 2 * frame,
                     qPrintable(edit->objectName()));
        }
    }

    void okWithoutChangesRewritesAllValues()
    {
        QPointer<RegistrationDialog> dialog = open();
        const DialogDriver d(dialog);
        d.click(kOk);
        QTRY_VERIFY(!dialog);
        const QByteArray stored = readFile(m_saved->store.filePath());
        const QStringList names = SettingsStore::appListValueNames();
        // Ten rows with a path and a title each.
        QCOMPARE(names.size(), 20);
        // The raw file is searched, so the check also covers the written form, a line such as
        // "APPATH1"="NONE". A value left out because it did not change would fail here.
        for (const QString &name : names)
            QVERIFY2(stored.contains("\"" + name.toLatin1() + "\"=\"NONE\""), qPrintable(name));
    }

    void closingWithoutOk_data()
    {
        QTest::addColumn<Step>("how");
        QTest::newRow("Cancel") << step::click(kCancel);
        QTest::newRow("close box") << step::closeBox();
        // The key goes to an edit, not to the dialog, and must still close the dialog.
        QTest::newRow("Escape in a path") << step::press(pathOf(2), Qt::Key_Escape);
    }

    void closingWithoutOk()
    {
        QFETCH(Step, how);
        m_saved->state.apps[0] = AppEntry{u"/bin/ed"_qs, u"Ed"_qs};
        // Saved first, so that there is a file to compare with; edits written by mistake would
        // change its bytes.
        QVERIFY(m_saved->store.SaveAppList(m_saved->state.apps));
        const QByteArray storedBefore = readFile(m_saved->store.filePath());
        const AppList appsBefore = m_saved->state.apps;

        QPointer<RegistrationDialog> dialog = open();
        const DialogDriver d(dialog);
        // Two kinds of edit are pending when the dialog closes, one row emptied and one filled,
        // and neither may reach the list.
        d.click(deleteOf(1));
        d.typeMore(pathOf(2), u"/bin/new"_qs);
        how(d);

        // The guard is free at once, while the dialog object may take until the event loop runs to
        // disappear.
        QVERIFY(!m_dialogs->isOpen());
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_saved->state.apps, appsBefore);
        QVERIFY(m_applied.isEmpty());
        QCOMPARE(readFile(m_saved->store.filePath()), storedBefore);
    }

    void browse_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::newRow("file picked") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    // The file dialog is driven as the user would; the title typed before stays.
    void browse()
    {
        QFETCH(bool, pick);
        // A space, a semicolon and "$(x)" in the name show that the path is kept as plain text,
        // with no quoting, splitting or expansion.
        const QString program = m_saved->dir.path() + u"/my prog;$(x) run.sh"_qs;
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        RegistrationDialog *dialog = open();
        const DialogDriver d(dialog);
        d.typeMore(titleOf(3), u"Mine"_qs);

        // The file dialog waits for its answer inside the click.
        QString filterShown;
        // Has to be armed before the click, which returns only after the file dialog is closed.
        // The timer fires in that dialog's own event loop, and the locals captured by reference
        // are still alive then.
        QTimer::singleShot(0, dialog, [&] {
            auto *files = d.find<QFileDialog>("OpenDialog1");
            QTRY_VERIFY(files->isVisible());
            filterShown = files->selectedNameFilter();
            if (pick) {
                files->setDirectory(m_saved->dir.path());
                files->selectFile(program);
                // accept() is protected in QFileDialog but public in QDialog. It is virtual, so
                // the call through the base still runs the file dialog's version.
                static_cast<QDialog *>(files)->accept(); // the dialog's own Open
            } else {
                files->reject();
            }
        });
        d.click(browseOf(3));
        QCOMPARE(filterShown, u"ｱﾌﾟﾘｹｰｼｮﾝ (*.EXE)"_qs);
        // Coming back from the file dialog must not reload the row as coming back from the clock
        // does, or the typed title and the picked path would be lost.
        d.activate();

        const QString path = pick ? program : QString();
        QCOMPARE(shown(d, 3), (QStringList{path, u"Mine"_qs}));
        d.click(kOk);
        // After a cancelled file dialog the path edit is still empty, so OK registers NONE beside
        // the typed title.
        QCOMPARE(m_saved->state.apps[2], (AppEntry{pick ? program : kNone, u"Mine"_qs}));
    }

    void failedSaveIsToldAndKeepsTheDialog()
    {
        QPointer<RegistrationDialog> dialog = open();
        const DialogDriver d(dialog);
        d.typeMore(pathOf(1), u"/bin/ed"_qs);

        QMessageBox *box = nullptr;
        {
            // The block has to last until the box is shown: the save may finish after the click
            // returns, and a limit lifted too soon would let it succeed.
            const FullDisk full(16);
            QVERIFY(full.holds());
            d.click(kOk);
            QTRY_VERIFY((box = d.shownBox("SaveError")));
        }

        // The list and the menu took the change; the dialog is still open.
        QCOMPARE(m_saved->state.apps[0].path, u"/bin/ed"_qs);
        QCOMPARE(m_applied.size(), 1);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), u"'APPATH1' の設定に失敗しました"_qs);
        // EFBIG is the error for a file that grows past its allowed size. The details name the
        // file, then the system's reason.
        QCOMPARE(box->detailedText(),
                 m_saved->store.filePath() + u": "_qs + QString::fromLocal8Bit(::strerror(EFBIG)));
        QVERIFY(dialog->isVisible());
        QVERIFY(m_dialogs->isOpen());

        // The box is answered first; after that Cancel still closes the dialog, so a failed save
        // does not leave the user stuck.
        box->accept();
        d.click(kCancel);
        QVERIFY(!m_dialogs->isOpen());
        QTRY_VERIFY(!dialog);
    }

    // A program registered in a folder that cannot be written: OK tells it in the box,
    // with the folder and the reason behind its details button (in Japanese words), and
    // the dialog stays, as for any failed save.
    void readOnlyFolderIsTold()
    {
        const QString folder = m_saved->dir.path();
        QPointer<RegistrationDialog> dialog = open();
        const DialogDriver d(dialog);
        d.typeMore(pathOf(1), u"/usr/bin/xterm"_qs);
        d.compose(titleOf(1), u"端末"_qs);
        QMessageBox *box = nullptr;
        {
            // Mode bits do not hold back root, so the chmod below proves something only where
            // permissions are obeyed.
            const test::PermissionsObeyed obeyed;
            QVERIFY(obeyed.holds());
            // Mode 0555 still lets the folder be read and entered, but no file can be created in
            // it.
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
            d.click(kOk);
            QTRY_VERIFY((box = d.shownBox("SaveError")));
            // Write permission comes back only after the failure was seen, and it is needed for
            // the temporary folder to be removed.
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        }
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), u"'APPATH1' の設定に失敗しました"_qs);
        // Here the details name the folder and not the file, since it is the folder that refuses
        // the new file.
        QCOMPARE(box->detailedText(), folder + u": "_qs + QString::fromLocal8Bit(::strerror(EACCES)));
        QStringList captions;
        for (const QAbstractButton *b : box->buttons())
            captions << b->text();
        // This caption is Qt's own and is in Japanese because initTestCase() installed the
        // translations.
        QVERIFY2(captions.contains(u"詳細を表示..."_qs), qPrintable(captions.join(u'|')));
        QVERIFY(dialog->isVisible());
        QVERIFY(m_dialogs->isOpen());
        // The failed save leaves no file behind, not even an empty one.
        QVERIFY(!QFileInfo::exists(m_saved->store.filePath()));
        box->accept();
    }

    // OK stores the list merged with what another program registered meanwhile, and the
    // list shows both.
    void okKeepsWhatAnotherProgramRegistered()
    {
        // The file exists with a full list before the second store changes it.
        QVERIFY(m_saved->store.SaveAppList(m_saved->state.apps));
        AppList theirs;
        theirs[4] = AppEntry{u"/usr/bin/other"_qs, u"他"_qs};
        // A separate store on the same file plays the other program. The list in m_saved->state
        // knows nothing of its entry in slot 5.
        QVERIFY(SettingsStore(m_saved->store.fileName()).SaveAppList(theirs));

        QPointer<RegistrationDialog> dialog = open();
        const DialogDriver d(dialog);
        d.typeMore(pathOf(1), u"/bin/ed"_qs);
        d.click(kOk);
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_saved->state.apps[0].path, u"/bin/ed"_qs);
        // The user did not touch slot 5, so the other program's entry wins there over the NONE in
        // memory, while slot 1 keeps the typed path. List and file must then agree.
        QCOMPARE(m_saved->state.apps[4], theirs[4]);
        QCOMPARE(loadStored(), m_saved->state.apps);
    }
};

QTEST_MAIN(TestRegistrationDialog)
#include "tst_registrationdialog.moc"
