#include "countdown.h"

#include <QTest>
#include <functional>

using namespace ravix;

namespace {
constexpr qint64 k2p31 = qint64(1) << 31;
constexpr qint64 k2p32 = qint64(1) << 32;

// What the countdown tells while `act` runs, in order: "running" or "stopped running" for
// runningChanged, and "started", "stopped", "ended".
QStringList hearChanges(Countdown &countdown, const std::function<void()> &act)
{
    QStringList heard;
    const QMetaObject::Connection connections[] = {
        QObject::connect(
            &countdown, &Countdown::runningChanged,
            [&heard](bool running) { heard << (running ? u"running"_qs : u"stopped running"_qs); }),
        QObject::connect(&countdown, &Countdown::started, [&heard] { heard << u"started"_qs; }),
        QObject::connect(&countdown, &Countdown::stopped, [&heard] { heard << u"stopped"_qs; }),
        QObject::connect(&countdown, &Countdown::ended, [&heard] { heard << u"ended"_qs; }),
    };
    act();
    for (const QMetaObject::Connection &c : connections)
        QObject::disconnect(c);
    return heard;
}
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
        Countdown countdown;
        countdown.start(uptimeMs, length[0], length[1], length[2]);
        QCOMPARE(countdown.targetSeconds(), target);
        QCOMPARE(countdown.end(), (TimeSplit{endHour, endMinute, endSecond}));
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
        Countdown countdown;
        countdown.start(uptimeMs, length[0], length[1], length[2]);
        const qint64 endMs = (uptimeMs / 1000 + length[0] * 3600LL + length[1] * 60 + length[2]) * 1000;
        QVERIFY(!countdown.endsAt(uptimeMs));
        QVERIFY(!countdown.endsAt(endMs - 1));
        QVERIFY(countdown.endsAt(endMs));
        QVERIFY(countdown.endsAt(endMs + 999));
        QVERIFY(!countdown.endsAt(endMs + 1000));
        QVERIFY(!countdown.passed(uptimeMs));
        QVERIFY(!countdown.passed(endMs + 999));
        QVERIFY(countdown.passed(endMs + 1000));
        QVERIFY(countdown.passed(endMs + 5 * 3600 * 1000));
    }

    // A negative length (the dialog may pass one through) puts the end in the past: its
    // second never comes, the countdown is past its end at once.
    void negativeLengthIsPastAtOnce()
    {
        Countdown countdown;
        const qint64 uptimeMs = 100000;
        countdown.start(uptimeMs, 0, 0, -50);
        QCOMPARE(countdown.targetSeconds(), 50);
        for (qint64 ms = uptimeMs; ms < uptimeMs + 3600 * 1000; ms += 500) {
            QVERIFY(!countdown.endsAt(ms));
            QVERIFY(countdown.passed(ms));
        }
    }

    // The menu command from each state, and what the countdown tells of it: a start (and
    // whether it runs now), a stop, or nothing. Its end is left untouched by a command that
    // does not start it.
    void menuCommand_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<bool>("runningAfter");
        QTest::addColumn<qint64>("targetAfter");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("stopped, length all zero: nothing")
            << false << QList{0, 0, 0} << false << 4242LL << QStringList{};
        QTest::newRow("stopped: starts with the stored length")
            << false << QList{0, 0, 3} << true << 5003LL << QStringList{u"running"_qs, u"started"_qs};
        QTest::newRow("stopped: hours alone count")
            << false << QList{1, 0, 0} << true << 8600LL << QStringList{u"running"_qs, u"started"_qs};
        QTest::newRow("running: stops")
            << true << QList{0, 0, 3} << false << 4242LL << QStringList{u"stopped running"_qs, u"stopped"_qs};
    }
    void menuCommand()
    {
        QFETCH(bool, running);
        QFETCH(QList<int>, stored);
        QFETCH(bool, runningAfter);
        QFETCH(qint64, targetAfter);
        QFETCH(QStringList, told);
        ClockSettings s;
        s.countdownHours = stored[0];
        s.countdownMinutes = stored[1];
        s.countdownSeconds = stored[2];
        Countdown countdown;
        countdown.start(4242000, 0, 0, 0);
        if (!running)
            countdown.stop();
        const QStringList heard = hearChanges(countdown, [&] { countdown.toggle(s, 5000999); });
        QCOMPARE(heard, told);
        QCOMPARE(countdown.running(), runningAfter);
        QCOMPARE(countdown.targetSeconds(), targetAfter);
    }

    // Each way a countdown goes, and what it tells: a start anew while running moves the
    // end and says so, a stop and an end each tell once, and a stopped countdown neither
    // stops nor ends again.
    void tellsItsChanges_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("runningAfter");
        QTest::newRow("start") << QStringList{u"start"_qs} << QStringList{u"running"_qs, u"started"_qs}
                               << true;
        QTest::newRow("start anew while running")
            << QStringList{u"start"_qs, u"start"_qs}
            << QStringList{u"running"_qs, u"started"_qs, u"started"_qs} << true;
        QTest::newRow("stopped by hand")
            << QStringList{u"start"_qs, u"stop"_qs}
            << QStringList{u"running"_qs, u"started"_qs, u"stopped running"_qs, u"stopped"_qs} << false;
        QTest::newRow("ended") << QStringList{u"start"_qs, u"finish"_qs}
                               << QStringList{u"running"_qs, u"started"_qs, u"stopped running"_qs,
                                              u"ended"_qs}
                               << false;
        QTest::newRow("nothing to stop or end")
            << QStringList{u"stop"_qs, u"finish"_qs, u"start"_qs, u"finish"_qs, u"finish"_qs, u"stop"_qs}
            << QStringList{u"running"_qs, u"started"_qs, u"stopped running"_qs, u"ended"_qs} << false;
    }
    void tellsItsChanges()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, told);
        QFETCH(bool, runningAfter);
        Countdown countdown;
        const QStringList heard = hearChanges(countdown, [&] {
            for (const QString &call : calls) {
                if (call == u"start"_qs)
                    countdown.start(10400, 0, 1, 5);
                else if (call == u"stop"_qs)
                    countdown.stop();
                else
                    countdown.finish();
            }
        });
        QCOMPARE(heard, told);
        QCOMPARE(countdown.running(), runningAfter);
    }
};

QTEST_APPLESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
