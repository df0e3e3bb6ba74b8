/*
 * Checks when the clock's drift runs, how long its timer waits and how many steps each run of the
 * timer makes. Uptimes are passed in as plain numbers, so nothing waits and the results are exact.
 * follow() takes the settings and decides whether to start, go on or stop, and stepsDue() then
 * counts from the start that was made, so the order of calls matters within a test.
 */
#include "driftschedule.h"
#include "settingmeanings.h"

#include <QTest>

using namespace ravix;

class TestDriftSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whether the clock's drift runs, and how often its timer does.
    void follow_data()
    {
        QTest::addColumn<int>("motionPeriodMs");
        QTest::addColumn<int>("horizontalMotion");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("periodMs");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("drifting") << 40 << 1 << false << true << 40 << 40;
        QTest::newRow("nothing to move") << 40 << 0 << false << false << 40 << 40;
        QTest::newRow("during a drag") << 40 << 1 << true << false << 40 << 40;
        // Zero and negative periods come out as 1 ms but must not run the drift.
        QTest::newRow("period 0 stops rather than spins") << 0 << 1 << false << false << 1 << 1;
        QTest::newRow("negative period") << -5 << 1 << false << false << 1 << 1;
        // The timer waits a whole frame while the period stays 15, and stepsDue() works off the
        // steps by the period.
        QTest::newRow("a period below a frame: once a frame")
            << 15 << 1 << false << true << 15 << kDriftFrameMs;
        QTest::newRow("a period of a frame: step by step") << 16 << 1 << false << true << 16 << 16;
    }
    void follow()
    {
        QFETCH(int, motionPeriodMs);
        QFETCH(int, horizontalMotion);
        QFETCH(bool, dragging);
        QFETCH(bool, runs);
        QFETCH(int, periodMs);
        QFETCH(int, intervalMs);
        ClockSettings s;
        s.motionPeriodMs = motionPeriodMs;
        s.horizontalMotion = horizontalMotion;
        DriftSchedule drift;
        QCOMPARE(drift.follow(s, dragging, 1000, false), runs);
        QCOMPARE(drift.running(), runs);
        QCOMPARE(drift.periodMs(), periodMs);
        QCOMPARE(drift.timerIntervalMs(), intervalMs);
    }

    // A running drift is started anew only when it has to be: its steps count from the
    // start, so a needless start would lose the steps of the frame under way.
    void followStartsAnewOnlyWhenItMust()
    {
        ClockSettings s;
        s.horizontalMotion = storedValue(HorizontalMotion::Leftward);
        s.motionPeriodMs = 5;
        DriftSchedule drift;
        // follow() returns true when it makes a new start, and false both when the drift just goes
        // on and when it stops.
        QVERIFY(drift.follow(s, false, 0, false));
        QVERIFY(!drift.follow(s, false, 10, false));
        QCOMPARE(drift.stepsDue(17), qint64(3)); // from the start at 0, not from 10
        // The last argument asks for a new start with unchanged settings: 37 - 20 = 17 ms, which
        // is 3 steps of 5.
        QVERIFY(drift.follow(s, false, 20, true));
        QCOMPARE(drift.stepsDue(37), qint64(3));
        // A changed period needs a new start too: 57 - 40 = 17 ms holds 2 steps of 8.
        s.motionPeriodMs = 8;
        QVERIFY(drift.follow(s, false, 40, false));
        QCOMPARE(drift.stepsDue(57), qint64(2));
        const bool dragging = true;
        QVERIFY(!drift.follow(s, dragging, 60, false));
        QVERIFY(!drift.running());
        QVERIFY(drift.follow(s, !dragging, 70, false));
    }

    // Runs of the timer at the given uptimes of a drift started at 0: the steps each makes.
    void stepsDue_data()
    {
        QTest::addColumn<int>("periodMs");
        QTest::addColumn<QList<int>>("runsAtMs");
        QTest::addColumn<QList<int>>("steps");
        // At 40 ms a late run still makes one step: the 420 ms from 80 to 500 are not caught up.
        QTest::newRow("a step a run at a frame or more")
            << 40 << QList<int>{40, 80, 500} << QList<int>{1, 1, 1};
        QTest::newRow("a frame") << 5 << QList<int>{17} << QList<int>{3};
        // The remainder carries over: by 17, 34, 50 and 51 ms the totals are 3, 6, 10 and 10, so
        // the runs make 3, 3, 4 and 0 steps.
        QTest::newRow("frames add up") << 5 << QList<int>{17, 34, 50, 51} << QList<int>{3, 3, 4, 0};
        QTest::newRow("too early for a step") << 5 << QList<int>{3, 5} << QList<int>{0, 1};
        // 250 ms at 5 ms a step is 50. The rest of the stall is dropped, so 17 ms later just 3
        // steps are due.
        QTest::newRow("a long stall makes up a quarter second")
            << 5 << QList<int>{10000, 10017} << QList<int>{50, 3};
        QTest::newRow("a long stall at 15 ms a step") << 15 << QList<int>{9000} << QList<int>{16};
    }
    void stepsDue()
    {
        QFETCH(int, periodMs);
        QFETCH(QList<int>, runsAtMs);
        QFETCH(QList<int>, steps);
        DriftSchedule drift;
        drift.start(periodMs, 0);
        for (qsizetype i = 0; i < runsAtMs.size(); ++i)
            QCOMPARE(drift.stepsDue(runsAtMs[i]), qint64(steps[i]));
    }
};

QTEST_MAIN(TestDriftSchedule)
#include "tst_driftschedule.moc"
