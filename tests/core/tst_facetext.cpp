/*
 * Checks the texts made from a clock time or an uptime: the clock's face, the uptime split into
 * hours, minutes and seconds, and the two status lines of the settings dialog. Times and uptimes
 * are passed in, so the results do not depend on the running clock. Each table feeds the test
 * function of the same name, and those for the face and the time status line put raw numbers into
 * ClockSettings, unknown values included.
 */
#include "facetext.h"
#include "settingmeanings.h"

#include <QTest>

using namespace ravix;

class TestFaceText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void face_data()
    {
        QTest::addColumn<int>("faceShows");
        QTest::addColumn<int>("hourForm");
        QTest::addColumn<int>("timePrecision");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<QString>("expected");

        // Hour, minute and second differ, so a mix-up shows, and 7 ms shows the padding to three
        // digits (007).
        const QTime t150405(15, 4, 5, 7);
        QTest::newRow("12h") << 0 << 0 << 0 << t150405 << 0LL << QStringLiteral("pm 03:04");
        QTest::newRow("12h seconds") << 0 << 0 << 1 << t150405 << 0LL << QStringLiteral("pm 03:04:05");
        QTest::newRow("12h ms") << 0 << 0 << 2 << t150405 << 0LL << QStringLiteral("pm 03:04:05:007");
        QTest::newRow("24h") << 0 << 1 << 0 << t150405 << 0LL << QStringLiteral("15:04");
        QTest::newRow("24h seconds") << 0 << 1 << 1 << t150405 << 0LL << QStringLiteral("15:04:05");
        QTest::newRow("24h ms") << 0 << 1 << 2 << t150405 << 0LL << QStringLiteral("15:04:05:007");

        // Hours 0 and 12 both read 12 in the 12-hour form, told apart by am and pm.
        QTest::newRow("half past midnight is am 12")
            << 0 << 0 << 1 << QTime(0, 30, 15) << 0LL << QStringLiteral("am 12:30:15");
        QTest::newRow("noon is pm 12")
            << 0 << 0 << 1 << QTime(12, 0, 0) << 0LL << QStringLiteral("pm 12:00:00");
        QTest::newRow("13:05 is pm 01") << 0 << 0 << 0 << QTime(13, 5) << 0LL << QStringLiteral("pm 01:05");
        QTest::newRow("11:59 is still am")
            << 0 << 0 << 0 << QTime(11, 59) << 0LL << QStringLiteral("am 11:59");
        QTest::newRow("23:59 is pm 11") << 0 << 0 << 0 << QTime(23, 59) << 0LL << QStringLiteral("pm 11:59");
        QTest::newRow("24h midnight") << 0 << 1 << 1 << QTime(0, 0, 0) << 0LL << QStringLiteral("00:00:00");
        QTest::newRow("ms 040") << 0 << 1 << 2 << QTime(9, 5, 7, 40) << 0LL << QStringLiteral("09:05:07:040");
        // The milliseconds have a field of their own, so rounding the seconds up as well would
        // read 09:05:08:500, a second ahead.
        QTest::newRow("ms 500 not rounded up")
            << 0 << 1 << 2 << QTime(9, 5, 7, 500) << 0LL << QStringLiteral("09:05:07:500");
        // Rounding here would even carry into the minute, from 09:05:59 to 09:06:00.
        QTest::newRow("ms 999 not rounded up")
            << 0 << 1 << 2 << QTime(9, 5, 59, 999) << 0LL << QStringLiteral("09:05:59:999");
        QTest::newRow("ms 0") << 0 << 1 << 2 << QTime(9, 5, 7, 0) << 0LL << QStringLiteral("09:05:07:000");

        // 3725 = 1 * 3600 + 2 * 60 + 5.
        QTest::newRow("uptime 3725 s")
            << 1 << 1 << 1 << t150405 << 3725000LL << QStringLiteral("1時間 2分 5秒 経過");
        QTest::newRow("uptime below 1 s")
            << 1 << 0 << 2 << t150405 << 999LL << QStringLiteral("0時間 0分 0秒 経過");
        // An unknown hour form or precision leaves a clock time empty, as the last rows show, but
        // the uptime must not look at either setting.
        QTest::newRow("uptime ignores the hour form")
            << 1 << 7 << 7 << t150405 << 59999LL << QStringLiteral("0時間 0分 59秒 経過");
        // 2147483 whole seconds less 596 * 3600 leave 1883, which is 31 * 60 + 23.
        QTest::newRow("uptime past 2^31 ms")
            << 1 << 1 << 1 << t150405 << 2147483648LL << QStringLiteral("596時間 31分 23秒 経過");
        // Cut to 32 bits this uptime would be 1000 ms and read 1 second.
        QTest::newRow("uptime past 2^32 ms")
            << 1 << 1 << 1 << t150405 << 4294967296LL + 1000 << QStringLiteral("1193時間 2分 48秒 経過");

        // Hidden and unknown values give an empty text rather than some default form.
        QTest::newRow("hidden clock") << 2 << 1 << 1 << t150405 << 3725000LL << QString();
        QTest::newRow("negative type") << -1 << 1 << 1 << t150405 << 3725000LL << QString();
        QTest::newRow("hour form 2") << 0 << 2 << 1 << t150405 << 0LL << QString();
        QTest::newRow("detail 3") << 0 << 1 << 3 << t150405 << 0LL << QString();
        QTest::newRow("detail -1") << 0 << 0 << -1 << t150405 << 0LL << QString();
    }
    void face()
    {
        QFETCH(int, faceShows);
        QFETCH(int, hourForm);
        QFETCH(int, timePrecision);
        QFETCH(QTime, time);
        QFETCH(qint64, uptimeMs);
        QFETCH(QString, expected);
        ClockSettings s;
        s.faceShows = faceShows;
        s.hourForm = hourForm;
        s.timePrecision = timePrecision;
        QCOMPARE(faceText(s, time, uptimeMs), expected);
    }

    void split_data()
    {
        QTest::addColumn<qint64>("uptimeMs");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("zero") << 0LL << 0LL << 0 << 0;
        // A negative uptime counts as zero instead of giving negative parts.
        QTest::newRow("negative is zero") << -5000LL << 0LL << 0 << 0;
        // 61999 ms are 61 whole seconds, so 1 minute and 1 second; the 999 ms are dropped.
        QTest::newRow("truncated seconds") << 61999LL << 0LL << 1 << 1;
        QTest::newRow("one hour less a ms") << 3599999LL << 0LL << 59 << 59;
        // 2^31 ms and 2^32 ms would wrap in a 32-bit count.
        QTest::newRow("2^31 ms") << 2147483648LL << 596LL << 31 << 23;
        QTest::newRow("2^32 ms") << 4294967296LL << 1193LL << 2 << 47;
        // Hours do not turn into days: 365 * 24 = 8760. The LL keeps the product, 31,536,000,000,
        // from overflowing an int.
        QTest::newRow("a year") << 365LL * 86400 * 1000 << 8760LL << 0 << 0;
    }
    void split()
    {
        QFETCH(qint64, uptimeMs);
        QFETCH(qint64, hours);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        // The parentheses keep the commas in the braces from being taken as separators of the
        // macro's arguments.
        QCOMPARE(splitUptime(uptimeMs), (TimeSplit{hours, minutes, seconds}));
    }

    // The settings dialog's status lines follow the live time form, whatever the display kind.
    void statusLines_data()
    {
        QTest::addColumn<int>("hourForm");
        QTest::addColumn<int>("timePrecision");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24h with ms") << 1 << 2 << QTime(9, 5, 3, 7)
                                     << QStringLiteral("只今の時刻 09:05:03:007");
        QTest::newRow("12h without seconds after midnight")
            << 0 << 0 << QTime(0, 30) << QStringLiteral("只今の時刻 am 12:30");
        QTest::newRow("12h seconds") << 0 << 1 << QTime(15, 4, 5) << QStringLiteral("只今の時刻 pm 03:04:05");
        QTest::newRow("24h minutes") << 1 << 0 << QTime(15, 4, 5) << QStringLiteral("只今の時刻 15:04");
        // An unknown value empties the whole line, its label included.
        QTest::newRow("unknown hour form is empty") << 2 << 1 << QTime(15, 4, 5) << QString();
        QTest::newRow("unknown detail is empty") << 1 << 3 << QTime(15, 4, 5) << QString();
    }
    void statusLines()
    {
        QFETCH(int, hourForm);
        QFETCH(int, timePrecision);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        ClockSettings s;
        s.faceShows = storedValue(FaceShows::Hidden); // the dialog shows the time even for a hidden clock
        s.hourForm = hourForm;
        s.timePrecision = timePrecision;
        QCOMPARE(timeStatusText(s, time), expected);
    }

    // The first uptime is 90061 s, which is 25 h, 1 min and 1 s, and the 999 ms on top are
    // dropped.
    void uptimeStatusLine()
    {
        // Hours go on past 24, and past what 32 bits of milliseconds hold.
        QCOMPARE(uptimeStatusText((25 * 3600 + 61) * 1000LL + 999),
                 QStringLiteral("Windows 起動から 25時間 1分 1秒 経過"));
        QCOMPARE(uptimeStatusText(4294967296LL + 1000),
                 QStringLiteral("Windows 起動から 1193時間 2分 48秒 経過"));
    }
};

QTEST_GUILESS_MAIN(TestFaceText)
#include "tst_facetext.moc"
