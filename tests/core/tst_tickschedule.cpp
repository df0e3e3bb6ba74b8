#include "tickschedule.h"

#include <QSet>
#include <QTest>
#include <algorithm>
#include <utility>

using namespace ravix;

class TestTickSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextTick_data()
    {
        QTest::addColumn<qint64>("wallMsOfDay");
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<bool>("faceShowsUptime");
        QTest::addColumn<bool>("showsMs");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("expectedWhenOtherChimes");

        QTest::newRow("wall second") << qint64(43200500) << qint64(10000) << false << false << 501 << 501;
        QTest::newRow("uptime second first, far from the face's")
            << qint64(43200100) << qint64(10700) << false << false << 901 << 301;
        QTest::newRow("uptime second close after the face's")
            << qint64(43200005) << qint64(10975) << false << false << 26 << 26;
        QTest::newRow("both one ms before") << qint64(43200999) << qint64(10999) << false << false << 2 << 2;
        QTest::newRow("both just begun")
            << qint64(43200000) << qint64(10000) << false << false << 1001 << 1001;
        QTest::newRow("last ms of the day") << qint64(86399999) << qint64(10500) << false << false << 2 << 2;
        QTest::newRow("uptime face") << qint64(43200700) << qint64(10500) << true << false << 501 << 301;
        QTest::newRow("uptime face, wall second close after")
            << qint64(43200990) << qint64(10010) << true << false << 11 << 11;
        QTest::newRow("uptime past 2^31 ms")
            << qint64(0) << qint64(3000000000250) << true << false << 751 << 751;
        QTest::newRow("ms face capped") << qint64(43200500) << qint64(10000) << false << true << 16 << 16;
        QTest::newRow("ms face, boundary nearer")
            << qint64(43200995) << qint64(10000) << false << true << 6 << 6;
    }
    void nextTick()
    {
        QFETCH(qint64, wallMsOfDay);
        QFETCH(qint64, uptimeMs);
        QFETCH(bool, faceShowsUptime);
        QFETCH(bool, showsMs);
        QFETCH(int, expected);
        QFETCH(int, expectedWhenOtherChimes);
        QCOMPARE(msUntilNextTick(wallMsOfDay, uptimeMs, faceShowsUptime, false, showsMs), expected);
        QCOMPARE(msUntilNextTick(wallMsOfDay, uptimeMs, faceShowsUptime, true, showsMs),
                 expectedWhenOtherChimes);
    }

    // Following the schedule from any offset between the two clocks, with every other
    // tick late by less than the tolerance, the tick sees every second of both, and the
    // face's second within 1 ms (plus the lateness) after it has begun.
    void everySecondIsSeen_data()
    {
        QTest::addColumn<qint64>("wallStart");
        QTest::addColumn<qint64>("uptimeStart");
        QTest::addColumn<bool>("faceShowsUptime");
        QTest::addColumn<int>("lateness");
        QTest::newRow("in step") << qint64(0) << qint64(0) << false << 0;
        QTest::newRow("uptime 1 ms ahead") << qint64(5000) << qint64(7001) << false << 0;
        QTest::newRow("half a second apart, late ticks") << qint64(43200250) << qint64(750) << false << 45;
        QTest::newRow("uptime 30 ms after the wall, late ticks")
            << qint64(86390000) << qint64(970) << false << 45;
        QTest::newRow("uptime 60 ms after the wall, late ticks")
            << qint64(1000) << qint64(940) << false << 45;
        QTest::newRow("uptime face, wall 20 ms after, late ticks")
            << qint64(980) << qint64(3000) << true << 45;
    }
    void everySecondIsSeen()
    {
        QFETCH(qint64, wallStart);
        QFETCH(qint64, uptimeStart);
        QFETCH(bool, faceShowsUptime);
        QFETCH(int, lateness);
        constexpr qint64 span = 20000;
        QSet<qint64> wallSeconds;
        QSet<qint64> uptimeSeconds;
        const qint64 faceStart = faceShowsUptime ? uptimeStart : wallStart;
        QSet<qint64> &faceSeconds = faceShowsUptime ? uptimeSeconds : wallSeconds;
        bool late = false;
        for (qint64 elapsed = 0; elapsed < span;) {
            const qint64 wall = wallStart + elapsed;
            const qint64 uptime = uptimeStart + elapsed;
            const qint64 face = faceStart + elapsed;
            if (!faceSeconds.contains(face / 1000) && elapsed > 0)
                QVERIFY2(face % 1000 <= 1 + lateness, qPrintable(QString::number(face)));
            wallSeconds.insert(wall / 1000);
            uptimeSeconds.insert(uptime / 1000);
            elapsed += msUntilNextTick(wall % 86400000, uptime, faceShowsUptime, false, false) +
                       (late ? lateness : 0);
            late = !late;
        }
        // No second skipped: the seconds seen run without a gap to the end of the span.
        for (const auto &[seen, start] :
             {std::pair{wallSeconds, wallStart}, std::pair{uptimeSeconds, uptimeStart}}) {
            const qint64 first = start / 1000;
            const qint64 last = *std::max_element(seen.cbegin(), seen.cend());
            QCOMPARE(seen.size(), qsizetype(last - first + 1));
            QVERIFY(last >= (start + span) / 1000 - 1);
        }
    }

    void otherBaseChimes_data()
    {
        QTest::addColumn<int>("timeType1");
        QTest::addColumn<int>("armTime");
        QTest::addColumn<int>("wt4");
        QTest::addColumn<int>("countdownRunning");
        QTest::addColumn<bool>("chimes");
        QTest::newRow("defaults") << 0 << 0 << 0 << 0 << false;
        QTest::newRow("hourly chime under a time face") << 0 << 1 << 0 << 0 << false;
        QTest::newRow("elapsed chime under a time face") << 0 << 0 << 1 << 0 << true;
        QTest::newRow("countdown under a time face") << 0 << 0 << 0 << 1 << true;
        QTest::newRow("set time under an uptime face") << 1 << 5 << 0 << 0 << true;
        QTest::newRow("no hourly chime under an uptime face") << 1 << 6 << 1 << 1 << false;
        QTest::newRow("hidden clock counting down") << 2 << 0 << 0 << 1 << true;
    }
    void otherBaseChimes()
    {
        QFETCH(int, timeType1);
        QFETCH(int, armTime);
        QFETCH(int, wt4);
        QFETCH(int, countdownRunning);
        QFETCH(bool, chimes);
        ClockSettings s;
        s.TimeType1 = timeType1;
        s.ARMTIME = armTime;
        s.WT4 = wt4;
        ClockRuntime r;
        r.CountdownRunning = countdownRunning;
        QCOMPARE(ravix::otherBaseChimes(s, r), chimes);
    }

    void motionMayMove_data()
    {
        QTest::addColumn<int>("timeType1");
        QTest::addColumn<int>("fixviewxy");
        QTest::addColumn<int>("MRL");
        QTest::addColumn<int>("MUD");
        QTest::addColumn<bool>("mayMove");
        QTest::newRow("still by default") << 0 << 0 << 0 << 0 << false;
        QTest::newRow("drifts left") << 0 << 0 << 1 << 0 << true;
        QTest::newRow("bounces up and down") << 1 << 0 << 0 << 3 << true;
        QTest::newRow("unknown modes do nothing") << 0 << 0 << 4 << -1 << false;
        QTest::newRow("pinned") << 0 << 1 << 0 << 0 << true;
        QTest::newRow("unknown placement") << 0 << 2 << 1 << 1 << false;
        QTest::newRow("hidden clock") << 2 << 0 << 1 << 1 << false;
    }
    void motionMayMove()
    {
        QFETCH(int, timeType1);
        QFETCH(int, fixviewxy);
        QFETCH(int, MRL);
        QFETCH(int, MUD);
        QFETCH(bool, mayMove);
        ClockSettings s;
        s.TimeType1 = timeType1;
        s.fixviewxy = fixviewxy;
        s.MRL = MRL;
        s.MUD = MUD;
        QCOMPARE(motionStepMayMove(s), mayMove);
    }

    void motionTimerPeriod_data()
    {
        QTest::addColumn<int>("MSP");
        QTest::addColumn<int>("MRL");
        QTest::addColumn<int>("dragging");
        QTest::addColumn<MotionTimer>("timer");
        QTest::newRow("drifting") << 40 << 1 << 0 << MotionTimer{40, true};
        QTest::newRow("nothing to move") << 40 << 0 << 0 << MotionTimer{40, false};
        QTest::newRow("during a drag") << 40 << 1 << 1 << MotionTimer{40, false};
        QTest::newRow("period 0 stops rather than spins") << 0 << 1 << 0 << MotionTimer{1, false};
        QTest::newRow("negative period") << -5 << 1 << 0 << MotionTimer{1, false};
    }
    void motionTimerPeriod()
    {
        QFETCH(int, MSP);
        QFETCH(int, MRL);
        QFETCH(int, dragging);
        QFETCH(MotionTimer, timer);
        ClockSettings s;
        s.MSP = MSP;
        s.MRL = MRL;
        ClockRuntime r;
        r.Dragging = dragging;
        QCOMPARE(motionTimer(s, r), timer);
    }
};

QTEST_APPLESS_MAIN(TestTickSchedule)
#include "tst_tickschedule.moc"
