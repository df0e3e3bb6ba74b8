#include "settingsfixture.h"

#include <QTemporaryDir>

using namespace ravix;
using namespace ravix::test;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

namespace {

const QString kNotNumber = QStringLiteral("ﾊﾞﾘｱﾝﾄの型変換が不正です");

// The page's controls, by what they do for the user.
constexpr char kHoursBox[] = "Thr";
constexpr char kMinutesBox[] = "Tmin";
constexpr char kSecondsBox[] = "Tsec";
constexpr char kStart[] = "Button3";
constexpr char kStop[] = "Button4";
constexpr char kHoursUp[] = "Button10";
constexpr char kHoursDown[] = "Button11";
constexpr char kMinutesUp[] = "Button12";
constexpr char kMinutesDown[] = "Button13";
constexpr char kSecondsUp[] = "Button14";
constexpr char kSecondsDown[] = "Button15";
constexpr char kReset[] = "Button16";
constexpr char kBeep[] = "Twav1";
constexpr char kWave[] = "Twav2";
constexpr char kLoadSound[] = "Button8";
constexpr char kTrySound[] = "Button9";
constexpr char kSoundLabel[] = "TwavFile";
constexpr char kLeft[] = "LeftT";

QString boxesText(const DialogDriver &d)
{
    return d.text(kHoursBox) + u'|' + d.text(kMinutesBox) + u'|' + d.text(kSecondsBox);
}
QString pendingText(const PendingSettings &p)
{
    return p.countdownHours.toText() + u'|' + p.countdownMinutes.toText() + u'|' +
           p.countdownSeconds.toText();
}
QString menuCaption(const SettingsFixture &f)
{
    return f.item(u"STimer"_qs)->text();
}

// The countdown stands: the page shows no time left and offers Start, and the menu item
// starts it.
void expectStanding(const SettingsFixture &f, const DialogDriver &d)
{
    QVERIFY(!f.state.countdown.running());
    QCOMPARE(d.text(kLeft), QString());
    QVERIFY(d.isEnabled(kStart));
    QVERIFY(!d.isEnabled(kStop));
    QCOMPARE(menuCaption(f), kTimerStartCaption);
}

// The countdown runs with `left` shown: the page offers Stop, and the menu item stops it.
void expectRunning(const SettingsFixture &f, const DialogDriver &d, const QString &left)
{
    QVERIFY(f.state.countdown.running());
    QCOMPARE(d.text(kLeft), left);
    QVERIFY(!d.isEnabled(kStart));
    QVERIFY(d.isEnabled(kStop));
    QCOMPARE(menuCaption(f), kTimerStopCaption);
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
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hours 12") << Steps{step::enter(kHoursBox, u"12"_qs)} << "10|0|0";
        QTest::newRow("minutes 75") << Steps{step::enter(kMinutesBox, u"75"_qs)} << "1|0|3";
        QTest::newRow("hours 10, then minutes 30")
            << Steps{step::enter(kHoursBox, u"10"_qs), step::enter(kMinutesBox, u"30"_qs)} << "10|0|3";
        QTest::newRow("minutes 30, then hours 10")
            << Steps{step::enter(kMinutesBox, u"30"_qs), step::enter(kHoursBox, u"10"_qs)} << "10|30|3";
        QTest::newRow("seconds empty") << Steps{step::enter(kSecondsBox, QString())} << "1|2|0";
        QTest::newRow("negative minutes") << Steps{step::enter(kMinutesBox, u"-4"_qs)} << "1|0|3";
        QTest::newRow("hours up to the limit")
            << Steps{step::enter(kHoursBox, u"9"_qs), step::click(kHoursUp), step::click(kHoursUp)}
            << "10|2|3";
        QTest::newRow("hours down at 0")
            << Steps{step::enter(kHoursBox, u"0"_qs), step::click(kHoursDown)} << "0|2|3";
        // The minutes box is left for the arrow, which clears it at 10 hours first.
        QTest::newRow("minutes up at 10 hours")
            << Steps{step::enter(kHoursBox, u"10"_qs), step::click(kMinutesUp)} << "10|0|3";
        QTest::newRow("seconds up at 59, no carry")
            << Steps{step::enter(kSecondsBox, u"59"_qs), step::click(kSecondsUp)} << "1|2|59";
        QTest::newRow("seconds down") << Steps{step::click(kSecondsDown)} << "1|2|2";
        QTest::newRow("minutes down at 0")
            << Steps{step::enter(kMinutesBox, u"0"_qs), step::click(kMinutesDown)} << "1|0|3";
        QTest::newRow("reset") << Steps{step::click(kReset)} << "0|0|0";
    }
    void lengthEdits()
    {
        QFETCH(Steps, steps);
        QFETCH(QString, shown);
        ClockSettings stored;
        stored.countdownHours = 1;
        stored.countdownMinutes = 2;
        stored.countdownSeconds = 3;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        QCOMPARE(boxesText(d), u"1|2|3"_qs);
        perform(d, steps);
        QCOMPARE(boxesText(d), shown);
        QCOMPARE(pendingText(f.state.pending), shown);
        QVERIFY(!d.shownBox("NotNumberError"));
        QCOMPARE(f.state.settings.countdownHours, 1); // nothing is live before Start or a commit
    }

