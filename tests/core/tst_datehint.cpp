/*
 * Checks the Japanese era and year of a date, and the date text built from it for the clock's
 * hint. The era rows sit on the days where one era gives way to the next. The hint rows switch the
 * Western year, era year and weekday on and off through ClockSettings, while month and day stay in
 * the text throughout.
 */
#include "datehint.h"

#include <QTest>

using namespace ravix;

class TestDateHint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void era_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("era");
        QTest::addColumn<int>("year");
        // The first year of an era counts as 1: 1999 - 1989 + 1 = 11.
        QTest::newRow("Heisei 11") << QDate(1999, 5, 3) << QStringLiteral("平成") << 11;
        // This row and the next share the year 1989 but give 64 and 1, so the era has to be chosen
        // by the full date and not by the year.
        QTest::newRow("last day of Showa") << QDate(1989, 1, 7) << QStringLiteral("昭和") << 64;
        QTest::newRow("first day of Heisei") << QDate(1989, 1, 8) << QStringLiteral("平成") << 1;
        QTest::newRow("last day of Heisei") << QDate(2019, 4, 30) << QStringLiteral("平成") << 31;
        QTest::newRow("first day of Reiwa") << QDate(2019, 5, 1) << QStringLiteral("令和") << 1;
        QTest::newRow("Reiwa 8") << QDate(2026, 12, 15) << QStringLiteral("令和") << 8;
        // The day of the change already belongs to the new era.
        QTest::newRow("Taisho begins") << QDate(1912, 7, 30) << QStringLiteral("大正") << 1;
    }
    void era()
    {
        QFETCH(QDate, date);
        QFETCH(QString, era);
        QFETCH(int, year);
        const JapaneseEraYear got = japaneseEraYear(date);
        QCOMPARE(got.era, era);
        QCOMPARE(got.year, year);
    }

    void hint_data()
    {
        QTest::addColumn<int>("hintShowsYear");
        QTest::addColumn<int>("hintShowsEraYear");
        QTest::addColumn<int>("hintShowsWeekday");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        const QDate may3(1999, 5, 3);
        QTest::newRow("everything") << 1 << 1 << 1 << may3 << QStringLiteral("1999(平成 11)年5月3日(月曜日)");
        QTest::newRow("nothing but month and day") << 0 << 0 << 0 << may3 << QStringLiteral("5月3日");
        QTest::newRow("Western year only") << 1 << 0 << 0 << may3 << QStringLiteral("1999年5月3日");
        // Without the Western year the era stands bare before 年; with it, the era goes into
        // parentheses after the year. The space between era name and number stays in both forms.
        QTest::newRow("era year only") << 0 << 1 << 0 << may3 << QStringLiteral("平成 11年5月3日");
        QTest::newRow("weekday only") << 0 << 0 << 1 << may3 << QStringLiteral("5月3日(月曜日)");
        // Only 1 switches a part on, so a plain test for non-zero would fail these three rows.
        // Here the era also loses its parentheses, as if the Western year were 0.
        QTest::newRow("2 in YMD1 is off") << 2 << 1 << 0 << may3 << QStringLiteral("平成 11年5月3日");
        QTest::newRow("2 in YMD2 is off") << 1 << 2 << 0 << may3 << QStringLiteral("1999年5月3日");
        QTest::newRow("2 in YMD3 is off") << 0 << 0 << 2 << may3 << QStringLiteral("5月3日");
        QTest::newRow("Reiwa 1") << 1 << 1 << 1 << QDate(2019, 5, 1)
                                 << QStringLiteral("2019(令和 1)年5月1日(水曜日)");
        QTest::newRow("Heisei 31") << 1 << 1 << 0 << QDate(2019, 4, 30)
                                   << QStringLiteral("2019(平成 31)年4月30日");
        QTest::newRow("Reiwa 8") << 0 << 1 << 1 << QDate(2026, 12, 15)
                                 << QStringLiteral("令和 8年12月15日(火曜日)");
    }
    void hint()
    {
        QFETCH(int, hintShowsYear);
        QFETCH(int, hintShowsEraYear);
        QFETCH(int, hintShowsWeekday);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        // Fields not set below keep their defaults; the rows vary just the three switches and the
        // date.
        ClockSettings s;
        s.hintShowsYear = hintShowsYear;
        s.hintShowsEraYear = hintShowsEraYear;
        s.hintShowsWeekday = hintShowsWeekday;
        QCOMPARE(dateHintText(s, date), expected);
    }
};

QTEST_GUILESS_MAIN(TestDateHint)
#include "tst_datehint.moc"
