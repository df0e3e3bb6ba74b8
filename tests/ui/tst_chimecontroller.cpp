#include "chimecontroller.h"
#include "countdown.h"
#include "fakes.h"
#include "settingmeanings.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ravix;
using ravix::test::FakeSound;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

Q_DECLARE_METATYPE(FakeSound::Played)

namespace {
const QDateTime kHour(QDate(2024, 3, 1), QTime(15, 0, 0, 200));
const QString kWave = QStringLiteral("/tmp/chime.wav");
} // namespace

class TestChimeController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soundOfASelector_data()
    {
        QTest::addColumn<bool>("tryVariant");
        QTest::addColumn<int>("selector");
        QTest::addColumn<QList<Played>>("played");
        const Played beep{QStringLiteral("beep"), Overlap::DropIfPlaying};
        QTest::newRow("chime 0: beep") << false << 0 << QList{beep};
        QTest::newRow("chime 1: file, never interrupting")
            << false << 1 << QList{Played{kWave, Overlap::DropIfPlaying}};
        QTest::newRow("chime 2: nothing") << false << 2 << QList<Played>{};
        QTest::newRow("try 0: beep") << true << 0 << QList{beep};
        QTest::newRow("try 1: file, interrupting") << true << 1 << QList{Played{kWave, Overlap::Interrupt}};
    }
    void soundOfASelector()
    {
        QFETCH(bool, tryVariant);
        QFETCH(int, selector);
        QFETCH(QList<Played>, played);
        SharedState state;
        FakeSound sound;
        ChimeController chimes(state, sound);
        if (tryVariant)
            chimes.tryChime(selector, kWave);
        else
            chimes.playChime(selector, kWave);
        QCOMPARE(sound.played, played);
    }

    // A chime starts its sound and Timer2; until Timer2 fires nothing else is raised,
    // afterwards the next chime sounds. Timer2 is found among the clock window's timers.
    void timer2HoldsOffAndRearms()
    {
        SharedState state;
        state.settings.hourlyChime = storedValue(HourlyChime::EveryHour);
        state.settings.hourlyUsesFile = storedValue(SoundSource::WaveFile);
        state.settings.hourlySoundPath = kWave;
        FakeSound sound;
        QObject window;
        ChimeController chimes(state, sound, &window);
        const QList<QTimer *> timers = window.findChildren<QTimer *>(QStringLiteral("Timer2"));
        QCOMPARE(timers.size(), 1);
        QTimer *timer2 = timers.first();
        QCOMPARE(timer2->interval(), 2000);
        QVERIFY(timer2->isSingleShot());
        QCOMPARE(timer2->timerType(), Qt::PreciseTimer);
        QVERIFY(!timer2->isActive());
        QSignalSpy rearmed(&chimes, &ChimeController::holdOffEnded);

        chimes.step(kHour, 5000);
        QCOMPARE(sound.played, (QList{Played{kWave, Overlap::DropIfPlaying}}));
        QVERIFY(timer2->isActive());
        QCOMPARE(state.runtime.chimeState, 9);

        chimes.step(kHour.addMSecs(500), 5500);
        QCOMPARE(sound.played.size(), 1);

        // Let the timer itself end the hold-off, without waiting two seconds.
        timer2->start(1);
        QTRY_COMPARE(state.runtime.chimeState, 0);
        QVERIFY(!timer2->isActive());
        QCOMPARE(rearmed.size(), 1); // so that the window looks for chimes at once
        chimes.step(kHour.addMSecs(700), 5700);
        QCOMPARE(sound.played.size(), 2);

        // The clock closing stops the hold-off where it is.
        QVERIFY(timer2->isActive());
        chimes.stop();
        QVERIFY(!timer2->isActive());
    }

    // The menu item's caption follows the countdown: started and stopped by the
    // command, reset when the tick finds the end, sounding or not.
    void countdownCaption_data()
    {
        QTest::addColumn<qint64>("stepMs"); // between ticks
        QTest::addColumn<bool>("sounds");
        QTest::newRow("end second seen") << 500LL << true;
        QTest::newRow("woken after the end") << 4000LL << false;
    }
    void countdownCaption()
    {
        QFETCH(qint64, stepMs);
        QFETCH(bool, sounds);
        SharedState state;
        state.settings.countdownSeconds = 3;
        state.settings.countdownUsesFile = storedValue(SoundSource::Beep);
        FakeSound sound;
        ChimeController chimes(state, sound);
        QSignalSpy captions(&chimes, &ChimeController::countdownCaptionChanged);
        QSignalSpy running(&chimes, &ChimeController::countdownRunningChanged);
        const qint64 startMs = (qint64(1) << 32) + 250;

        chimes.toggleCountdown(startMs);
        chimes.toggleCountdown(startMs + 100);
        chimes.toggleCountdown(startMs + 200);
        QCOMPARE(state.runtime.countdownRunning, 1);
        for (qint64 ms = 0; ms <= 4000; ms += stepMs)
            chimes.step(kHour.addSecs(60).addMSecs(ms), startMs + 200 + ms);
        QCOMPARE(state.runtime.countdownRunning, 0);
        const QList<Played> beep{Played{QStringLiteral("beep"), Overlap::DropIfPlaying}};
        QCOMPARE(sound.played, sounds ? beep : QList<Played>{});

        QStringList seen;
        for (const QList<QVariant> &args : std::as_const(captions))
            seen << args.at(0).toString();
        QCOMPARE(seen,
                 (QStringList{kTimerStopCaption, kTimerStartCaption, kTimerStopCaption, kTimerStartCaption}));
        QList<bool> states;
        for (const QList<QVariant> &args : std::as_const(running))
            states << args.at(0).toBool();
        QCOMPARE(states, (QList{true, false, true, false}));
    }

    // The settings dialog's Start arms from the live length and tells the menu; its Stop
    // stops without a sound.
    void countdownFromTheDialog()
    {
        SharedState state;
        state.settings.countdownMinutes = 1;
        state.settings.countdownSeconds = 5;
        FakeSound sound;
        ChimeController chimes(state, sound);
        QSignalSpy captions(&chimes, &ChimeController::countdownCaptionChanged);
        QSignalSpy running(&chimes, &ChimeController::countdownRunningChanged);
        chimes.startCountdown(10400);
        QCOMPARE(state.runtime.countdownRunning, 1);
        QCOMPARE(state.runtime.countdownTarget, 75);
        QCOMPARE(captions.last().at(0).toString(), kTimerStopCaption);
        QCOMPARE(running.last().at(0).toBool(), true);
        chimes.stopCountdown();
        QCOMPARE(state.runtime.countdownRunning, 0);
        QCOMPARE(captions.last().at(0).toString(), kTimerStartCaption);
        QCOMPARE(running.size(), 2);
        QCOMPARE(running.last().at(0).toBool(), false);
        QVERIFY(sound.played.isEmpty());
    }

    // The length is all zero: the command leaves the countdown stopped.
    void countdownWithoutLength()
    {
        SharedState state;
        FakeSound sound;
        ChimeController chimes(state, sound);
        QSignalSpy captions(&chimes, &ChimeController::countdownCaptionChanged);
        chimes.toggleCountdown(1000);
        QCOMPARE(state.runtime.countdownRunning, 0);
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions.at(0).at(0).toString(), kTimerStartCaption);
    }
};

QTEST_MAIN(TestChimeController)
#include "tst_chimecontroller.moc"
