/*
 * Checks the rules for choosing a sound, dropping a late one and pausing between connection
 * attempts, all as tables of cases. Qt Test runs each slot once per row of the matching _data
 * function, and QFETCH finds the columns by name, so names and types must agree in both. The
 * timing rules receive their instants as arguments, so long waits are simulated by arithmetic and
 * nothing sleeps.
 */
#include "soundrules.h"

#include <QTest>

using namespace ravix;
using namespace std::chrono_literals;
using Overlap = SoundPlayer::Overlap;
using Sound = SoundPlan::Sound;

// Lets these types serve as table columns; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(SoundKind)
Q_DECLARE_METATYPE(Overlap)
Q_DECLARE_METATYPE(Sound)

namespace {

// One attempt to connect: how long it took and whether it failed.
struct Attempt
{
    std::chrono::milliseconds took;
    // Defaults to true, so a row writes {3ms} for a failure and spells out false only for a
    // connection.
    bool failed = true;
};

} // namespace

Q_DECLARE_METATYPE(QList<Attempt>)

class TestSoundRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What becomes of a sound, by what is asked and what plays.
    void plan_data()
    {
        QTest::addColumn<SoundKind>("kind");
        QTest::addColumn<Overlap>("overlap");
        QTest::addColumn<bool>("fileIsRegular");
        QTest::addColumn<bool>("ownFilePlays");
        QTest::addColumn<bool>("stopOwnFile");
        QTest::addColumn<Sound>("sound");
        const auto Beep = SoundKind::Beep;
        const auto Wave = SoundKind::Wave;
        const auto Drop = Overlap::DropIfPlaying;
        const auto Cut = Overlap::Interrupt;
        // A beep neither waits for nor stops a file that is playing.
        QTest::newRow("beep") << Beep << Drop << false << false << false << Sound::Beep;
        QTest::newRow("beep over a file of ours") << Beep << Drop << false << true << false << Sound::Beep;
        QTest::newRow("chime") << Wave << Drop << true << false << false << Sound::File;
        QTest::newRow("chime, no regular file") << Wave << Drop << false << false << false << Sound::Beep;
        QTest::newRow("chime while ours plays") << Wave << Drop << true << true << false << Sound::None;
        // Dropping wins over the fallback: with a file of ours playing, not even the beep is
        // heard.
        QTest::newRow("chime, no regular file, while ours plays")
            << Wave << Drop << false << true << false << Sound::None;
        QTest::newRow("try") << Wave << Cut << true << false << false << Sound::File;
        QTest::newRow("try, no regular file") << Wave << Cut << false << false << false << Sound::Beep;
        QTest::newRow("try while ours plays") << Wave << Cut << true << true << true << Sound::File;
        // The playing file is stopped even though only a beep replaces it.
        QTest::newRow("try, no regular file, while ours plays")
            << Wave << Cut << false << true << true << Sound::Beep;
    }
    void plan()
    {
        QFETCH(SoundKind, kind);
        QFETCH(Overlap, overlap);
        QFETCH(bool, fileIsRegular);
        QFETCH(bool, ownFilePlays);
        QFETCH(bool, stopOwnFile);
        QFETCH(Sound, sound);
        const SoundPlan plan = planSound(
            {.kind = kind, .overlap = overlap, .fileIsRegular = fileIsRegular, .ownFilePlays = ownFilePlays});
        QCOMPARE(plan.stopOwnFile, stopOwnFile);
        QCOMPARE(plan.sound, sound);
    }

    void stillWanted_data()
    {
        QTest::addColumn<int>("waitedMs");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("at once") << 0 << true;
        // The limit is inclusive: 2000 ms still counts, 2001 ms does not.
        QTest::newRow("at the limit") << 2000 << true;
        QTest::newRow("past the limit") << 2001 << false;
        QTest::newRow("long after") << 60000 << false;
    }
    void stillWanted()
    {
        QFETCH(int, waitedMs);
        QFETCH(bool, wanted);
        // One reading of the clock serves both arguments, so the wait is exactly waitedMs however
        // slowly the test runs.
        const SoundClock::time_point asked = SoundClock::now();
        QCOMPARE(soundStillWanted(asked, asked + std::chrono::milliseconds(waitedMs)), wanted);
    }

    // After these attempts, each made once the server may be asked again: how long the
    // next sound leaves the server alone (0: it asks at once).
    void serverRetry_data()
    {
        QTest::addColumn<QList<Attempt>>("attempts");
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("no attempt yet") << QList<Attempt>{} << 0;
        QTest::newRow("refused at once") << QList<Attempt>{{3ms}} << 0;
        // Failures under 1000 ms never build up a pause, however many follow each other; 999 ms is
        // the last such value.
        QTest::newRow("refused at once, again and again")
            << QList<Attempt>{{3ms}, {2ms}, {5ms}, {999ms}} << 0;
        QTest::newRow("kept waiting") << QList<Attempt>{{1000ms}} << 10000;
        QTest::newRow("kept waiting twice") << QList<Attempt>{{1000ms}, {30000ms}} << 20000;
        // The pause doubles from 10 s through 20, 40, 80 and 160; the sixth failure would give 320
        // s and is held at 300, as is the seventh.
        QTest::newRow("kept waiting, at most five minutes")
            << QList<Attempt>{{30s}, {30s}, {30s}, {30s}, {30s}, {30s}, {30s}} << 300000;
        QTest::newRow("kept waiting, then refused at once") << QList<Attempt>{{30s}, {30s}, {3ms}} << 0;
        // The quick refusal resets the doubling, so the last wait gives 10 s again instead of 40
        // s.
        QTest::newRow("kept waiting, then refused, then kept waiting")
            << QList<Attempt>{{30s}, {30s}, {3ms}, {30s}} << 10000;
        QTest::newRow("kept waiting, then connected") << QList<Attempt>{{30s}, {30s}, {5ms, false}} << 0;
        QTest::newRow("connected, lost, kept waiting") << QList<Attempt>{{5ms, false}, {30s}} << 10000;
    }
    void serverRetry()
    {
        QFETCH(QList<Attempt>, attempts);
        QFETCH(int, pauseMs);
        ServerRetry retry;
        SoundClock::time_point now = SoundClock::now();
        for (const Attempt &attempt : attempts) {
            // Moves past any pause the previous attempt left, so each attempt starts when asking
            // is allowed.
            now += ServerRetry::kLongestPause;
            const SoundClock::time_point began = now;
            now += attempt.took;
            if (attempt.failed)
                retry.failed(began, now);
            else
                retry.connected();
        }
        // Pins the pause to the millisecond, counted from the attempt's end: refused 1 ms before,
        // allowed at the exact instant. A zero pause has no earlier instant to test.
        if (pauseMs > 0)
            QVERIFY(!retry.mayAsk(now + std::chrono::milliseconds(pauseMs) - 1ms));
        QVERIFY(retry.mayAsk(now + std::chrono::milliseconds(pauseMs)));
    }
};

// Creates no application object, so the tested rules must work without one.
QTEST_APPLESS_MAIN(TestSoundRules)
#include "tst_soundrules.moc"
