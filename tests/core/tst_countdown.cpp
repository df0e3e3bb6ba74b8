#include "countdown.h"

#include <QTest>

using namespace ravix;

namespace {
constexpr qint64 k2p31 = qint64(1) << 31;
constexpr qint64 k2p32 = qint64(1) << 32;
} // namespace

class TestCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void armSetsTargetAndEndFields_data()
    {
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<QList<int>>("length"); // h, m, s
        QTest::addColumn<qint64>("target");
        QTest::addColumn<qint64>("endHour");
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<int>("endSecond");
        QTest::newRow("both carries at 1:59:59 + 1 s")
            << 7199999LL << QList{0, 0, 1} << 7200LL << 2LL << 0 << 0;
        QTest::newRow("no carry") << 10000LL << QList{0, 1, 5} << 75LL << 0LL << 1 << 15;
        QTest::newRow("second carry only") << 3550000LL << QList{0, 0, 30} << 3580LL << 0LL << 59 << 40;
        QTest::newRow("ten hours") << 3725000LL << QList{10, 0, 0} << 39725LL << 11LL << 2 << 5;
        QTest::newRow("past 2^31 ms") << k2p31 << QList{0, 59, 59} << 2147483LL + 3599 << 597LL << 31 << 22;
        QTest::newRow("past 2^32 ms") << k2p32 << QList{1, 0, 0} << 4294967LL + 3600 << 1194LL << 2 << 47;
        // Only a hand-edited store holds such a length; the end is still reached.
        QTest::newRow("seconds beyond 59") << 0LL << QList{0, 0, 150} << 150LL << 0LL << 2 << 30;
    }
    void armSetsTargetAndEndFields()
    {
        QFETCH(qint64, uptimeMs);
        QFETCH(QList<int>, length);
        QFETCH(qint64, target);
        QFETCH(qint64, endHour);
        QFETCH(int, endMinute);
        QFETCH(int, endSecond);
        ClockRuntime rt;
        armCountdown(rt, uptimeMs, length[0], length[1], length[2]);
        QCOMPARE(rt.countdownTarget, target);
        QCOMPARE(rt.countdownEndHour, endHour);
        QCOMPARE(rt.countdownEndMinute, endMinute);
        QCOMPARE(rt.countdownEndSecond, endSecond);
    }

    // Arming and the end test agree: the end second is the target second, whole, at any
    // uptime, and no other second; every later second is past the end.
    void endSecondIsTheTarget_data()
    {
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<QList<int>>("length");
        QTest::newRow("1:59:59 + 1 s") << 7199500LL << QList{0, 0, 1};
        QTest::newRow("fresh boot, 1 min 5 s") << 42LL << QList{0, 1, 5};
        QTest::newRow("crossing 2^31 ms") << k2p31 - 2000 << QList{0, 0, 59};
        QTest::newRow("crossing 2^32 ms") << k2p32 - 10 << QList{10, 0, 0};
        QTest::newRow("a year of uptime") << 366LL * 86400 * 1000 + 999 << QList{2, 59, 59};
    }
    void endSecondIsTheTarget()
    {
        QFETCH(qint64, uptimeMs);
        QFETCH(QList<int>, length);
        ClockRuntime rt;
        armCountdown(rt, uptimeMs, length[0], length[1], length[2]);
        const qint64 endMs = (uptimeMs / 1000 + length[0] * 3600LL + length[1] * 60 + length[2]) * 1000;
        QVERIFY(!countdownEndsAt(rt, uptimeMs));
        QVERIFY(!countdownEndsAt(rt, endMs - 1));
        QVERIFY(countdownEndsAt(rt, endMs));
        QVERIFY(countdownEndsAt(rt, endMs + 999));
        QVERIFY(!countdownEndsAt(rt, endMs + 1000));
        QVERIFY(!countdownPassed(rt, uptimeMs));
        QVERIFY(!countdownPassed(rt, endMs + 999));
        QVERIFY(countdownPassed(rt, endMs + 1000));
        QVERIFY(countdownPassed(rt, endMs + 5 * 3600 * 1000));
    }

    // A negative length (the dialog may pass one through) puts the end in the past: its
    // second never comes, the countdown is past its end at once.
    void negativeLengthIsPastAtOnce()
    {
        ClockRuntime rt;
        const qint64 uptimeMs = 100000;
        armCountdown(rt, uptimeMs, 0, 0, -50);
        QCOMPARE(rt.countdownTarget, 50);
        for (qint64 ms = uptimeMs; ms < uptimeMs + 3600 * 1000; ms += 500) {
            QVERIFY(!countdownEndsAt(rt, ms));
            QVERIFY(countdownPassed(rt, ms));
        }
    }

    void menuCommand_data()
    {
        QTest::addColumn<int>("running");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("runningAfter");
        QTest::addColumn<qint64>("targetAfter");
        QTest::newRow("stopped, length all zero: nothing")
            << 0 << QList{0, 0, 0} << kTimerStartCaption << 0 << qint64(-1);
        QTest::newRow("stopped: starts with the stored length")
            << 0 << QList{0, 0, 3} << kTimerStopCaption << 1 << 5003LL;
        QTest::newRow("stopped: hours alone count")
            << 0 << QList{1, 0, 0} << kTimerStopCaption << 1 << 8600LL;
        QTest::newRow("running: stops") << 1 << QList{0, 0, 3} << kTimerStartCaption << 0 << qint64(-1);
    }
    void menuCommand()
    {
        QFETCH(int, running);
        QFETCH(QList<int>, stored);
        QFETCH(QString, caption);
        QFETCH(int, runningAfter);
        QFETCH(qint64, targetAfter);
        ClockSettings s;
        s.countdownHours = stored[0];
        s.countdownMinutes = stored[1];
        s.countdownSeconds = stored[2];
        ClockRuntime rt;
        rt.countdownRunning = running;
        rt.countdownTarget = -1; // left alone unless the command arms
        QCOMPARE(countdownMenuCommand(s, rt, 5000999), caption);
        QCOMPARE(rt.countdownRunning, runningAfter);
        QCOMPARE(rt.countdownTarget, targetAfter);
        QCOMPARE(countdownCaption(rt), caption);
    }
};

QTEST_APPLESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