    // Minutes 30 first, then hours 10, and the hours box left for Start: the countdown
    // lasts 10 h 30 min. It still runs a second before and ends with its sound in that
    // very second.
    void armedLengthIsTheOneShown()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.enter(kMinutesBox, u"30"_qs);
        d.type(kHoursBox, u"10"_qs);
        d.click(kStart);
        QCOMPARE(boxesText(d), u"10|30|0"_qs);
        QCOMPARE(d.text(kLeft), u"残り 10時間 30分 0秒"_qs);
        const QDateTime startedAt = f.fakes.clock.now();
        const qint64 startUptimeMs = f.fakes.clock.uptimeMs();
        const qint64 lengthMs = (10 * 60 + 30) * 60 * 1000;
        for (const qint64 after : {lengthMs - 1000, lengthMs}) {
            f.fakes.clock.jump(startedAt.addMSecs(after), startUptimeMs + after);
            QCOMPARE(f.state.countdown.running(), after < lengthMs);
            QCOMPARE(f.fakes.sound.played.size(), after < lengthMs ? 0 : 1);
        }
    }

    // Text that is not a number: the field check, an arrow and Start refuse it with the
    // error box; the box keeps its text and nothing live changes.
    void notANumber_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("leaving the box") << QString();
        QTest::newRow("seconds arrow") << QString::fromLatin1(kSecondsUp);
        QTest::newRow("start") << QString::fromLatin1(kStart);
    }
    void notANumber()
    {
        QFETCH(QString, then);
        ClockSettings stored;
        stored.countdownSeconds = 30;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        d.enter(kSecondsBox, u"3x"_qs);
        d.expectBox("NotNumberError", kNotNumber);
        if (!then.isEmpty()) {
            d.click(then);
            d.expectBox("NotNumberError", kNotNumber);
        }
        QCOMPARE(boxesText(d), u"0|0|3x"_qs);
        QCOMPARE(f.state.pending.countdownSeconds.toText(), u"3x"_qs);
        QCOMPARE(f.state.settings.countdownSeconds, 30);
        expectStanding(f, d);
    }

    // Start at 0:0:0 makes the length live but starts nothing, so the menu then starts
    // nothing either.
    void startAtZero()
    {
        ClockSettings stored;
        stored.countdownMinutes = 5;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        d.click(kReset);
        d.click(kStart);
        QCOMPARE(f.state.settings.countdownMinutes, 0);
        expectStanding(f, d);
        f.item(u"STimer"_qs)->trigger();
        expectStanding(f, d);
    }

    // Start with 0:1:5 shows the remaining time at once and counts it down with the
    // uptime; Stop clears it. The menu item follows both.
    void startAndStop()
    {
        ClockSettings stored;
        stored.countdownUsesFile = storedValue(SoundSource::Beep);
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        d.enter(kMinutesBox, u"1"_qs);
        d.enter(kSecondsBox, u"5"_qs);
        d.click(kWave);
        d.click(kStart);
        QCOMPARE(f.state.settings.countdownMinutes, 1);
        QCOMPARE(f.state.settings.countdownSeconds, 5);
        QCOMPARE(soundSource(f.state.settings.countdownUsesFile), SoundSource::WaveFile);
        expectRunning(f, d, u"残り 0時間 1分 5秒"_qs);

        f.fakes.clock.advanceMs(1000);
        QTRY_COMPARE(d.text(kLeft), u"残り 0時間 1分 4秒"_qs);

        d.click(kStop);
        expectStanding(f, d);
    }

    // The menu starts and stops the countdown while the dialog is open on this page: the
    // page shows it at once, without waiting for a tick.
    void menuWhileOpen()
    {
        ClockSettings stored;
        stored.countdownSeconds = 30;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        d.showPageOf(kHoursBox);
        QAction *sTimer = f.item(u"STimer"_qs);
        sTimer->trigger();
        expectRunning(f, d, u"残り 0時間 0分 30秒"_qs);
        sTimer->trigger();
        expectStanding(f, d);
    }

    // The end sound: chosen, loaded and tried from the working copy, interrupting.
    void endSound()
    {
        SettingsFixture f;
        const QString wave = f.soundFile(u"end.wav"_qs);
        const DialogDriver d(f.open());
        QCOMPARE(d.text(kSoundLabel), u"一般の警告音"_qs);
        d.click(kWave);
        QCOMPARE(soundSource(f.state.pending.countdownUsesFile), SoundSource::WaveFile);
        QCOMPARE(d.text(kSoundLabel), QString());
        d.click(kTrySound);
        d.click(kLoadSound);
        d.answerOpenDialog(QString());
        QCOMPARE(f.state.pending.countdownSoundPath, QString());
        d.click(kBeep);
        d.click(kLoadSound);
        d.answerOpenDialog(wave);
        QCOMPARE(f.state.pending.countdownSoundPath, wave);
        QCOMPARE(soundSource(f.state.pending.countdownUsesFile), SoundSource::WaveFile);
        QVERIFY(d.isChecked(kWave));
        QCOMPARE(d.text(kSoundLabel), wave);
        d.click(kTrySound);
        d.click(kBeep);
        d.click(kTrySound);
        QCOMPARE(f.fakes.sound.played,
                 (QList<Played>{{QString(), Overlap::Interrupt}, {wave, Overlap::Interrupt}, {u"beep"_qs}}));
        QCOMPARE(f.state.settings.countdownSoundPath, QString()); // nothing live before a commit
    }

    // A file picked by typing its name and Return in the completion list: the boxes are
    // still checked when they are left.
    void boxesCheckedAfterACompletedPick()
    {
        SettingsFixture f;
        const QString wave = f.soundFile(u"end.wav"_qs);
        const DialogDriver d(f.open());
        d.click(kLoadSound);
        d.completeInOpenDialog(wave);
        QCOMPARE(f.state.pending.countdownSoundPath, wave);
        d.enter(kHoursBox, u"12"_qs);
        QCOMPARE(boxesText(d), u"10|0|0"_qs);
        d.enter(kSecondsBox, u"75"_qs);
        QCOMPARE(boxesText(d), u"10|0|0"_qs);
    }
};

QTEST_MAIN(TestCountdownPage)
#include "tst_countdownpage.moc"
