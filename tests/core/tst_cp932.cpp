/*
 * Checks how many bytes a text takes in code page 932 and how it is cut to a byte limit. The rows
 * give hand-counted sizes for cp932Size() and, for truncateToCp932Bytes(), the longest run of
 * whole characters from the start that fits. The cut text is then measured with cp932Size(), so
 * the two functions have to agree.
 */
#include "cp932.h"

#include <QTest>

using namespace ravix;

class TestCp932 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void size_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("bytes");
        QTest::newRow("empty") << QString() << qsizetype(0);
        QTest::newRow("ASCII") << QStringLiteral("am 12:30:15") << qsizetype(11);
        QTest::newRow("full-width") << QStringLiteral("ポラベル") << qsizetype(8);
        // The voicing marks are characters of their own here: six katakana units, a space and
        // three letters make 10 bytes.
        QTest::newRow("half-width katakana") << QStringLiteral("ﾎﾟﾗﾍﾞﾙ abc") << qsizetype(10);
        QTest::newRow("NEC row 13") << QStringLiteral("①②") << qsizetype(4);
        // 15 ASCII characters and 7 two-byte ones: 15 + 14 = 29.
        QTest::newRow("date hint") << QStringLiteral("1999(平成 11)年5月3日(月曜日)") << qsizetype(29);
        // Characters that CP932 lacks count as the two-byte substitute.
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << qsizetype(2);
        QTest::newRow("accented Latin") << QStringLiteral("\u00e9") << qsizetype(2);
    }
    void size()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, bytes);
        QCOMPARE(cp932Size(text), bytes);
    }

    void truncate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("maxBytes");
        QTest::addColumn<QString>("expected");
        const QString hint =
            QStringLiteral("ポラベル 2019(令和 1)年12月31日(火曜日) ポラベル 2019(令和 1)年12月31日(火曜日)");
        // Each half takes 39 bytes, plus the space between them: 79. The first half and the space
        // use 40, and the 23 bytes up to the second 年 fill the limit of 63 exactly.
        QTest::newRow("tray tip of 79 bytes")
            << hint << qsizetype(63)
            << QStringLiteral("ポラベル 2019(令和 1)年12月31日(火曜日) ポラベル 2019(令和 1)年");
        QTest::newRow("short text untouched")
            << QStringLiteral("ポラベル") << qsizetype(63) << QStringLiteral("ポラベル");
        QTest::newRow("exactly the limit") << QString(63, u'x') << qsizetype(63) << QString(63, u'x');
        QTest::newRow("ASCII over the limit") << QString(70, u'x') << qsizetype(63) << QString(63, u'x');
        // 2 + 30 x 2 = 62 bytes; the next kanji-width character would end at 64, so one byte stays
        // unused.
        QTest::newRow("cut would split a kanji") << QStringLiteral("ab") + QString(40, u'あ') << qsizetype(63)
                                                 << QStringLiteral("ab") + QString(30, u'あ');
        QTest::newRow("half-width katakana one byte each")
            << QString(70, u'ｱ') << qsizetype(63) << QString(63, u'ｱ');
        // The running size is 1, 3, 4, 6, so the limit is met after the fourth character and the
        // last one is dropped.
        QTest::newRow("mixed widths")
            << QStringLiteral("ｱあｲいｳ") << qsizetype(6) << QStringLiteral("ｱあｲい");
        QTest::newRow("emoji does not fit")
            << QString(62, u'x') + QStringLiteral("\U0001F600") << qsizetype(63) << QString(62, u'x');
        QTest::newRow("emoji fits whole") << QString(61, u'x') + QStringLiteral("\U0001F600") << qsizetype(63)
                                          << QString(61, u'x') + QStringLiteral("\U0001F600");
        // The first emoji takes 2 bytes and the second would make 4. Both UTF-16 units of the
        // second must go, or an unpaired surrogate would be left at the end.
        QTest::newRow("no half surrogate pair")
            << QStringLiteral("\U0001F600\U0001F600") << qsizetype(3) << QStringLiteral("\U0001F600");
        QTest::newRow("zero bytes") << QStringLiteral("abc") << qsizetype(0) << QString();
        QTest::newRow("empty text") << QString() << qsizetype(63) << QString();

        // At most two bytes a character: 31 characters of any kind always fit in 63 bytes,
        // 32 may not. A pair of UTF-16 units is one character.
        const QString emoji = QStringLiteral("\U0001F600");
        // Not a valid character by itself, but it still has to count as two bytes; repeated, these
        // high surrogates never form a pair.
        const QString loneSurrogate(QChar(0xD800));
        const struct
        {
            const char *name;
            QString character;
        } wide[] = {{"kanji", QStringLiteral("漢")},
                    {"NEC row 13", QStringLiteral("①")},
                    {"emoji CP932 lacks", emoji},
                    {"accented Latin CP932 lacks", QStringLiteral("\u00e9")},
                    {"lone surrogate", loneSurrogate}};
        for (const auto &row : wide) {
            QTest::addRow("31 of %s fit whole", row.name)
                << row.character.repeated(31) << qsizetype(63) << row.character.repeated(31);
            // 32 x 2 = 64 bytes, one more than the limit, so a whole character goes and 62 bytes
            // remain.
            QTest::addRow("32 of %s cut to 31", row.name)
                << row.character.repeated(32) << qsizetype(63) << row.character.repeated(31);
        }
        QTest::newRow("32 one-byte characters fit whole")
            << QString(32, u'ｱ') << qsizetype(63) << QString(32, u'ｱ');
        // 30 + 16 x 2 = 62, and a seventeenth wide character would make 64. The result has 46
        // characters, so the limit is on bytes and not on 31 characters.
        QTest::newRow("one- and two-byte characters past 31")
            << QString(30, u'x') + QString(18, u'あ') << qsizetype(63)
            << QString(30, u'x') + QString(16, u'あ');
    }
    void truncate()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, maxBytes);
        QFETCH(QString, expected);
        const QString cut = truncateToCp932Bytes(text, maxBytes);
        QCOMPARE(cut, expected);
        // Holds for every row, also where the expected text was counted wrongly by hand.
        QVERIFY(cp932Size(cut) <= maxBytes);
    }
};

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
