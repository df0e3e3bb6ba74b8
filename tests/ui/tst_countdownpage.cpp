#include "chimecontroller.h"
#include "countdown.h"
#include "settingsfixture.h"

#include <QTemporaryDir>

using namespace ravix;
using namespace ravix::test;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

namespace {

const QString kNotNumber = QStringLiteral("ﾊﾞﾘｱﾝﾄの型変換が不正です");
const char *const kBoxes[] = {"Thr", "Tmin", "Tsec"};

QLineEdit *box(const QWidget *dialog, int i)
{
    return part<QLineEdit>(dialog, QString::fromLatin1(kBoxes[i]));
}
QString boxesText(const QWidget *dialog)
{
    return box(dialog, 0)->text() + u'|' + box(dialog, 1)->text() + u'|' + box(dialog, 2)->text();
}
QString pendingText(const PendingSettings &p)
{
    return p.countdownHours.toText() + u'|' + p.countdownMinutes.toText() + u'|' +
           p.countdownSeconds.toText();
}
QString menuCaption(SettingsFixture &f)
{
    return f.clock->clockMenu().countdownAction()->text();
}

// A step of the user on the page: "Thr=12" types and leaves a box, "Button12" clicks a
// button.
void act(QWidget *dialog, const QString &step)
{
    const qsizetype eq = step.indexOf(u'=');
    if (eq < 0) {
        click(button(dialog, step.toLatin1().constData()));
        return;
    }
    auto *edit = part<QLineEdit>(dialog, step.left(eq));
    typeInto(edit, step.mid(eq + 1));
    leave(edit);
}

} // namespace

class TestCountdownPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The field checks on leaving a box and the arrows, from the stored length 1:2:3;
    // the boxes and the working copy agree after every step.
    void lengthEdits_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hours 12") << QStringList{u"Thr=12"_qs} << "10|0|0";
        QTest::newRow("minutes 75") << QStringList{u"Tmin=75"_qs} << "1|0|3";
        QTest::newRow("hours 10, then minutes 30") << QStringList{u"Thr=10"_qs, u"Tmin=30"_qs} << "10|0|3";
        QTest::newRow("minutes 30, then hours 10") << QStringList{u"Tmin=30"_qs, u"Thr=10"_qs} << "10|30|3";
        QTest::newRow("seconds empty") << QStringList{u"Tsec="_qs} << "1|2|0";
        QTest::newRow("negative minutes") << QStringList{u"Tmin=-4"_qs} << "1|0|3";
        QTest::newRow("hours up to the limit")
            << QStringList{u"Thr=9"_qs, u"Button10"_qs, u"Button10"_qs} << "10|2|3";
        QTest::newRow("hours down at 0") << QStringList{u"Thr=0"_qs, u"Button11"_qs} << "0|2|3";
        // The minutes box is left for the arrow, which clears it at 10 hours first.
        QTest::newRow("minutes up at 10 hours") << QStringList{u"Thr=10"_qs, u"Button12"_qs} << "10|0|3";
        QTest::newRow("seconds up at 59, no carry") << QStringList{u"Tsec=59"_qs, u"Button14"_qs} << "1|2|59";
        QTest::newRow("seconds down") << QStringList{u"Button15"_qs} << "1|2|2";
        QTest::newRow("minutes down at 0") << QStringList{u"Tmin=0"_qs, u"Button13"_qs} << "1|0|3";
        QTest::newRow("reset") << QStringList{u"Button16"_qs} << "0|0|0";
    }
    void lengthEdits()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        ClockSettings stored;
        stored.countdownHours = 1;
        stored.countdownMinutes = 2;
        stored.countdownSeconds = 3;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        QCOMPARE(boxesText(dialog), u"1|2|3"_qs);
        for (const QString &step : steps)
            act(dialog, step);
        QCOMPARE(boxesText(dialog), shown);
        QCOMPARE(pendingText(f.state.pending), shown);
        QVERIFY(!shownBox(dialog, u"NotNumberError"_qs));
        QCOMPARE(f.state.settings.countdownHours, 1); // nothing is live before Start or a commit
    }

    // Minutes 30 first, then hours 10, and the hours box left for Start: the countdown
    // lasts 10 h 30 min. It still runs a second before and ends with its sound in that
    // very second.
    void armedLengthIsTheOneShown()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        act(dialog, u"Tmin=30"_qs);
        typeInto(box(dialog, 0), u"10"_qs);
        act(dialog, u"Button3"_qs);
        QCOMPARE(boxesText(dialog), u"10|30|0"_qs);
        QCOMPARE(part<QLabel>(dialog, u"LeftT"_qs)->text(), u"残り 10時間 30分 0秒"_qs);
        const QDateTime startedAt = f.fakes.clock.now();
        const qint64 startUptimeMs = f.fakes.clock.uptimeMs();
        const qint64 lengthMs = (10 * 60 + 30) * 60 * 1000;
        for (const qint64 after : {lengthMs - 1000, lengthMs}) {
            f.fakes.clock.jump(startedAt.addMSecs(after), startUptimeMs + after);
            QCOMPARE(f.state.runtime.countdownRunning, after < lengthMs ? 1 : 0);
            QCOMPARE(f.fakes.sound.played.size(), after < lengthMs ? 0 : 1);
        }
    }

    // Text that is not a number: the field check, an arrow and Start refuse it with the
    // error box; the box keeps its text and nothing live changes.
    void notANumber_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("leaving the box") << QString();
        QTest::newRow("seconds arrow") << u"Button14"_qs;
        QTest::newRow("start") << u"Button3"_qs;
    }
    void notANumber()
    {
        QFETCH(QString, then);
        ClockSettings stored;
        stored.countdownSeconds = 30;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        typeInto(box(dialog, 2), u"3x"_qs);
        leave(box(dialog, 2));
        expectBox(dialog, u"NotNumberError"_qs, kNotNumber);
        if (!then.isEmpty()) {
            click(button(dialog, then.toLatin1().constData()));
            expectBox(dialog, u"NotNumberError"_qs, kNotNumber);
        }
        QCOMPARE(boxesText(dialog), u"0|0|3x"_qs);
        QCOMPARE(f.state.pending.countdownSeconds.toText(), u"3x"_qs);
        QCOMPARE(f.state.settings.countdownSeconds, 30);
        QCOMPARE(f.state.runtime.countdownRunning, 0);
        QCOMPARE(menuCaption(f), kTimerStartCaption);
    }

    // Start at 0:0:0 makes the length live but starts nothing, so the menu then starts
    // nothing either.
    void startAtZero()
    {
        ClockSettings stored;
        stored.countdownMinutes = 5;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        act(dialog, u"Button16"_qs);
        act(dialog, u"Button3"_qs);
        QCOMPARE(f.state.settings.countdownMinutes, 0);
        QCOMPARE(f.state.runtime.countdownRunning, 0);
        QVERIFY(button(dialog, "Button3")->isEnabled());
        f.clock->clockMenu().countdownAction()->trigger();
        QCOMPARE(f.state.runtime.countdownRunning, 0);
        QCOMPARE(menuCaption(f), kTimerStartCaption);
    }

    // Start with 0:1:5 shows the remaining time at once and counts it down with the
    // uptime; Stop clears it. The menu item follows both.
    void startAndStop()
    {
        ClockSettings stored;
        stored.countdownUsesFile = 0;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        act(dialog, u"Tmin=1"_qs);
        act(dialog, u"Tsec=5"_qs);
        click(radio(dialog, "Twav2"));
        act(dialog, u"Button3"_qs);
        QCOMPARE(f.state.settings.countdownMinutes, 1);
        QCOMPARE(f.state.settings.countdownSeconds, 5);
        QCOMPARE(f.state.settings.countdownUsesFile, 1);
        QCOMPARE(f.state.runtime.countdownRunning, 1);
        auto *leftT = part<QLabel>(dialog, u"LeftT"_qs);
        QCOMPARE(leftT->text(), u"残り 0時間 1分 5秒"_qs);
        QVERIFY(!button(dialog, "Button3")->isEnabled());
        QVERIFY(button(dialog, "Button4")->isEnabled());
        QCOMPARE(menuCaption(f), kTimerStopCaption);

        f.fakes.clock.advanceMs(1000);
        QTRY_COMPARE(leftT->text(), u"残り 0時間 1分 4秒"_qs);

        act(dialog, u"Button4"_qs);
        QCOMPARE(f.state.runtime.countdownRunning, 0);
        QCOMPARE(leftT->text(), QString());
        QVERIFY(button(dialog, "Button3")->isEnabled());
        QVERIFY(!button(dialog, "Button4")->isEnabled());
        QCOMPARE(menuCaption(f), kTimerStartCaption);
    }

    // The menu starts and stops the countdown while the dialog is open: the page shows it
    // at once, without waiting for a tick.
    void menuWhileOpen()
    {
        ClockSettings stored;
        stored.countdownSeconds = 30;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        showPageOf(box(dialog, 0));
        QAction *sTimer = f.clock->clockMenu().countdownAction();
        sTimer->trigger();
        QVERIFY(!button(dialog, "Button3")->isEnabled());
        QVERIFY(button(dialog, "Button4")->isEnabled());
        QCOMPARE(part<QLabel>(dialog, u"LeftT"_qs)->text(), u"残り 0時間 0分 30秒"_qs);
        sTimer->trigger();
        QVERIFY(button(dialog, "Button3")->isEnabled());
        QVERIFY(!button(dialog, "Button4")->isEnabled());
        QCOMPARE(part<QLabel>(dialog, u"LeftT"_qs)->text(), QString());
    }

    // The end sound: chosen, loaded and tried from the working copy, interrupting.
    void endSound()
    {
        QTemporaryDir files;
        const QString wave = files.filePath(u"end.wav"_qs);
        QVERIFY(QFile(wave).open(QIODevice::WriteOnly));
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        auto *twavFile = part<QLabel>(dialog, u"TwavFile"_qs);
        QCOMPARE(twavFile->text(), u"一般の警告音"_qs);
        click(radio(dialog, "Twav2"));
        QCOMPARE(f.state.pending.countdownUsesFile, 1);
        QCOMPARE(twavFile->text(), QString());
        click(button(dialog, "Button9"));
        click(button(dialog, "Button8"));
        answerOpenDialog(dialog, QString());
        QCOMPARE(f.state.pending.countdownSoundPath, QString());
        click(radio(dialog, "Twav1"));
        click(button(dialog, "Button8"));
        answerOpenDialog(dialog, wave);
        QCOMPARE(f.state.pending.countdownSoundPath, wave);
        QCOMPARE(f.state.pending.countdownUsesFile, 1);
        QVERIFY(radio(dialog, "Twav2")->isChecked());
        QCOMPARE(twavFile->text(), wave);
        click(button(dialog, "Button9"));
        click(radio(dialog, "Twav1"));
        click(button(dialog, "Button9"));
        QCOMPARE(f.fakes.sound.played,
                 (QList<Played>{{QString(), Overlap::Interrupt}, {wave, Overlap::Interrupt}, {u"beep"_qs}}));
        QCOMPARE(f.state.settings.countdownSoundPath, QString()); // nothing live before a commit
    }

    // A file picked by typing its name and Return in the completion list: the boxes are
    // still checked when they are left.
    void boxesCheckedAfterACompletedPick()
    {
        QTemporaryDir files;
        const QString wave = files.filePath(u"end.wav"_qs);
        QVERIFY(QFile(wave).open(QIODevice::WriteOnly));
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        click(button(dialog, "Button8"));
        completeInOpenDialog(dialog, wave);
        QCOMPARE(f.state.pending.countdownSoundPath, wave);
        act(dialog, u"Thr=12"_qs);
        QCOMPARE(boxesText(dialog), u"10|0|0"_qs);
        act(dialog, u"Tsec=75"_qs);
        QCOMPARE(boxesText(dialog), u"10|0|0"_qs);
    }
};

QTEST_MAIN(TestCountdownPage)
#include "tst_countdownpage.moc"
