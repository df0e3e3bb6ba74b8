/*
 * Checks the rules that correct the time boxes when the user leaves them or presses an arrow, and
 * the countdown that is armed from such texts. Most slots take one table row, pass its texts to
 * one rule and compare the outcome as a single text, which the shown() helpers build so that a
 * corrected value and a refusal fit the same column. The last slots work on numbers instead: they
 * turn pending texts into a length, arm a countdown at a given uptime and check the exact
 * millisecond at which it ends.
 */
#include "countdown.h"
#include "timeedits.h"

#include <QTest>

using namespace ravix;

namespace {
// A rule's outcome as one text: the texts after it joined by "|", or "error".
QString shown(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("error");
}
// Joins the boxes in the order hours, minutes, seconds, the same form in which the rows write
// their input.
QString shown(const std::optional<CountdownTexts> &texts)
{
    return texts ? QStringList{(*texts)[0], (*texts)[1], (*texts)[2]}.join(u'|') : QStringLiteral("error");
}
// A refusal also carries the text that was not a whole number, so the rows can check which of the
// two boxes is blamed: hours "x" with minutes "75" give "error x".
QString shown(const EditLeft &left)
{
    return left.texts ? left.texts->hours + u'|' + left.texts->minutes
                      : QStringLiteral("error ") + left.notWhole;
}
// One more than the largest signed 32-bit number, used to run a countdown across that boundary.
constexpr qint64 k2p31 = qint64(1) << 31;
} // namespace

class TestTimeEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setTime_data()
    {
        QTest::addColumn<bool>("hour");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        // A leading zero goes, which matters because the tick tests expect a set hour stored as
        // "09" never to match.
        QTest::newRow("h 07") << true << "07"
                              << "7";
        QTest::newRow("h 09") << true << "09"
                              << "9";
        QTest::newRow("h 24") << true << "24"
                              << "0";
        QTest::newRow("h 99") << true << "99"
                              << "0";
        QTest::newRow("h empty") << true << ""
                                 << "0";
        // "00" is kept as typed, although "07" loses its zero and an empty box becomes a single
        // "0".
        QTest::newRow("h 00 stays") << true << "00"
                                    << "00";
        QTest::newRow("h 23 stays") << true << "23"
                                    << "23";
        QTest::newRow("h 007 stays") << true << "007"
                                     << "007";
        // A negative hour is left as typed here, whereas the quiet hours turn it into 0.
        QTest::newRow("h -5 stays") << true << "-5"
                                    << "-5";
        QTest::newRow("h 1a") << true << "1a"
                              << "error";
        QTest::newRow("h fraction") << true << "1.5"
                                    << "error";
        // Minutes and seconds go the other way from hours: a single digit gains a zero.
        QTest::newRow("ms 7") << false << "7"
                              << "07";
        QTest::newRow("ms 0") << false << "0"
                              << "00";
        QTest::newRow("ms 60") << false << "60"
                               << "00";
        QTest::newRow("ms empty") << false << ""
                                  << "00";
        QTest::newRow("ms 59 stays") << false << "59"
                                     << "59";
        QTest::newRow("ms 007 stays") << false << "007"
                                      << "007";
        // The range is judged by value, so "060" counts as 60 and becomes "00", while "007" in the
        // row above is in range and stays as typed.
        QTest::newRow("ms 060") << false << "060"
                                << "00";
        QTest::newRow("ms x5") << false << "x5"
                               << "error";
    }
    void setTime()
    {
        QFETCH(bool, hour);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QCOMPARE(shown(hour ? leaveSetHour(typed) : leaveSetMinuteOrSecond(typed)), left);
    }

    // The ends of the quiet hours: an hour of the day as a plain number, minutes in two
    // digits, anything outside the day 0.
    void quietHourEnds_data()
    {
        QTest::addColumn<bool>("hour");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        // Differs from the set time in that the number is written anew: "007" becomes "07", blanks
        // around "6" go, and negative values become 0. The last row holds the letter O, not a
        // zero. The texts are converted from UTF-8 because one of them is not ASCII.
        const struct
        {
            const char *name;
            bool hour;
            const char *typed;
            const char *left;
        } rows[] = {
            {"h 7", true, "7", "7"},
            {"h 07", true, "07", "7"},
            {"h 00", true, "00", "0"},
            {"h 23", true, "23", "23"},
            {"h 24", true, "24", "0"},
            {"h -1", true, "-1", "0"},
            {"h empty", true, "", "0"},
            {"h blanks", true, " 6 ", "6"},
            {"h letters", true, "7時", "error"},
            {"h fraction", true, "6.5", "error"},
            {"m 5", false, "5", "05"},
            {"m 05", false, "05", "05"},
            {"m 0", false, "0", "00"},
            {"m 59", false, "59", "59"},
            {"m 60", false, "60", "00"},
            {"m 007", false, "007", "07"},
            {"m -30", false, "-30", "00"},
            {"m empty", false, "", "00"},
            {"m letters", false, "3O", "error"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.hour << QString::fromUtf8(row.typed)
                                    << QString::fromUtf8(row.left);
    }
    void quietHourEnds()
    {
        QFETCH(bool, hour);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QCOMPARE(shown(hour ? leaveQuietHour(typed) : leaveQuietMinute(typed)), left);
    }

    void elapsedTime_data()
    {
        QTest::addColumn<bool>("leavingHours");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("left");
        QTest::newRow("h empty") << true << ""
                                 << "5"
                                 << "0|5";
        // Hours are capped at 1000 and the minutes box is left alone.
        QTest::newRow("h 1500") << true << "1500"
                                << "5"
                                << "1000|5";
        QTest::newRow("h 1000 stays") << true << "1000"
                                      << "59"
                                      << "1000|59";
        QTest::newRow("h 007 stays") << true << "007"
                                     << "0"
                                     << "007|0";
        QTest::newRow("h letters") << true << "ab"
                                   << "0"
                                   << "error ab";
        QTest::newRow("m empty") << false << "2"
                                 << ""
                                 << "2|0";
        QTest::newRow("m 59 stays") << false << "2"
                                    << "59"
                                    << "2|59";
        QTest::newRow("m 75 carried") << false << "2"
                                      << "75"
                                      << "3|15";
        // Every full 60 minutes moves into the hours: 150 is 2 times 60 with 30 left, so 0 hours
        // become 2.
        QTest::newRow("m 150 carried twice") << false << "0"
                                             << "150"
                                             << "2|30";
        // The carry would make 1001 hours, so the cap brings it back to 1000. The next row reaches
        // 1000 exactly and keeps its one minute.
        QTest::newRow("m 60 past 1000 h") << false << "1000"
                                          << "60"
                                          << "1000|0";
        QTest::newRow("m 61 onto 999 h") << false << "999"
                                         << "61"
                                         << "1000|1";
        QTest::newRow("m letters") << false << "2"
                                   << "1m"
                                   << "error 1m";
        // The hours are read only when there is something to carry. With 75 minutes the bad hours
        // text is an error; with 5 minutes, in the next row, it stays untouched.
        QTest::newRow("m carry needs the hours") << false << "x"
                                                 << "75"
                                                 << "error x";
        QTest::newRow("m below 60 whatever the hours") << false << "x"
                                                       << "5"
                                                       << "x|5";
    }
    void elapsedTime()
    {
        QFETCH(bool, leavingHours);
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QString, left);
        // Both boxes go in together, since leaving the minutes can change the hours as well.
        const ElapsedTexts texts{hours, minutes};
        QCOMPARE(shown(leavingHours ? leaveElapsedHours(texts) : leaveElapsedMinutes(texts)), left);
    }

    void countdownFieldCheck_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("left");
        // Ten hours is the most a countdown takes. A larger value is cut to 10 and clears the
        // other two boxes, while exactly 10 leaves them as they are.
        QTest::newRow("hours 12") << "12|30|15" << 0 << "10|0|0";
        QTest::newRow("hours 10 keeps the rest") << "10|30|15" << 0 << "10|30|15";
        QTest::newRow("hours empty") << "|1|2" << 0 << "0|1|2";
        QTest::newRow("hours negative") << "-3|1|2" << 0 << "0|1|2";
        // Too many minutes become 0 here and are not carried into the hours, unlike in the elapsed
        // time.
        QTest::newRow("minutes 75") << "1|75|2" << 1 << "1|0|2";
        QTest::newRow("minutes 59") << "1|59|2" << 1 << "1|59|2";
        // Nothing may be added to ten hours, so leaving the minutes or the seconds box at that
        // point sets it to 0.
        QTest::newRow("minutes at 10 hours") << "10|30|2" << 1 << "10|0|2";
        QTest::newRow("minutes empty") << "1||2" << 1 << "1|0|2";
        QTest::newRow("minutes negative") << "1|-1|2" << 1 << "1|0|2";
        QTest::newRow("seconds 60") << "1|2|60" << 2 << "1|2|0";
        QTest::newRow("seconds at 10 hours") << "10|0|5" << 2 << "10|0|0";
        QTest::newRow("seconds 0") << "0|0|0" << 2 << "0|0|0";
        QTest::newRow("hours not a number") << "1x|0|0" << 0 << "error";
        QTest::newRow("minutes fraction") << "1|1.5|0" << 1 << "error";
        // A value in range still needs the hours, to know whether the limit is reached. A value
        // above 59 becomes 0 either way, so the next row passes with the same bad hours.
        QTest::newRow("minutes need the hours") << "h|5|0" << 1 << "error";
        QTest::newRow("minutes above 59, hours unread") << "h|75|0" << 1 << "h|0|0";
    }
    void countdownFieldCheck()
    {
        QFETCH(QString, boxes);
        QFETCH(int, box);
        QFETCH(QString, left);
        // split() keeps empty parts, so "1||2" still yields three texts and the indexes below are
        // valid.
        const QStringList parts = boxes.split(u'|');
        const CountdownTexts texts{parts[0], parts[1], parts[2]};
        QCOMPARE(shown(leaveCountdownBox(texts, CountdownBox(box))), left);
    }

    void countdownArrows_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("after");
        QTest::newRow("hours up") << "3|5|5" << 0 << 1 << "4|5|5";
        QTest::newRow("hours up at 10") << "10|0|0" << 0 << 1 << "10|0|0";
        QTest::newRow("hours down at 0") << "0|5|5" << 0 << -1 << "0|5|5";
        QTest::newRow("minutes up at 10 hours") << "10|7|0" << 1 << 1 << "10|7|0";
        // The arrow does not step at ten hours, but it still brings 75 down to 59. Leaving the box
        // would set it to 0 instead.
        QTest::newRow("minutes up at 10 hours limited") << "10|75|0" << 1 << 1 << "10|59|0";
        // The arrows stop at the ends of a box: 59 does not roll over into the hours, and in the
        // next row 0 does not borrow from them.
        QTest::newRow("minutes up, no carry") << "0|59|0" << 1 << 1 << "0|59|0";
        QTest::newRow("minutes down at 0") << "1|0|0" << 1 << -1 << "1|0|0";
        QTest::newRow("seconds up at 59") << "0|3|59" << 2 << 1 << "0|3|59";
        QTest::newRow("seconds up") << "0|0|1" << 2 << 1 << "0|0|2";
        QTest::newRow("seconds down") << "0|0|2" << 2 << -1 << "0|0|1";
        QTest::newRow("seconds bad") << "0|0|z" << 2 << 1 << "error";
        // Stepping up must read the hours because of the ten-hour limit. Stepping down cannot pass
        // that limit, so the next row goes from 1 to 0 in spite of the bad hours.
        QTest::newRow("seconds up, hours bad") << "z|0|1" << 2 << 1 << "error";
        QTest::newRow("seconds down, hours bad") << "z|0|1" << 2 << -1 << "z|0|0";
    }
    void countdownArrows()
    {
        QFETCH(QString, boxes);
        QFETCH(int, box);
        QFETCH(int, step);
        QFETCH(QString, after);
        const QStringList parts = boxes.split(u'|');
        const CountdownTexts texts{parts[0], parts[1], parts[2]};
        QCOMPARE(shown(countdownArrow(texts, CountdownBox(box), step)), after);
    }

    void startLength_data()
    {
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("s");
        QTest::addColumn<bool>("numbers");
        QTest::newRow("texts of numbers") << "0"
                                          << "1"
                                          << "5" << true;
        QTest::newRow("one letter") << "0"
                                    << "a"
                                    << "5" << false;
        // An empty box gives no length at all; it is not taken as 0 here, as it is when the box is
        // left.
        QTest::newRow("empty") << "0"
                               << "0"
                               << "" << false;
    }
    void startLength()
    {
        QFETCH(QString, h);
        QFETCH(QString, m);
        QFETCH(QString, s);
        QFETCH(bool, numbers);
        PendingSettings pending;
        pending.countdownHours = WholeOrText(h);
        pending.countdownMinutes = WholeOrText(m);
        pending.countdownSeconds = WholeOrText(s);
        const auto length = countdownLength(pending);
        QCOMPARE(length.has_value(), numbers);
        // Without numbers there is no length, and reading an empty optional would be undefined.
        if (numbers)
            QCOMPARE(*length, (std::array<qint32, 3>{h.toInt(), m.toInt(), s.toInt()}));
    }

    // The remaining time counts down with the uptime from the armed length and reaches
    // zero in the end second, at any uptime.
    void remainingAgreesWithArming_data()
    {
        QTest::addColumn<qint64>("armedAt");
        QTest::addColumn<QList<int>>("length");
        QTest::newRow("fresh boot, 0:1:5") << 10400LL << QList{0, 1, 5};
        // Armed 1 ms before the uptime second 7200, so the one-second countdown ends after a
        // single millisecond.
        QTest::newRow("1:59:59 + 1 s") << 7199999LL << QList{0, 0, 1};
        QTest::newRow("crossing 2^31 ms") << k2p31 - 1500 << QList{10, 0, 0};
    }
    void remainingAgreesWithArming()
    {
        QFETCH(qint64, armedAt);
        QFETCH(QList<int>, length);
        Countdown countdown;
        countdown.start(armedAt, length[0], length[1], length[2]);
        // The full length shows at the moment of arming, even when part of the current second has
        // already gone by.
        QCOMPARE(countdown.remaining(armedAt), (TimeSplit{length[0], length[1], length[2]}));
        const qint64 total = (length[0] * 60LL + length[1]) * 60 + length[2];
        // The end lies on a whole uptime second, counted from the start of the second in which the
        // countdown was armed. Armed at 10400 with 65 seconds: 10400 + 65000 + 600 - 1000 = 75000,
        // which is second 10 plus 65.
        const qint64 end = armedAt + total * 1000 + msUntilNextUptimeSecond(armedAt) - 1000;
        QVERIFY(!countdown.endsAt(end - 1));
        QVERIFY(countdown.endsAt(end));
        QCOMPARE(countdown.remaining(end), TimeSplit{});
        // The last millisecond before the end still shows one second, so zero appears exactly when
        // the countdown ends.
        QCOMPARE(countdown.remaining(end - 1), (TimeSplit{0, 0, 1}));
    }

    void remainingTextAndWake()
    {
        QCOMPARE(remainingText({0, 1, 5}), QStringLiteral("残り 0時間 1分 5秒"));
        QCOMPARE(msUntilNextUptimeSecond(10400), 600);
        // On an exact second the wait is a whole second and not 0. The end computed in the test
        // above relies on this when a countdown is armed right on a second.
        QCOMPARE(msUntilNextUptimeSecond(11000), 1000);
    }
};

// Gives the tests a core application without a display, which is enough because the rules work on
// texts and numbers, not on widgets.
QTEST_GUILESS_MAIN(TestTimeEdits)
#include "tst_timeedits.moc"
