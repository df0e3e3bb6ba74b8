/*
 * Checks how many milliseconds the clock may wait before its next tick, and before the status
 * lines of the settings dialog change. The data functions fill tables, and the slot of the same
 * name builds fresh settings from one row and compares one computed wait with the expected one.
 * Clock time and uptime are both passed in, so the results do not depend on when the tests run. An
 * expected wait ends 1 ms past the event, and where several events lie ahead the nearest one
 * decides.
 */
#include "tickschedule.h"

#include <QTest>

using namespace ravix;

class TestTickSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When the tick runs next, from each kind of change: the face at its cadences, every
    // chime on its time base, across the hour and midnight, at uptimes past 2^32 ms.
    // "Horizon" rows are those where nothing comes before the next whole minute.
    void nextTick_data()
    {
        // Entries are NAME=VALUE with the value names of the main key. Settings that a row does
        // not name keep their defaults, and an empty list gives the face with seconds.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<qint64>("countdownEndS"); // uptime second of the countdown's end; -1 none
        // From 12:00:00.500 the next second is 500 ms away, so 501 is expected. On the
        // milliseconds face the next sixtieth after .500 falls at 516.67 ms, which rounds up to
        // 517 and gives 18.
        QTest::addColumn<int>("expected");

        // This face changes only on the minute, so a chime or a countdown that comes earlier shows
        // in the result instead of being hidden by the next second.
        const QStringList minutes{QStringLiteral("TimeType3=0")};
        // The next uptime second is 454 ms away, so 455 is expected. An uptime cut to 32 bits
        // would be 250 ms and give 751, so these rows tell the two apart.
        const qint64 past32 = (qint64(1) << 32) + 250; // 1193:02:47.546
        // Returns a pointer because a lambda without a declared return type would drop the
        // reference that newRow() gives and try to copy the row.
        const auto row = [](const char *name) { return &QTest::newRow(name); };

        *row("seconds face") << QStringList{} << QTime(12, 0, 0, 500) << 10000LL << -1LL << 501;
        *row("seconds face, last ms of the day")
            << QStringList{} << QTime(23, 59, 59, 999) << 10000LL << -1LL << 2;
        *row("minutes face") << minutes << QTime(12, 0, 30, 250) << 10000LL << -1LL << 29751;
        *row("minutes face across the hour") << minutes << QTime(12, 59, 59, 999) << 10000LL << -1LL << 2;
        *row("minutes face with the date hint, across midnight")
            << (minutes + QStringList{QStringLiteral("Shint=3")}) << QTime(23, 59, 30) << 10000LL << -1LL
            << 30001;
        *row("uptime face") << QStringList{QStringLiteral("TimeType1=1")} << QTime(12, 0, 0, 100) << 10700LL
                            << -1LL << 301;
        *row("uptime face past 2^32 ms")
            << QStringList{QStringLiteral("TimeType1=1")} << QTime(12, 0, 0, 100) << past32 << -1LL << 455;
        *row("milliseconds face: the next sixtieth")
            << QStringList{QStringLiteral("TimeType3=2")} << QTime(12, 0, 0, 500) << 10000LL << -1LL << 18;
        *row("milliseconds face: the last frame ends on the second")
            << QStringList{QStringLiteral("TimeType3=2")} << QTime(12, 0, 0, 990) << 10000LL << -1LL << 11;
        *row("milliseconds face, 12-hour form, on the second")
            << QStringList{QStringLiteral("TimeType2=0"), QStringLiteral("TimeType3=2")} << QTime(0, 0)
            << 10000LL << -1LL << 18;
        *row("hidden clock: horizon")
            << QStringList{QStringLiteral("TimeType1=2")} << QTime(12, 0, 30) << 10000LL << -1LL << 30001;
        *row("unknown face form: horizon")
            << QStringList{QStringLiteral("TimeType3=3")} << QTime(12, 0, 30) << 10000LL << -1LL << 30001;
        *row("hourly chime under a minutes face") << (minutes + QStringList{QStringLiteral("ARMTIME=1")})
                                                  << QTime(12, 59, 30) << 10000LL << -1LL << 30001;
        *row("hourly chime of a hidden clock")
            << QStringList{QStringLiteral("TimeType1=2"), QStringLiteral("ARMTIME=2")} << QTime(14, 59, 59)
            << 10000LL << -1LL << 1001;
        // Stands for 12:00:40. Once that second has begun it no longer counts as ahead: at
        // 12:00:40.005 the wait is 19996, up to the next minute.
        const QStringList setTime{QStringLiteral("ARMTIME=5"), QStringLiteral("Ah=12"),
                                  QStringLiteral("Am=00"), QStringLiteral("Asec=40")};
        *row("set time within the minute")
            << (minutes + setTime) << QTime(12, 0, 30, 250) << 10000LL << -1LL << 9751;
        *row("set time under a seconds face") << setTime << QTime(12, 0, 39, 600) << 10000LL << -1LL << 401;
        *row("set time in its own second: horizon")
            << (minutes + setTime) << QTime(12, 0, 40, 5) << 10000LL << -1LL << 19996;
        *row("set time passed: horizon")
            << (minutes + setTime) << QTime(12, 1, 30) << 10000LL << -1LL << 30001;
        // Stands for 00:00:05, just past midnight. At 23:59:59.500 the minute change at midnight
        // comes first, which gives 501; at 00:00:00.001 the set time is 4999 ms away, which gives
        // 5000.
        const QStringList afterMidnight{QStringLiteral("ARMTIME=5"), QStringLiteral("Ah=0"),
                                        QStringLiteral("Am=00"), QStringLiteral("Asec=05")};
        *row("set time after midnight, before it")
            << (minutes + afterMidnight) << QTime(23, 59, 59, 500) << 10000LL << -1LL << 501;
        *row("set time after midnight, at it")
            << (minutes + afterMidnight) << QTime(0, 0, 0, 1) << 10000LL << -1LL << 5000;
        *row("set time with a leading zero never matches: horizon")
            << QStringList{QStringLiteral("TimeType1=2"), QStringLiteral("ARMTIME=5"),
                           QStringLiteral("Ah=09"), QStringLiteral("Am=05"), QStringLiteral("Asec=30")}
            << QTime(9, 5, 10) << 10000LL << -1LL << 50001;
        *row("set time without ARMTIME 5: horizon")
            << (minutes + QStringList{QStringLiteral("ARMTIME=4"), QStringLiteral("Ah=12"),
                                      QStringLiteral("Am=00"), QStringLiteral("Asec=40")})
            << QTime(12, 0, 30) << 10000LL << -1LL << 30001;
        *row("elapsed chime every hour") << (minutes + QStringList{QStringLiteral("WT3=2")})
                                         << QTime(12, 0, 30) << 3590000LL << -1LL << 10001;
        *row("elapsed chime: the next uptime minute is no mark")
            << (minutes + QStringList{QStringLiteral("WT1=2")}) << QTime(12, 0, 30) << 3530000LL << -1LL
            << 30001;
        *row("elapsed chime once, its mark passed") << (minutes + QStringList{QStringLiteral("WT1=1")})
                                                    << QTime(12, 0, 30) << 7790000LL << -1LL << 30001;
        *row("elapsed chime at WAh:WAm")
            << (minutes +
                QStringList{QStringLiteral("WT4=1"), QStringLiteral("WAh=2"), QStringLiteral("WAm=15")})
            << QTime(12, 0, 30) << 8085500LL << -1LL << 14501;
        *row("elapsed chime every 30 minutes past 2^32 ms")
            << (minutes + QStringList{QStringLiteral("WT2=2")}) << QTime(12, 0, 30)
            << ((1193 * 3600 + 29 * 60 + 55) * 1000LL + 100) << -1LL << 4901;
        *row("elapsed chimes off by a negative switch")
            << (minutes + QStringList{QStringLiteral("WT3=2"), QStringLiteral("WT1=-5")}) << QTime(12, 0, 30)
            << 3590000LL << -1LL << 30001;
        *row("countdown end") << minutes << QTime(12, 0, 30) << 10400LL << 13LL << 2601;
        *row("countdown end before the face's second")
            << QStringList{} << QTime(12, 0, 0, 100) << 10700LL << 11LL << 301;
        *row("countdown end in this second: horizon")
            << minutes << QTime(12, 0, 30) << 10400LL << 10LL << 30001;
        *row("countdown end passed: horizon") << minutes << QTime(12, 0, 30) << 10400LL << 5LL << 30001;
        *row("countdown end past 2^32 ms")
            << minutes << QTime(12, 0, 30) << past32 << (past32 / 1000 + 3) << 2455;
    }
    void nextTick()
    {
        QFETCH(QStringList, values);
        QFETCH(QTime, time);
        QFETCH(qint64, uptimeMs);
        QFETCH(qint64, countdownEndS);
        QFETCH(int, expected);
        ClockSettings s;
        // Applies the row through the same field table that names the stored values, so the rows
        // can use those names instead of the members of ClockSettings.
        for (const QString &value : values) {
            const QStringList nameValue = value.split(u'=');
            // Guards against a misspelt name in a row, which would otherwise leave the defaults in
            // place and test something other than the row says.
            bool found = false;
            for (const SettingField &f : mainKeyFields()) {
                if (f.valueName() != nameValue[0])
                    continue;
                found = true;
                if (f.kind == ValueKind::Text)
                    f.clockText.of(s) = nameValue[1];
                else
                    f.clockInt.of(s) = nameValue[1].toInt();
            }
            QVERIFY2(found, qPrintable(value));
        }
        // Comes after the loop because the rows give the set time as separate hour, minute and
        // second values, and all of them must be in place first.
        s.rebuildSetTimeText();
        Countdown countdown;
        // The length counts from the whole uptime second: at 10400 ms an end at second 13 needs 13
        // - 10 = 3 seconds. For an end already passed the length is negative, as 5 - 10 = -5.
        if (countdownEndS >= 0)
            countdown.start(uptimeMs, 0, 0, countdownEndS - uptimeMs / 1000);
        // Checks the setup before the real comparison. A countdown that was not started reports an
        // end of 0.
        QCOMPARE(countdown.endUptimeMs(), countdownEndS >= 0 ? countdownEndS * 1000 : 0);
        QCOMPARE(msUntilNextTick(s, countdown, time, uptimeMs), expected);
    }

    // The settings dialog's status lines: the time since start at each uptime second, the
    // current time in its form's cadence, whatever the display kind.
    void statusChange_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<int>("hourForm");
        QTest::addColumn<int>("timePrecision");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<int>("expected");
        const qint64 past32 = (qint64(1) << 32) + 250;
        // The uptime second is 300 ms away and the clock second 500 ms, so the uptime decides. The
        // next row turns this round, with 100 ms for the clock against 800 ms for the uptime.
        QTest::newRow("uptime second first") << 0 << 1 << 1 << QTime(12, 0, 0, 500) << 10700LL << 301;
        QTest::newRow("time second first") << 0 << 1 << 1 << QTime(12, 0, 0, 900) << 10200LL << 101;
        QTest::newRow("minutes form: the uptime second")
            << 0 << 0 << 0 << QTime(12, 0, 0, 100) << 10200LL << 801;
        QTest::newRow("milliseconds: the next frame") << 0 << 1 << 2 << QTime(12, 0, 0, 500) << 10000LL << 18;
        // The face shows no time here, yet the wait is the same 18 ms as in the row above, since
        // the status lines do not follow the display kind.
        QTest::newRow("milliseconds under a hidden clock")
            << 2 << 0 << 2 << QTime(12, 0, 0, 500) << 10000LL << 18;
        // With an unknown hour form only the uptime counts. The clock second would come after 900
        // ms, but the expected wait is the full uptime second plus 1 ms.
        QTest::newRow("no time form") << 0 << 7 << 1 << QTime(12, 0, 0, 100) << 10000LL << 1001;
        QTest::newRow("uptime past 2^32 ms") << 1 << 9 << 9 << QTime(12, 0, 0, 100) << past32 << 455;
    }
    void statusChange()
    {
        QFETCH(int, faceShows);
        QFETCH(int, hourForm);
        QFETCH(int, timePrecision);
        QFETCH(QTime, time);
        QFETCH(qint64, uptimeMs);
        QFETCH(int, expected);
        ClockSettings s;
        s.faceShows = faceShows;
        s.hourForm = hourForm;
        s.timePrecision = timePrecision;
        QCOMPARE(msUntilStatusChange(s, time, uptimeMs), expected);
    }
};

// Creates no application object: the tested functions compute from their arguments, and no event
// loop is run.
QTEST_APPLESS_MAIN(TestTickSchedule)
#include "tst_tickschedule.moc"
