/*
 * Drives one page of the settings dialog through its widgets and checks where a change arrives:
 * the pending copy, the live settings, the fake window system and link opener, and the autostart
 * entry on disk. Each test builds a SettingsFixture, opens the dialog from it and works it through
 * a DialogDriver. A click on a box reaches the pending copy at most; Update or OK carries it
 * further. The autostart entry is a file that outlives the fixture, so it is reset after each
 * test.
 */
#include "autostart.h"
#include "htlabel.h"
#include "settingsfixture.h"

#include <QDir>
#include <QGroupBox>
#include <QMessageBox>

using namespace ravix;
using namespace ravix::test;

class TestOtherPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test and data row, failed ones too, so an entry left behind
    // cannot make the box of a later test start ticked.
    void cleanup() { (void)setAutostart(false); }

    // Each box switches its field; a stored value other than 0 and 1 leaves the box alone
    // and the working copy keeps the value.
    void boxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::newRow("AppTop") << u"AppTop"_qs << u"時計を常に手前に表示する"_qs << u"APTOP"_qs << 1;
        QTest::newRow("IconBar") << u"IconBar"_qs << u"ﾀｽｸﾊﾞｰにｱｲｺﾝを表示する"_qs << u"Ibar"_qs << 0;
        QTest::newRow("ExWin") << u"ExWin"_qs << u"Windows 終了メニューを有効にする"_qs << u"EW1"_qs << 1;
        QTest::newRow("GAP1") << u"GAP1"_qs << u"メモ帳"_qs << u"GAP1"_qs << 1;
        QTest::newRow("GAP2") << u"GAP2"_qs << u"ｴｸｽﾌﾟﾛｰﾗ"_qs << u"GAP2"_qs << 0;
        QTest::newRow("GAP3") << u"GAP3"_qs << u"ｺﾝﾄﾛｰﾙﾊﾟﾈﾙ"_qs << u"GAP3"_qs << 1;
        QTest::newRow("GAP4") << u"GAP4"_qs << u"ﾄﾞﾗｲﾌﾞｽﾍﾟｰｽ"_qs << u"GAP4"_qs << 1;
        QTest::newRow("GAP5") << u"GAP5"_qs << u"ｽｷｬﾝﾃﾞｨｽｸ"_qs << u"GAP5"_qs << 1;
        QTest::newRow("GAP6") << u"GAP6"_qs << u"デフラグ"_qs << u"GAP6"_qs << 1;
        // The field is an int but the box has two states. With 2 stored the box stays unticked,
        // the first click ticks it and writes 1, the second writes 0.
        QTest::newRow("EW1 stored as 2")
            << u"ExWin"_qs << u"Windows 終了メニューを有効にする"_qs << u"EW1"_qs << 2;
    }
    void boxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, field);
        QFETCH(int, stored);
        // The pointer is used after the loop, so mainKeyFields() has to hand out elements that
        // stay where they are.
        const SettingField *row = nullptr;
        for (const SettingField &f : mainKeyFields())
            if (f.valueName() == field)
                row = &f;
        QVERIFY(row);
        ClockSettings settings;
        // Must precede the fixture and open(): the box takes its state from the settings when the
        // dialog opens.
        row->clockInt.of(settings) = stored;
        SettingsFixture f(&settings);
        const DialogDriver d(f.open());
        QVERIFY(d.find<QCheckBox>(name));
        QCOMPARE(d.text(name), caption);
        QCOMPARE(d.isChecked(name), stored == 1); // a new dialog's box starts unticked
        QCOMPARE(row->pendingInt.of(f.state.pending), stored);
        // What is expected follows the box, not the row: a stored 1 gives 0 and then 1, a stored 0
        // gives 1 and then 0.
        d.click(name);
        QCOMPARE(row->pendingInt.of(f.state.pending), d.isChecked(name) ? 1 : 0);
        d.click(name);
        QCOMPARE(row->pendingInt.of(f.state.pending), d.isChecked(name) ? 1 : 0);
        // Two clicks without Update or OK leave the live settings as they were.
        QCOMPARE(row->clockInt.of(f.state.settings), stored);
    }

    void toolsGroup()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        auto *group = d.find<QGroupBox>("GroupBox5");
        QCOMPARE(group->title(), u"外部アプリケーション"_qs);
        // Compares the parent itself, so a box that exists but sits outside the group fails too.
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(d.find<QCheckBox>(QStringLiteral("GAP%1").arg(n))->parentWidget(), group);
        QCOMPARE(d.text("GroupBox5Note"), u"使用したいものに、チェックしてください。"_qs);
    }

    // Not staying on top takes effect on the clock with Update, not before, and never with
    // Cancel.
    void stayOnTop_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<bool>>("calls");
        // One call with false is expected: the box starts ticked, and the single click turns
        // staying on top off.
        QTest::newRow("Update") << QString::fromLatin1(kUpdateButton) << QList<bool>{false};
        QTest::newRow("Cancel") << QString::fromLatin1(kCancelButton) << QList<bool>{};
    }
    void stayOnTop()
    {
        QFETCH(QString, button);
        QFETCH(QList<bool>, calls);
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.click("AppTop");
        QVERIFY(f.fakes.windowSystem.keepAboveCalls.isEmpty());
        d.click(button);
        QCOMPARE(f.fakes.windowSystem.keepAboveCalls, calls);
        // No calls means that the hint must still be set: Update gives {false} and a cleared flag,
        // Cancel gives an empty list and a set flag.
        QCOMPARE(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), calls.isEmpty());
    }

    // Start at login: the box shows whether the user's autostart entry is there, and the
    // commit makes the entry agree with it.
    void startAtLogin()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        QCOMPARE(d.text("AutoStart"), u"ログイン時に起動する"_qs);
        QVERIFY(!d.isChecked("AutoStart"));
        d.click("AutoStart");
        // The click alone must not touch the disk; the entry is written only after Update.
        QVERIFY(!autostartEnabled());
        d.click(kUpdateButton);
        // Once the settings are stored.
        QTRY_VERIFY(autostartEnabled());

        f.clockAndBack(d);
        QVERIFY(d.isChecked("AutoStart"));
        d.click("AutoStart");
        f.clockAndBack(d); // not committed: shown from the entry again
        QVERIFY(d.isChecked("AutoStart"));
        d.click("AutoStart");
        d.click(kUpdateButton);
        QTRY_VERIFY(!autostartEnabled());
        // Switched off means that the file is gone, not that an entry remains and is marked as
        // disabled.
        QVERIFY(!QFile::exists(autostartEntryPath()));
    }

    void startAtLoginFails()
    {
        // The entry's folder cannot be made: a file stands in its way.
        const QString folder = QFileInfo(autostartEntryPath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        // The parent folder has to exist, or the blocking file could not be created in the
        // folder's place.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.click("AutoStart");
        d.click(kOkButton);
        QMessageBox *box = nullptr;
        // The inner parentheses hold an assignment: the macro repeats it until the box is found,
        // and box then points to it.
        QTRY_VERIFY((box = d.shownBox("AutostartError")));
        QCOMPARE(box->text(), u"'ログイン時に起動する' の設定に失敗しました"_qs);
        QVERIFY(box->informativeText().contains(folder));
        // A failed commit keeps the dialog open although OK was pressed, so the user can still
        // change the choice.
        QVERIFY(d.window()->isVisible());
        QVERIFY(f.parts.commands->dialogs().isOpen());
        box->accept();
        // Clears the way again, so that later code can create the folder.
        QVERIFY(QFile::remove(folder));
    }

    void versionPage()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        QCOMPARE(d.text("StaticText1"), u"ポラベル Ver 1.99 For Windows95/98"_qs);
        QVERIFY(d.control("StaticText1")->font().bold());
        QCOMPARE(d.text("Label23"), u"サポートURL： "_qs);
        QVERIFY(!d.find<QLabel>("Image1")->pixmap().isNull());
        for (const char *name : {"Label1", "Label22", "Label5"})
            QVERIFY2(!d.text(name).isEmpty(), name);
        auto *link = d.find<THTLabel>("HTLabel1");
        QVERIFY(link->text().startsWith(u"https://"_qs));
        d.click("HTLabel1");
        // The label's text is also the address it opens. The fake records the request, so no
        // browser starts.
        QCOMPARE(f.fakes.links.opened, QList<QUrl>{QUrl(link->text())});
    }
};

QTEST_MAIN(TestOtherPage)
#include "tst_otherpage.moc"
