/*
 * Drives the clock's settings dialog from outside, by clicks and key presses, and checks what it
 * shows, what it makes live and what it stores. Each test builds its own SettingsFixture, opens
 * the dialog through it and works the controls by object name through a DialogDriver. Three copies
 * of the settings matter throughout: the dialog's working copy in f.state.pending, the live one in
 * f.state.settings, and the stored one read back through the fixture. Edits reach only the working
 * copy; a commit carries them to the live settings and then to the store, and an activation of the
 * dialog resets the working copy from the live settings. The object names, captions and sizes are
 * literals here, so a change to them in the dialog has to be made here too.
 */
#include "captions.h"
#include "clockmenu.h"
#include "facelabel.h"
#include "icontray.h"
#include "settingmeanings.h"
#include "settingsfixture.h"

#include <QAccessible>
#include <QColorDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cstring>

using namespace ravix;
using namespace ravix::test;

namespace {

// Settings far from the defaults in every field that the four pages show.
ClockSettings unusual()
{
    // Fields left unset keep their defaults. The fields set here are meant to differ from them, so
    // that a control which ignores the live settings and stays at its default is caught.
    ClockSettings s;
    s.horizontalMotion = storedValue(HorizontalMotion::BackAndForth);
    s.verticalMotion = storedValue(VerticalMotion::Upward);
    s.motionPeriodMs = 120;
    s.horizontalStep = 7;
    s.verticalStep = 13;
    s.fontSize = 40;
    s.faceShows = storedValue(FaceShows::Uptime);
    s.hourForm = storedValue(HourForm::TwelveHour);
    s.timePrecision = storedValue(TimePrecision::Milliseconds);
    s.dateHintPlace = storedValue(DateHintPlace::Both);
    s.hintShowsYear = 1;
    s.hintShowsWeekday = 1;
    s.pinnedToCorner = storedValue(WindowMotion::Pinned);
    // Pinned top left rather than top right, so the corner options have to move as well as the pin
    // switch.
    s.pinTopRight = 0;
    s.pinTopLeft = 1;
    s.stayOnTop = 0;
    s.taskbarEntry = storedValue(TaskbarEntry::Face);
    s.exitCommandEnabled = 0;
    s.showNotepad = 0;
    s.showControlPanel = 0;
    s.showScanDisk = 0;
    // The six bytes of the two colours all differ, so a mix-up of channels, or of the two colours,
    // changes a value and shows in a comparison.
    s.backgroundColour = 0x123456;
    s.textColour = 0xabcdef;
    s.countdownHours = 2;
    s.elapsedSetHours = 30;
    return s;
}

// Stored values that the bars cannot show and the option groups do not know.
ClockSettings outOfRange()
{
    // The first four lie outside the ranges that trackBars() checks: 0 is below SpeedBar's 1, 25
    // above MWRL's 20, -4 below MWUD's 1 and 200 above FontBar's 100. A slider holds its value
    // within its range, and this must not flow back: the working copy has to keep 25 even though
    // the bar can show no more than 20.
    ClockSettings s;
    s.motionPeriodMs = 0;
    s.horizontalStep = 25;
    s.verticalStep = -4;
    s.fontSize = 200;
    s.horizontalMotion = 7;
    s.hourForm = 5;
    s.timePrecision = 9;
    s.dateHintPlace = -1;
    // Neither 0 nor 1, the two values unusual() gives its switches. The numbers themselves have to
    // survive an activation, not merely their being non-zero.
    s.hintShowsEraYear = 2;
    s.showDriveSpace = 3;
    return s;
}

// The buttons that commit, one row each: OK, Update where `withUpdate`, and 時計を終了.
void commitButtonRows(bool withUpdate)
{
    // QTest needs the column declared before the first row. A test that calls this from its data
    // function must fetch "button" as a QString.
    QTest::addColumn<QString>("button");
    QTest::newRow("OK") << QString::fromLatin1(kOkButton);
    if (withUpdate)
        QTest::newRow("Update") << QString::fromLatin1(kUpdateButton);
    QTest::newRow("時計を終了") << QString::fromLatin1(kEndClockButton);
}

// After a commit that did not go through: the dialog stays open and the clock runs on.
void expectStillOpen(const SettingsFixture &f, const DialogDriver &d, const QSignalSpy &closed)
{
    // A failing QVERIFY or QCOMPARE returns from this helper only; the calling test is marked as
    // failed but runs on. Callers therefore keep nothing after the call that relies on these
    // checks, just the closing of the message box.
    QVERIFY(d.window()->isVisible());
    QVERIFY(f.parts.commands->dialogs().isOpen());
    QCOMPARE(closed.count(), 0);
}

// A few edits on every page, none committed.
void editEverything(const DialogDriver &d)
{
    // The clicks matter more than the keys. Starting from outOfRange(), the bars pressed here may
    // already stand at the end the key leads to, and then the key changes nothing; the option and
    // check box clicks still make the working copy differ.
    d.click("RL2");
    d.click("UD3");
    d.press("SpeedBar", Qt::Key_Home);
    d.press("MWRL", Qt::Key_End);
    d.press("FontBar", Qt::Key_End);
    d.click("HyoujiType3");
    d.click("PreTimeSec");
    d.click("ShintRD1");
    d.click("YMDCheck2");
    d.click("FixView");
    d.click("fixv2");
    d.click("AppTop");
    d.click("GAP6");
}

} // namespace

