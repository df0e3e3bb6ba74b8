#include "tickschedule.h"

#include <QSet>
#include <QTest>

using namespace ravix;

class TestTickSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextTick_data()
    {
        QTest::addColumn<qint64>("wallMsOfDay");
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<bool>("showsMs");
        QTest::addColumn<int>("expected");

        // 12:00:00.500 and an uptime exactly on a second: the wall second comes first.
        QTest::newRow("wall second first") << qint64(43200500) << qint64(10000) << false << 501;
        QTest::newRow("uptime second first") << qint64(43200100) << qint64(10700) << false << 301;
        QTest::newRow("both one ms before") << qint64(43200999) << qint64(10999) << false << 2;
        QTest::newRow("both just begun") << qint64(43200000) << qint64(10000) << false << 1001;
        QTest::newRow("last ms of the day") << qint64(86399999) << qint64(10500) << false << 2;
        QTest::newRow("uptime past 2^31 ms") << qint64(0) << qint64(3000000000250) << false << 751;
        QTest::newRow("ms face capped") << qint64(43200500) << qint64(10000) << true << 16;
        QTest::newRow("ms face, boundary nearer") << qint64(43200995) << qint64(10000) << true << 6;
    }
    void nextTick()
    {
        QFETCH(qint64, wallMsOfDay);
        QFETCH(qint64, uptimeMs);
        QFETCH(bool, showsMs);
        QFETCH(int, expected);
        QCOMPARE(msUntilNextTick(wallMsOfDay, uptimeMs, showsMs), expected);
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

    // Following the schedule from any start and any offset between the two clocks, the
    // tick sees every second of both, within 1 ms after the second has begun.
    void everySecondIsSeen_data()
    {
        QTest::addColumn<qint64>("wallStart");
        QTest::addColumn<qint64>("uptimeStart");
        QTest::newRow("in step") << qint64(0) << qint64(0);
        QTest::newRow("uptime 1 ms ahead") << qint64(5000) << qint64(7001);
        QTest::newRow("half a second apart") << qint64(43200250) << qint64(750);
        QTest::newRow("uptime 1 ms behind") << qint64(86390000) << qint64(999);
    }
    void everySecondIsSeen()
    {
        QFETCH(qint64, wallStart);
        QFETCH(qint64, uptimeStart);
        constexpr qint64 span = 10000;
        QSet<qint64> wallSeconds;
        QSet<qint64> uptimeSeconds;
        for (qint64 elapsed = 0; elapsed < span;) {
            const qint64 wall = wallStart + elapsed;
            const qint64 uptime = uptimeStart + elapsed;
            if (!wallSeconds.contains(wall / 1000)) {
                QVERIFY2(elapsed == 0 || wall % 1000 <= 1, qPrintable(QString::number(wall)));
                wallSeconds.insert(wall / 1000);
            }
            if (!uptimeSeconds.contains(uptime / 1000)) {
                QVERIFY2(elapsed == 0 || uptime % 1000 <= 1, qPrintable(QString::number(uptime)));
                uptimeSeconds.insert(uptime / 1000);
            }
            elapsed += msUntilNextTick(wall % 86400000, uptime, false);
        }
        // No second skipped, up to the last one whose tick (1 ms in) falls inside the span.
        const auto expectedCount = [](qint64 start) { return qsizetype((start + span - 2) / 1000 - start / 1000 + 1); };
        QCOMPARE(wallSeconds.size(), expectedCount(wallStart));
        QCOMPARE(uptimeSeconds.size(), expectedCount(uptimeStart));
    }
};

QTEST_APPLESS_MAIN(TestTickSchedule)
#include "tst_tickschedule.moc"
