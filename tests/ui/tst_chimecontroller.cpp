#include "chimecontroller.h"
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
        QSignalSpy rearmed(&chimes, &ChimeController::nextChimeMoved);

        chimes.step(kHour, 5000);
        QCOMPARE(sound.played, (QList{Played{kWave, Overlap::DropIfPlaying}}));
        QVERIFY(timer2->isActive());

        chimes.step(kHour.addMSecs(500), 5500);
        QCOMPARE(sound.played.size(), 1);

        // Let the timer itself end the hold-off, without waiting two seconds.
        timer2->start(1);
        QTRY_COMPARE(rearmed.size(), 1); // so that the window looks for chimes at once
        QVERIFY(!timer2->isActive());
        chimes.step(kHour.addMSecs(700), 5700);
        QCOMPARE(sound.played.size(), 2);

        // The clock closing stops the hold-off where it is.
        QVERIFY(timer2->isActive());
        chimes.stop();
        QVERIFY(!timer2->isActive());
    }

    // The countdown started from the menu ends at the tick that finds its end second,
    // sounding, or silently when that second went by unseen; either way it is told, and
    // whatever starts or stops it moves the tick's next chime.
    void countdownEndsInTheStep_data()
    {
        QTest::addColumn<qint64>("stepMs"); // between ticks
        QTest::addColumn<bool>("sounds");
        QTest::newRow("end second seen") << 500LL << true;
        QTest::newRow("woken after the end") << 4000LL << false;
    }
    void countdownEndsInTheStep()
    {
        QFETCH(qint64, stepMs);
        QFETCH(bool, sounds);
        SharedState state;
        state.settings.countdownSeconds = 3;
        state.settings.countdownUsesFile = storedValue(SoundSource::Beep);
        FakeSound sound;
        ChimeController chimes(state, sound);
        QSignalSpy moved(&chimes, &ChimeController::nextChimeMoved);
        QSignalSpy running(&state.countdown, &Countdown::runningChanged);
        const qint64 startMs = (qint64(1) << 32) + 250;

        state.countdown.toggle(state.settings, startMs);
        state.countdown.toggle(state.settings, startMs + 100);
        state.countdown.toggle(state.settings, startMs + 200);
        QVERIFY(state.countdown.running());
        QCOMPARE(moved.size(), 3);
        for (qint64 ms = 0; ms <= 4000; ms += stepMs)
            chimes.step(kHour.addSecs(60).addMSecs(ms), startMs + 200 + ms);
        QVERIFY(!state.countdown.running());
        const QList<Played> beep{Played{QStringLiteral("beep"), Overlap::DropIfPlaying}};
        QCOMPARE(sound.played, sounds ? beep : QList<Played>{});

        QList<bool> states;
        for (const QList<QVariant> &args : std::as_const(running))
            states << args.at(0).toBool();
        QCOMPARE(states, (QList{true, false, true, false}));
    }

    // A countdown stopped before its end sounds nothing at that end.
    void stoppedCountdownIsSilent()
    {
        SharedState state;
        state.settings.countdownUsesFile = storedValue(SoundSource::Beep);
        FakeSound sound;
        ChimeController chimes(state, sound);
        state.countdown.start(10400, 0, 1, 5);
        chimes.step(kHour.addSecs(60), 10400);
        state.countdown.stop();
        chimes.step(kHour.addSecs(125), 75000);
        chimes.step(kHour.addSecs(126), 76000);
        QVERIFY(sound.played.isEmpty());
    }
};

QTEST_MAIN(TestChimeController)
#include "tst_chimecontroller.moc"