// QTest runs each private slot as a test, except that a slot named like a test with _data added
// supplies its rows. The test then runs once per row and picks up the row's values by column name
// with QFETCH, so the column names and types in the two functions must agree. Since the fixture is
// a local variable, no row sees the settings, the store or the windows of the row before.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the fixed outer layout and the dialog's helper objects. The controls inside the pages
    // have tests of their own further down.
    void windowAndFrame()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        const DialogDriver d(dialog);
        QVERIFY(dialog);
        QVERIFY(f.parts.commands->dialogs().isOpen());
        QCOMPARE(dialog->windowTitle(), u"ポラベル - 設定"_qs);
        QCOMPARE(dialog->size(), QSize(527, 462));
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog; the
        // fixed geometries below rely on it.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // As a child of the clock window the dialog is also destroyed along with it.
        QCOMPARE(dialog->parentWidget(), f.window.get());

        auto *tabs = d.find<QTabWidget>(u"TabSheet"_qs);
        QCOMPARE(tabs->geometry(), QRect(8, 6, 401, 449));
        const QStringList names = {u"TabSheet1"_qs, u"TabSheet4"_qs, u"TabSheet3"_qs, u"TabSheet7"_qs,
                                   u"TabSheet8"_qs, u"TabSheet5"_qs, u"TabSheet9"_qs, u"TabSheet6"_qs};
        const QStringList captions = {u"動き"_qs,     u"表示"_qs,   u"時報"_qs,         u"経過時報"_qs,
                                      u"タイマー"_qs, u"その他"_qs, u"デスクトップ"_qs, u"ﾊﾞｰｼﾞｮﾝ情報"_qs};
        // Comes before the loop because the loop indexes both lists by tab number; with an extra
        // tab, names[i] would run past the end.
        QCOMPARE(tabs->count(), names.size());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), names[i]);
            QCOMPARE(tabs->tabText(i), captions[i]);
        }
        QCOMPARE(tabs->currentIndex(), 0);
        // Every tab in sight, none cut short.
        const QTabBar *bar = tabs->tabBar();
        // A bar too narrow for its tabs scrolls and leaves some outside its own rectangle, which
        // is what contains() catches here.
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(captions[i]));

        const struct
        {
            const char *name;
            QString caption;
            int top;
        } buttons[] = {{"Button2", u"Ｏ   Ｋ"_qs, 32},
                       {"Button1", u"更　　新"_qs, 80},
                       {"Button7", u"キャンセル"_qs, 128},
                       {"Button17", u"時計を終了"_qs, 424}};
        // The four buttons share one column, so only the top differs. The column spans x from 424
        // to 521, clear of the tab sheet, which ends at 409, and inside the width of 527.
        for (const auto &b : buttons) {
            const auto *shown = d.find<QPushButton>(b.name);
            QCOMPARE(shown->text(), b.caption);
            QCOMPARE(shown->geometry(), QRect(424, b.top, 97, 25));
        }
        const auto *files = d.find<QFileDialog>(u"OpenDialog1"_qs);
        QCOMPARE(files->nameFilters(), QStringList{u"*.WAV"_qs});
        QVERIFY(d.find<QColorDialog>(u"ColorDialog1"_qs));
        QVERIFY(d.find<QTimer>(u"TimeTimer"_qs));
        // MoveTimer has to be running as soon as the dialog is open. For TimeTimer only its
        // existence is checked here; statusLines() tests when it runs.
        QVERIFY(d.find<QTimer>(u"MoveTimer"_qs)->isActive());
    }

    // No caption is cut off with the fonts here, and every control that has no caption of
    // its own has a name for screen readers.
    void captionsFitAndEveryControlHasAName()
    {
        // Goes through the pages one at a time, since both the caption check and the visibility
        // test below depend on which page is showing.
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        const DialogDriver d(dialog);
        auto *tabs = d.find<QTabWidget>(u"TabSheet"_qs);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCOMPARE(clippedCaptions(dialog), QStringList{});
            for (QWidget *w : tabs->widget(page)->findChildren<QWidget *>()) {
                const QString name = w->objectName();
                // Skips separate windows, such as the popup list of a combo box, and the parts Qt
                // builds inside its own widgets, which it names with the prefix qt_.
                if (w->isWindow() || name.startsWith(u"qt_"_qs))
                    continue;
                // An unnamed widget can only be reported by its class, so the message uses that.
                // The name check comes first because the next message relies on the name.
                QVERIFY2(!name.isEmpty(), w->metaObject()->className());
                const auto *b = qobject_cast<QAbstractButton *>(w);
                // A button with text is announced by that text. A button without text, or a
                // slider, has nothing to read out unless an accessible name is set.
                if ((b && b->text().isEmpty()) || qobject_cast<QSlider *>(w))
                    QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
            }
            // What a screen reader reads out for each control that takes the focus (a widget that
            // hands its focus on is read out as the one it hands it to).
            for (QWidget *w : dialog->findChildren<QWidget *>()) {
                // isVisibleTo() leaves out the controls on the pages not showing, so each page's
                // controls are checked while that page is current. The buttons beside the tabs
                // belong to no page and are simply checked again on each round.
                if (w->window() != dialog || !w->isVisibleTo(dialog) || !(w->focusPolicy() & Qt::TabFocus) ||
                    w->focusProxy())
                    continue;
                // Asks the accessibility interface rather than the widget, because the name may
                // come from the widget's text or from a label that is its buddy as well as from
                // accessibleName(). Trimming makes a name of blanks count as none.
                QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(w);
                QVERIFY2(reader, qPrintable(w->objectName()));
                QVERIFY2(!reader->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
            }
        }
    }

    // The pages' captions, as the user reads them: a button's or option's text, a group's
    // title.
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The object name also serves as the row name, so a failure says which control is wrong. A
        // row may name a button or a group box; captions() reads the text of anything else as if
        // it were a button.
        const struct
        {
            const char *name;
            const char16_t *caption;
        } rows[] = {
            // 動き
            {"RL4", u"動かない"},
            {"RL1", u"右から左へ （１方向）"},
            {"RL2", u"左から右へ （１方向）"},
            {"RL3", u"左右往復"},
            {"UD4", u"動かない"},
            {"UD1", u"上から下へ （１方向）"},
            {"UD2", u"下から上へ （１方向）"},
            {"UD3", u"上下往復"},
            // 表示
            {"HyoujiType1", u"現在時刻を表示"},
            {"GroupBox9", u"現在の時刻は・・・"},
            {"PreTime12", u"12時間表示"},
            {"PreTime24", u"24時間表示"},
            {"PreTimeSec", u"秒を表示"},
            {"PreTimeMsec", u"ミリ秒を表示"},
            {"HyoujiType2", u"Windows起動後の経過時間を表示"},
            {"HyoujiType3", u"時計を表示しない"},
            {"ShintRD1", u"表示しない"},
            {"ShintRD2", u"時計で表示"},
            {"ShintRD3", u"トレイで表示"},
            {"ShintRD4", u"両方で表示"},
            {"YMDCheck1", u"西暦を表示"},
            {"YMDCheck2", u"元号を表示"},
            {"YMDCheck3", u"曜日を表示"},
            {"FixView", u"常に定位置に表示する　（「動き」の設定は、無効になります。）"},
            {"fixv1", u"右上"},
            {"fixv2", u"右下"},
            {"fixv3", u"左上"},
            {"fixv4", u"左下"},
            {"Button6", u"文字色"},
            {"Button5", u"背景色"},
            // 経過時報 and タイマー: the two sound choices
            {"Awav3", u"一般の警告音"},
            {"Awav4", u"指定　ＷＡＶＥ"},
            {"WLOAD2", u"読込"},
            {"TestHear2", u"試聴"},
            {"Twav1", u"一般の警告音"},
            {"Twav2", u"指定 WAVE"},
            {"Button8", u"読込"},
            {"Button9", u"試聴"},
            // デスクトップ
            {"ClearBackground", u"背景を透明にする"},
            {"Outline", u"文字の縁取り"},
            {"OutlineColourButton", u"縁取りの色"},
            {"FadeUnderPointer", u"ポインタが重なったら薄くする"},
            {"ClickThrough", u"マウス操作を透過する"},
            {"QuietHours", u"時報を鳴らさない時間帯"},
            {"QuietWhileFullScreen", u"全画面表示のウィンドウがある間は鳴らさない"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf16(row.caption);
    }
    // Looks the control up as a plain QWidget first, because a group box keeps its caption in
    // title() while buttons and options keep theirs in text().
    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        SettingsFixture f;
        const DialogDriver d(f.open());
        QWidget *control = d.find<QWidget>(name);
        QVERIFY(control);
        // QGroupBox is no QAbstractButton, even when it can be checked, so it has to be told apart
        // before the cast in the other branch, whose result is used without a null check.
        if (const auto *group = qobject_cast<QGroupBox *>(control))
            QCOMPARE(group->title(), caption);
        else
            QCOMPARE(qobject_cast<QAbstractButton *>(control)->text(), caption);
    }

    // The track bars' ranges and tick marks.
    void trackBars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("tick");
        // Other tests lean on these limits: Home on SpeedBar has to give a period of 1 and End a
        // period of 500, and a new range here changes what they expect.
        QTest::newRow("SpeedBar") << u"SpeedBar"_qs << 1 << 500 << 10;
        QTest::newRow("MWRL") << u"MWRL"_qs << 1 << 20 << 1;
        QTest::newRow("MWUD") << u"MWUD"_qs << 1 << 20 << 1;
        QTest::newRow("FontBar") << u"FontBar"_qs << 4 << 100 << 2;
        QTest::newRow("OpacityBar") << u"OpacityBar"_qs << 20 << 100 << 10;
    }
    void trackBars()
    {
        // The tick column is the distance between the tick marks. It says nothing about how far an
        // arrow or page key moves the bar.
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, tick);
        SettingsFixture f;
        const DialogDriver d(f.open());
        const QSlider *slider = d.find<QSlider>(name);
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), minimum);
        QCOMPARE(slider->maximum(), maximum);
        QCOMPARE(slider->tickInterval(), tick);
    }

    // Where the sound choices' controls stand on their pages, and the size of those that
    // have a fixed one (an option button takes the size its caption needs).
    void soundChoicePlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // A width and height of 0 mean that the size is left open: QRect::isEmpty() is then true
        // and soundChoicePlaces() compares the position alone.
        QTest::newRow("Awav3") << u"Awav3"_qs << QRect(16, 253, 0, 0);
        QTest::newRow("Awav4") << u"Awav4"_qs << QRect(16, 277, 0, 0);
        QTest::newRow("WLOAD2") << u"WLOAD2"_qs << QRect(228, 273, 72, 25);
        QTest::newRow("TestHear2") << u"TestHear2"_qs << QRect(308, 273, 72, 25);
        QTest::newRow("AWaveFile2") << u"AWaveFile2"_qs << QRect(16, 307, 364, 19);
        QTest::newRow("Twav1") << u"Twav1"_qs << QRect(24, 160, 0, 0);
        QTest::newRow("Twav2") << u"Twav2"_qs << QRect(24, 182, 0, 0);
        QTest::newRow("Button8") << u"Button8"_qs << QRect(228, 178, 64, 25);
        QTest::newRow("Button9") << u"Button9"_qs << QRect(300, 178, 64, 25);
        QTest::newRow("TwavFile") << u"TwavFile"_qs << QRect(24, 210, 340, 19);
    }
    void soundChoicePlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        SettingsFixture f;
        const DialogDriver d(f.open());
        QWidget *control = d.find<QWidget>(name);
        QVERIFY(control);
        // A control may sit inside a group box or another container, where pos() is relative to
        // that parent. The climb finds the enclosing SettingsPage, so that the places in the table
        // can be given in page coordinates.
        QWidget *page = control;
        while (page && !qobject_cast<SettingsPage *>(page))
            page = page->parentWidget();
        // The climb ends with null if no ancestor is a SettingsPage. mapTo() needs a real
        // ancestor, so the test must stop here in that case.
        QVERIFY(page);
        QCOMPARE(control->mapTo(page, QPoint(0, 0)), place.topLeft());
        if (!place.isEmpty())
            QCOMPARE(control->size(), place.size());
    }

    // Each activation leaves the working copy equal to the live settings and every control
    // showing the live value: at first show, and after edits on every page followed by a
    // click on the clock window and back.
    void activationShowsTheLiveSettings_data()
    {
        // The three sets cover a control that already matches, one that has to move, and one that
        // cannot show the value it is given.
        QTest::addColumn<ClockSettings>("stored");
        QTest::newRow("defaults") << ClockSettings();
        QTest::newRow("unusual") << unusual();
        QTest::newRow("out of range") << outOfRange();
    }
    void activationShowsTheLiveSettings()
    {
        QFETCH(ClockSettings, stored);
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        QVERIFY(d);
        QString differs;
        // `differs` receives text on what does not match, which becomes the failure message. The
        // working copy and the controls are checked apart, since either could be right while the
        // other is stale.
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
        expectShowsLive(d, f.state.settings);

        editEverything(d);
        // Without this the second half could pass for the wrong reason: if the edits had changed
        // nothing, the return to the dialog would have nothing to undo.
        QVERIFY(!workingCopyIsLive(f.state.pending, f.state.settings, &differs));
        f.clockAndBack(d);
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
        expectShowsLive(d, f.state.settings);
        // The store may still be empty, or hold the live settings. What it must not hold is one of
        // the edits that were just dropped.
        QVERIFY(f.storedBytes() == QByteArray() || f.storedSettings() == f.state.settings);
    }

    // Focus coming back from another program or from the dialog's own colour dialog is no
    // activation: the edits stay.
    void returnsThatAreNoActivation()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        const DialogDriver d(dialog);
        d.click("RL2");
        // Qt reports a null focus window when the focus leaves the program. Sending the signal by
        // hand plays the switch to another program and back without needing a second one, and the
        // edited motion has to outlast it.
        Q_EMIT qApp->focusWindowChanged(nullptr);
        Q_EMIT qApp->focusWindowChanged(dialog->windowHandle());
        QCOMPARE(horizontalMotion(f.state.pending.horizontalMotion), HorizontalMotion::Rightward);

        auto *colours = d.find<QColorDialog>(u"ColorDialog1"_qs);
        d.click("Button5"); // 背景色
        // Opening may take a few turns of the event loop, so QTRY_VERIFY keeps running events
        // until the dialog shows or its time is up.
        QTRY_VERIFY(colours->isVisible());
        // The colour dialog takes the activation and then hands it back. The way back looks like
        // the one from the clock window, which does reset the working copy, so the two cases have
        // to be told apart.
        DialogDriver::activate(colours);
        colours->reject();
        d.activate();
        // The working copy and the option button are both checked; a reset of either one alone
        // would leave the dialog showing something it would not commit.
        QCOMPARE(horizontalMotion(f.state.pending.horizontalMotion), HorizontalMotion::Rightward);
        QVERIFY(d.isChecked("RL2"));
    }

    // Each row is a way to leave or use the dialog, with two separate results: whether the edit
    // became live and stored, and whether the dialog went away. Update followed by Cancel is both,
    // because Cancel does not take back what Update committed.
    void buttonsAndClosing_data()
    {
        QTest::addColumn<Steps>("how");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("closed");
        QTest::newRow("OK") << Steps{step::click(kOkButton)} << true << true;
        QTest::newRow("Update") << Steps{step::click(kUpdateButton)} << true << false;
        QTest::newRow("Update, then Cancel")
            << Steps{step::click(kUpdateButton), step::click(kCancelButton)} << true << true;
        QTest::newRow("Cancel") << Steps{step::click(kCancelButton)} << false << true;
        QTest::newRow("close box") << Steps{step::closeBox()} << false << true;
        QTest::newRow("Esc") << Steps{step::press("RL1", Qt::Key_Escape)} << false << true;
        // Enter has to press the button that has the focus. Were it to reach OK instead, the
        // dialog would close and the last column would be true.
        QTest::newRow("Enter on the focused Update button")
            << Steps{step::press(kUpdateButton, Qt::Key_Return)} << true << false;
    }
    // Makes one edit, performs the row's steps and then follows that edit into the live settings,
    // the store and a newly opened dialog.
    void buttonsAndClosing()
    {
        QFETCH(Steps, how);
        QFETCH(bool, committed);
        QFETCH(bool, closed);
        SettingsFixture f;
        // A QPointer turns null when the dialog is destroyed, which is how the test sees that
        // closing deletes it and does not just hide it.
        QPointer<SettingsDialog> dialog = f.open();
        const DialogDriver d(dialog);
        d.click("RL1");
        perform(d, how);
        const qint32 leftward = storedValue(HorizontalMotion::Leftward);
        QCOMPARE(f.state.settings.horizontalMotion,
                 committed ? leftward : storedValue(HorizontalMotion::Still));
        // The fixture starts with no stored settings here, so any bytes at all prove that a commit
        // wrote them.
        QCOMPARE(f.storedBytes().isEmpty(), !committed);
        if (committed)
            QCOMPARE(f.storedSettings().horizontalMotion, leftward);
        // The dialog counts as closed at once, whereas its object may live until the event loop
        // runs again. Hence the plain comparison here and the waiting check on the pointer further
        // down.
        QCOMPARE(f.parts.commands->dialogs().isOpen(), !closed);
        if (!closed) {
            QVERIFY(dialog->isVisible());
            return;
        }
        QTRY_VERIFY(!dialog);
        // The menu opens a new dialog at once, from the live settings.
        const DialogDriver again(f.open());
        QVERIFY(again);
        QCOMPARE(again.isChecked("RL1"), committed);
    }

    // What the commit applies to the clock window at once.
    void commitAppliesToTheClock()
    {
        // Starts with the date in the tray hint, so that the commit has something to take away;
        // the check before the edits proves that it was there.
        ClockSettings stored;
        stored.dateHintPlace = storedValue(DateHintPlace::Tray);
        SettingsFixture f(&stored);
        TIconTray *tray = f.window->findChild<TIconTray *>(u"IconTray1"_qs);
        f.window->tickNow();
        QVERIFY(tray->Hint() != u"ポラベル"_qs); // the date
        const DialogDriver d(f.open());

        d.click("ShintRD1");
        d.press("SpeedBar", Qt::Key_Home);
        d.press("FontBar", Qt::Key_PageUp);
        // GAP1 to GAP6 are check boxes whose clicks here switch off the tool entries of the menu.
        // The nine items looked up below must all have vanished afterwards.
        for (int n = 1; n <= 6; ++n)
            d.click(QStringLiteral("GAP%1").arg(n));
        d.click("AppTop");
        d.click("ExWin");
        d.click(kUpdateButton);

        const ClockSettings &live = f.state.settings;
        QCOMPARE(dateHintPlace(live), DateHintPlace::None);
        QCOMPARE(tray->Hint(), u"ポラベル"_qs);
        QVERIFY(!f.window->hintSwitch());
        QCOMPARE(live.motionPeriodMs, 1);
        QCOMPARE(f.window->findChild<QTimer *>(u"Timer3"_qs)->interval(), 1);
        QCOMPARE(live.fontSize, 17);
        QCOMPARE(f.window->findChild<FaceLabel *>(u"Label1"_qs)->font().pointSize(), 17);
        for (const char *tool : {"N4", "N5", "N11", "N6", "N8", "N9", "N7", "N10", "N13"})
            QVERIFY2(!f.item(QString::fromLatin1(tool))->isVisible(), tool);
        // Compares the whole list and not just its last entry, so a second, needless request to
        // the window system would fail the test as well.
        QCOMPARE(f.fakes.windowSystem.keepAboveCalls, QList<bool>{false});
        QVERIFY(!f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!f.item(u"QuitWindows"_qs)->isEnabled());
        QCOMPARE(f.storedSettings(), live);
    }

    // The store is shared: what another clock or the user stored while the dialog was open
    // and this clock did not change is kept, and once stored the clock and the dialog show
    // what the store holds; what this clock changed is written.
    void commitShowsWhatItStored()
    {
        ClockSettings stored;
        stored.timePrecision = storedValue(TimePrecision::Minutes);
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        const DialogDriver d(dialog);
        // Plays the other clock: it starts from the same stored settings, changes three fields and
        // saves them through a second SettingsStore on the same file while this dialog is open.
        ClockSettings theirs = stored;
        theirs.hourForm = storedValue(HourForm::TwelveHour);
        theirs.fontSize = 40;
        // This field is changed on both sides, to BackAndForth there and to Rightward here. The
        // commit has to keep this clock's value, while fontSize, changed only there, has to arrive
        // as 40.
        theirs.horizontalMotion = storedValue(HorizontalMotion::BackAndForth);
        QVERIFY(SettingsStore(f.store->fileName()).SaveSettings(theirs, 7, 8));

        d.click("RL2");
        d.click(kUpdateButton);
        const qint32 rightward = storedValue(HorizontalMotion::Rightward);
        QCOMPARE(f.state.settings.horizontalMotion, rightward); // live at once
        // The clock's own edit is live right after the click, but the other clock's values come in
        // only once the save has finished, so this check waits. The plain comparisons after it
        // rely on that wait.
        QTRY_COMPARE(f.state.settings.fontSize, 40);
        QCOMPARE(hourForm(f.state.settings), HourForm::TwelveHour);
        QCOMPARE(f.state.settings.horizontalMotion, rightward);
        QCOMPARE(f.window->findChild<FaceLabel *>(u"Label1"_qs)->font().pointSize(), 40);
        QCOMPARE(f.window->findChild<FaceLabel *>(u"Label1"_qs)->text(),
                 u"pm 03:04"_qs); // 12-hour, as stored there
        // The merged values must also reach the open dialog, both its bar and its working copy. A
        // working copy left at the old size would undo the other clock's change at the next
        // commit.
        QCOMPARE(d.find<QSlider>("FontBar")->value(), 40);
        QCOMPARE(f.state.pending.fontSize, 40);
        const ClockSettings now = f.storedSettings();
        QCOMPARE(now, f.state.settings);
        QVERIFY(dialog->isVisible());
    }

    // A store that is no regular file (here a link to /dev/null) is never written: the
    // first commit tells it in a box with what was found, the later ones say nothing and
    // behave as stored.
    void refusedStoreIsToldInOneBox()
    {
        // The function receives the store's path and prepares what lies there. The directory has
        // to be made first, since a link cannot be created in one that does not exist.
        SettingsFixture f(nullptr, {360, 150}, [](const QString &path) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QVERIFY(QFile::link(u"/dev/null"_qs, path));
        });
        SettingsDialog *dialog = f.open();
        const DialogDriver d(dialog);
        d.click("RL2");
        d.click(kUpdateButton);
        QMessageBox *box = nullptr;
        // shownBox() is called again on each try, and the assignment keeps the box for the checks
        // below. The extra parentheses make the assignment serve as the condition.
        QTRY_VERIFY((box = d.shownBox("SaveError")));
        QCOMPARE(box->text(), u"'MRL' の設定に失敗しました"_qs);
        QCOMPARE(box->detailedText(),
                 f.store->filePath() + u": キャラクタデバイスで、通常のファイルではありません"_qs);
        box->accept();
        // Waits until the first box is really gone, so that it cannot be taken for a second one
        // when the test later looks for boxes.
        QTRY_VERIFY(!dialog->findChild<QMessageBox *>(u"SaveError"_qs));

        QPointer<SettingsDialog> still(dialog);
        // OK closes the dialog although nothing can be stored: once the refusal has been told, a
        // commit counts as having gone through.
        d.click(kOkButton);
        QTRY_VERIFY(!still);
        QVERIFY(f.window->findChildren<QMessageBox *>().isEmpty());
        // The link must still be there and point to the same place. Saving by moving a new file
        // over the path would have replaced it with a regular file.
        QCOMPARE(QFile::symLinkTarget(f.store->filePath()), u"/dev/null"_qs);
    }

    // A commit reaches all that the tick shows in the same turn of the event loop, however
    // long the tick meant to sleep: on a minutes face it sleeps until the next minute.
    void commitTakesEffectAtOnce_data()
    {
        QTest::addColumn<ClockSettings>("stored");
        QTest::addColumn<Step>("change");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("windowHint");
        QTest::addColumn<QString>("trayHint");
        QTest::addColumn<bool>("taskbarEntry");
        QTest::addColumn<bool>("widerFace");
        // On a minutes face the fixture's clock, at 15:04:05.007, has almost 55 seconds to go
        // until its text changes. That long sleep is what the commit has to cut short.
        ClockSettings minutes;
        minutes.timePrecision = storedValue(TimePrecision::Minutes);
        ClockSettings noHint = minutes;
        noHint.dateHintPlace = storedValue(DateHintPlace::None);
        ClockSettings hidden = minutes;
        hidden.faceShows = storedValue(FaceShows::Hidden);
        const QString date = u"5月3日"_qs;
        const QString own = u"ポラベル"_qs;
        // Columns after the change: face text, window hint, tray hint, taskbar entry, wider face.
        // By default only the window hint carries the date and the tray shows the program's own
        // name. A false in the last column means the width is not compared, not that it must stay
        // the same.
        QTest::newRow("seconds shown")
            << minutes << step::click("PreTimeSec") << u"15:04:05"_qs << date << own << false << true;
        QTest::newRow("date hint 0 -> 3, both hints")
            << noHint << step::click("ShintRD4") << u"15:04"_qs << date << date << false << false;
        QTest::newRow("taskbar entry")
            << minutes << step::click("IconBar") << u"15:04"_qs << date << own << true << false;
        QTest::newRow("hidden clock shown")
            << hidden << step::click("HyoujiType1") << u"15:04"_qs << date << own << false << false;
        QTest::newRow("window fits a larger face")
            << minutes << step::press("FontBar", Qt::Key_End) << u"15:04"_qs << date << own << false << true;
    }
    // Reads everything straight after the click, with no waiting macro in between, because a QTRY
    // check would run the event loop and let an ordinary tick do the work.
    void commitTakesEffectAtOnce()
    {
        QFETCH(ClockSettings, stored);
        QFETCH(Step, change);
        QFETCH(QString, face);
        QFETCH(QString, windowHint);
        QFETCH(QString, trayHint);
        QFETCH(bool, taskbarEntry);
        QFETCH(bool, widerFace);
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        QTimer *tick = f.window->findChild<QTimer *>(u"Timer1"_qs);
        // Proves that the tick is asleep for longer than a second. Otherwise a tick due anyway
        // might account for the new face.
        QVERIFY(tick->remainingTime() > 1000);
        auto *label = f.window->findChild<FaceLabel *>(u"Label1"_qs);
        const int faceWidth = label->width();

        change(d);
        d.click(kUpdateButton);

        // No event loop has run since the click.
        QCOMPARE(label->text(), face);
        QCOMPARE(f.window->toolTip(), windowHint);
        QCOMPARE(f.window->findChild<TIconTray *>(u"IconTray1"_qs)->Hint(), trayHint);
        // Earlier calls are expected, so only the last one counts: it is the state in which the
        // window system was left.
        QCOMPARE(f.fakes.windowSystem.taskbarCalls.last(), taskbarEntry);
        QVERIFY(f.window->isVisible());
        // The window has to follow its label in the same turn, 4 wider and 4 higher. A larger font
        // without this would leave the face cut off.
        QCOMPARE(f.window->size(), label->size() + QSize(4, 4));
        if (widerFace)
            QVERIFY(label->width() > faceWidth);
    }

    // A set-time chime due a second after an Update sounds in its second, though the tick
    // had gone to sleep until the next minute before the commit.
    void chimeDueRightAfterAnUpdate()
    {
        // The time is set to 15:04:06 and the fixture's clock stands at 15:04:05.007. Advancing it
        // by 1000 ms gives 15:04:06.007, which is inside the second in which the chime is due.
        ClockSettings stored;
        stored.timePrecision = storedValue(TimePrecision::Minutes);
        stored.setTimeHour = u"15"_qs;
        stored.setTimeMinute = u"04"_qs;
        stored.setTimeSecond = u"06"_qs;
        SettingsFixture f(&stored); // 15:04:05.007
        const DialogDriver d(f.open());
        d.click("ARM6");
        d.click(kUpdateButton);
        // This moves the fake clock only; the tick's QTimer still counts real time. The beep can
        // come before QTRY_COMPARE gives up only if the commit ended the sleep of almost 55
        // seconds, and the list comparison also rules out a second beep.
        f.fakes.clock.advanceMs(1000);
        QTRY_COMPARE(f.fakes.sound.played, QList<FakeSound::Played>{{u"beep"_qs}});
    }

    // A new motion period: the next drift step comes after the new period, counted from the commit.
    void newSpeedTimesTheNextStep()
    {
        // A motion has to be chosen, or there would be no drift for Timer3 to time. The old period
        // of 40 ms is far below the new one, so the two cannot be confused in what remains.
        ClockSettings stored;
        stored.horizontalMotion = storedValue(HorizontalMotion::Leftward);
        stored.motionPeriodMs = 40;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        QTimer *drift = f.window->findChild<QTimer *>(u"Timer3"_qs);
        QCOMPARE(drift->interval(), 40);
        d.press("SpeedBar", Qt::Key_End);
        d.click(kUpdateButton);
        QVERIFY(drift->isActive());
        QCOMPARE(drift->interval(), 500);
        // Started anew: far more of the period left than the old one had.
        QVERIFY2(drift->remainingTime() > 250, qPrintable(QString::number(drift->remainingTime())));
    }

    // The open-file dialog takes a typed name as it stands, though no such file exists yet.
    void typedNameOfNoFileYet_data()
    {
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("fileLabel");
        QTest::newRow("countdown") << u"Button8"_qs << u"TwavFile"_qs; // 読込 of the タイマー page
        QTest::newRow("elapsed-time chime") << u"WLOAD2"_qs << u"AWaveFile2"_qs;
    }
    void typedNameOfNoFileYet()
    {
        QFETCH(QString, load);
        QFETCH(QString, fileLabel);
        SettingsFixture f;
        // Lies in the fixture's own directory, where nothing has made a file of this name.
        const QString path = f.dir.filePath(u"later.wav"_qs);
        const DialogDriver d(f.open());
        d.click(load);
        auto *files = d.find<QFileDialog>("OpenDialog1");
        QTRY_VERIFY(files->isVisible());
        // Qt gives this name to the input line of its own file dialog. A native dialog has no such
        // child, so the check after it fails if one is used.
        auto *name = files->findChild<QLineEdit *>(u"fileNameEdit"_qs);
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        // A file dialog that insists on existing files would answer the name with a warning and
        // stay open, so its closing is what shows that the name was accepted.
        QTRY_VERIFY(!files->isVisible());
        QCOMPARE(d.text(fileLabel), path);
        // Choosing a name must not create the file either.
        QVERIFY(!QFile::exists(path));
    }

    // Committed while the clock is hidden, with the position the clock had; a second commit
    // without changes writes the same bytes.
    void storeWrites()
    {
        // The second fixture argument is the clock's position. In the store it appears in
        // hexadecimal, 123 as 7b and 45 as 2d, each filled up to eight digits.
        ClockSettings stored;
        stored.faceShows = storedValue(FaceShows::Hidden);
        SettingsFixture f(&stored, {123, 45});
        // Removes the settings the fixture stored, so that all the bytes read below come from this
        // commit.
        QVERIFY(QFile::remove(f.store->filePath()));
        const DialogDriver d(f.open());
        d.click(kUpdateButton);
        const QByteArray first = f.storedBytes();
        QVERIFY(first.contains("\"Wx\"=dword:0000007b"));
        QVERIFY(first.contains("\"Wy\"=dword:0000002d"));
        // The same bytes again means that neither the order of the values nor the position of the
        // hidden clock shifts from one save to the next.
        d.click(kUpdateButton);
        QCOMPARE(f.storedBytes(), first);
    }

    // A working number that is not whole refuses the commit whole, with the text in the
    // message; the dialog stays open.
    void refusedCommit_data() { commitButtonRows(true); }
    // The good edit of RL3 goes along with the bad number on purpose: the commit has to refuse
    // both, not apply the motion and stop at the minutes.
    void refusedCommit()
    {
        QFETCH(QString, button);
        SettingsFixture f;
        QSignalSpy closed(f.window.get(), &ClockWindow::closed);
        const DialogDriver d(f.open());
        d.click("RL3");
        // Put straight into the working copy, and only after opening, because the activation that
        // comes with opening would have replaced it with the live value.
        f.state.pending.countdownMinutes = WholeOrText(u"1x"_qs);
        const ClockSettings before = f.state.settings;
        d.click(button);

        // No waiting here: the number is checked before anything is saved, so the box has to be up
        // when the click returns.
        QMessageBox *box = d.shownBox("NotWholeError");
        QVERIFY(box);
        QCOMPARE(box->text(), u"'1x' は整数ではありません"_qs);
        QCOMPARE(f.state.settings, before);
        QVERIFY(f.storedBytes().isEmpty());
        expectStillOpen(f, d, closed);
        box->accept();
    }

    // A store that cannot be written is told; the dialog stays open and the clock runs on.
    void failedSave_data() { commitButtonRows(false); }
    // Unlike a refused number, a failed save comes after the edit has gone live, so the motion has
    // changed although the store could not take it.
    void failedSave()
    {
        QFETCH(QString, button);
        SettingsFixture f;
        QSignalSpy closed(f.window.get(), &ClockWindow::closed);
        const DialogDriver d(f.open());
        d.click("RL2");

        QMessageBox *box = nullptr;
        {
            // The limit holds only inside this block. The wait for the box belongs inside too, as
            // the save may still be going on after the click; were the limit lifted earlier, the
            // save might succeed.
            const FullDisk full(16);
            QVERIFY(full.holds());
            d.click(button);
            QTRY_VERIFY((box = d.shownBox("SaveError")));
        }

        QCOMPARE(box->text(), u"'MRL' の設定に失敗しました"_qs);
        // EFBIG is the system's error for a file that grows past its size limit. The expected text
        // comes from strerror(), so it follows the language the test runs in.
        QCOMPARE(box->detailedText(),
                 f.store->filePath() + u": "_qs + QString::fromLocal8Bit(::strerror(EFBIG)));
        // live already, as the commit went
        QCOMPARE(horizontalMotion(f.state.settings.horizontalMotion), HorizontalMotion::Rightward);
        expectStillOpen(f, d, closed);
        box->accept();
    }

    // The button that ends the clock commits first. The edit made just before has to be in the
    // store by the time the window reports that it has closed, and that report must come once.
    void endTheClock()
    {
        SettingsFixture f;
        QSignalSpy closed(f.window.get(), &ClockWindow::closed);
        const DialogDriver d(f.open());
        d.click("UD2");
        d.click(kEndClockButton);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(verticalMotion(f.storedSettings().verticalMotion), VerticalMotion::Upward);
    }

    // Starts with the focus on a button outside the tab sheet, because Ctrl+Tab has to change
    // pages from anywhere in the dialog and not just from within the tabs.
    void keyboard()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        auto *tabs = d.find<QTabWidget>(u"TabSheet"_qs);
        QWidget *focus = d.find<QPushButton>(kCancelButton);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        // Sent to whatever has the focus now, since changing the page may have moved it. Two steps
        // back lead from page 1 to page 0 and then round to the last one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), tabs->count() - 1);

        // Tab goes through the page's controls and the buttons.
        tabs->setCurrentIndex(0);
        // The walk needs a fixed starting point; the page changes above may have left the focus
        // anywhere.
        tabs->tabBar()->setFocus();
        QStringList visited;
        // Twelve steps are more than the nine names looked for, which leaves room for other stops
        // on the way. The order is not checked here but in tabOrder(). RL4 and UD4 stand for their
        // whole groups, as Tab stops only at the checked button of an exclusive group.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        for (const QString &name : {u"RL4"_qs, u"UD4"_qs, u"SpeedBar"_qs, u"MWRL"_qs, u"MWUD"_qs,
                                    u"Button2"_qs, u"Button1"_qs, u"Button7"_qs, u"Button17"_qs})
            QVERIFY2(visited.contains(name), qPrintable(visited.join(u' ')));
    }

    // Tab follows the page from top to bottom, into the buttons and round again.
    void tabOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("expected");
        // The page number is the tab's index, so 5 is その他 and 1 is 表示. The expected names are in
        // the order visited, which for the backward rows is from bottom to top.
        QTest::newRow("その他, down from the tabs")
            << 5 << u"TabSheetTabs"_qs << true
            << QStringList{u"AppTop"_qs, u"IconBar"_qs, u"ExWin"_qs, u"AutoStart"_qs, u"GAP1"_qs};
        QTest::newRow("表示, back from OK")
            << 1 << u"Button2"_qs << false << QStringList{u"Button5"_qs, u"Button6"_qs, u"FontBar"_qs};
        QTest::newRow("表示, back from the tabs round to the buttons")
            << 1 << u"TabSheetTabs"_qs << false
            << QStringList{u"Button17"_qs, u"Button7"_qs, u"Button1"_qs, u"Button2"_qs};
    }
    void tabOrder()
    {
        QFETCH(int, page);
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QStringList, expected);
        SettingsFixture f;
        const DialogDriver d(f.open());
        // The page has to be showing before the focus is set, because a control on a hidden page
        // cannot take it.
        d.find<QTabWidget>(u"TabSheet"_qs)->setCurrentIndex(page);
        d.find<QWidget>(from)->setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Shift+Tab arrives as Key_Backtab with Shift held, so both the key and the modifier
            // change with the direction. The key goes to the current focus widget, since each step
            // moves the focus.
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // The version page's status lines follow the live time form and wake at the next
    // change; the other pages sleep.
    void statusLines_data()
    {
        QTest::addColumn<int>("hourForm");
        QTest::addColumn<int>("timePrecision");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<QString>("runTime2");
        QTest::addColumn<QString>("runTime");
        QTest::addColumn<int>("wakeAtMost");
        const int otherForm = 3; // a form the dialog never stores
        // The uptime 90061000 ms is 90061 s: 90000 s make 25 hours, 60 s one minute, and 1 s is
        // left. Hours run on past 24 and are not turned into days. With milliseconds shown the
        // time changes constantly, so the wait must be short.
        QTest::newRow("24h with ms") << storedValue(HourForm::TwentyFourHour)
                                     << storedValue(TimePrecision::Milliseconds) << QTime(9, 5, 3, 7)
                                     << qint64(90061000) << u"只今の時刻 09:05:03:007"_qs
                                     << u"Windows 起動から 25時間 1分 1秒 経過"_qs << 16;
        // Half past midnight reads am 12:30, not am 0:30. The minute would last almost another 60
        // seconds, but the uptime is 900 ms into its second and changes in 100 ms, so the nearer
        // of the two changes sets the wait.
        QTest::newRow("12h minutes") << storedValue(HourForm::TwelveHour)
                                     << storedValue(TimePrecision::Minutes) << QTime(0, 30, 0, 400)
                                     << qint64(90061900) << u"只今の時刻 am 12:30"_qs
                                     << u"Windows 起動から 25時間 1分 1秒 経過"_qs << 101;
        // An unknown form leaves the time line empty, yet the uptime line goes on. At 999 ms it
        // still shows 0 seconds and is 1 ms away from the next change.
        QTest::newRow("other form") << otherForm << storedValue(TimePrecision::Seconds)
                                    << QTime(12, 0, 0, 500) << qint64(999) << QString()
                                    << u"Windows 起動から 0時間 0分 0秒 経過"_qs << 2;
    }
    void statusLines()
    {
        QFETCH(int, hourForm);
        QFETCH(int, timePrecision);
        QFETCH(QTime, time);
        QFETCH(qint64, uptimeMs);
        QFETCH(QString, runTime2);
        QFETCH(QString, runTime);
        QFETCH(int, wakeAtMost);
        ClockSettings stored;
        stored.hourForm = hourForm;
        stored.timePrecision = timePrecision;
        SettingsFixture f(&stored);
        // Set before the dialog opens, so that its first look at the clock already gives the row's
        // time and uptime.
        f.fakes.clock.set(QDateTime(QDate(2024, 1, 2), time), uptimeMs);
        const DialogDriver d(f.open());
        auto *timeTimer = d.find<QTimer>(u"TimeTimer"_qs);
        // The dialog opens on the first page, where no status line is in sight, so the timer has
        // no reason to run.
        QVERIFY(!timeTimer->isActive());
        d.showPageOf(u"RunTime2"_qs);
        QCOMPARE(d.find<QLabel>(u"RunTime2"_qs)->text(), runTime2);
        QCOMPARE(d.find<QLabel>(u"RunTime"_qs)->text(), runTime);
        QVERIFY(timeTimer->isActive());
        QVERIFY2(timeTimer->interval() <= wakeAtMost, qPrintable(QString::number(timeTimer->interval())));

        // A form chosen but not committed changes nothing here.
        d.find<QTabWidget>(u"TabSheet"_qs)->setCurrentIndex(1);
        // Clicks whichever option differs from the live form, so that the working copy really
        // changes. The line must still show the live form afterwards; for the unknown form it
        // stays empty.
        d.click(hourForm == storedValue(HourForm::TwentyFourHour) ? "PreTime12" : "PreTime24");
        d.showPageOf(u"RunTime2"_qs);
        QCOMPARE(d.find<QLabel>(u"RunTime2"_qs)->text(), runTime2);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file and not in a header, so its moc code has to be included below it.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
