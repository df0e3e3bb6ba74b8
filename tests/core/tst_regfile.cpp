/*
 * Checks how registry text in the REGEDIT4 form is read, queried, reordered and written. Sample
 * text goes through RegFile::parse, or through RegFile::read from a device, and the tests look at
 * the resulting keys, values and counts of unreadable and comment lines. The writing tests build a
 * RegFile in memory, serialize it, and compare the text or parse it again. They share nothing but
 * one constant sample, so their order does not matter.
 */
#include "piecebuffer.h"
#include "regfile.h"

#include <QTest>

using namespace ravix;

namespace {

// In its 138 bytes it mixes CRLF and bare LF line ends, escaped quotes, a continued hex value
// under each key, one comment, one unreadable DWORD and a last line without a line end. K keeps
// the values a and b; L keeps a, the default value and b. Tests below rely on these counts.
const QByteArray kMixedFile = "REGEDIT4\r\n\r\n; a note\r\n[K]\r\n\"a\"=\"x \\\"y\\\"\"\r\n"
                              "\"b\"=hex:01,02,\\\r\n  03,04\r\n\"c\"=dword:zz\r\n[L]\n\"a\"=dword:00000007\n"
                              "@=\"default\"\n\"b\"=hex(2):41,\\\n   00";

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending then runs once for each row, fetching the columns by name.
class TestRegFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEachValueForm_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");

        // The explicit length is needed because the data holds zero bytes: built from the bare
        // literal, the array would stop at the first of them. 0000000f is stored low byte first,
        // as 0f 00 00 00.
        QTest::newRow("dword") << QByteArray("\"v\"=dword:0000000f") << quint32(RegDword)
                               << QByteArray("\x0f\0\0\0", 4);
        QTest::newRow("dword negative")
            << QByteArray("\"v\"=dword:ffffffff") << quint32(RegDword) << QByteArray("\xff\xff\xff\xff", 4);
        QTest::newRow("dword short digits")
            << QByteArray("\"v\"=dword:1") << quint32(RegDword) << QByteArray("\x01\0\0\0", 4);
        QTest::newRow("text") << QByteArray("\"v\"=\"abc\"") << quint32(RegSz) << QByteArray("abc\0", 4);
        // Quoted text gains a closing zero byte when read, so an empty string is one byte of data
        // and not none.
        QTest::newRow("empty text") << QByteArray("\"v\"=\"\"") << quint32(RegSz) << QByteArray("\0", 1);
        // The text inside the quotes becomes eight characters once its escapes are undone, and the
        // closing zero makes nine bytes.
        QTest::newRow("escapes") << QByteArray("\"v\"=\"C:\\\\a \\\"b\\\"\"") << quint32(RegSz)
                                 << QByteArray("C:\\a \"b\"\0", 9);
        QTest::newRow("japanese") << QByteArray("\"v\"=\"ポラベル\"") << quint32(RegSz)
                                  << QByteArray("ポラベル") + '\0';
        // Hex data is taken as it stands: the zero at the end comes from the 00 in the line, not
        // from the reader.
        QTest::newRow("expand sz") << QByteArray("\"v\"=hex(2):61,62,00") << quint32(RegExpandSz)
                                   << QByteArray("ab\0", 3);
        QTest::newRow("binary") << QByteArray("\"v\"=hex:01,02") << quint32(RegBinary)
                                << QByteArray("\x01\x02");
        QTest::newRow("empty binary") << QByteArray("\"v\"=hex:") << quint32(RegBinary) << QByteArray();
        // The number in the brackets is hexadecimal, so b gives type 11.
        QTest::newRow("other type") << QByteArray("\"v\"=hex(b):01") << quint32(11) << QByteArray("\x01");
        QTest::newRow("continued hex")
            << QByteArray("\"v\"=hex:01,\\\n  02") << quint32(RegBinary) << QByteArray("\x01\x02");
        QTest::newRow("crlf") << QByteArray("\"v\"=dword:00000002\r") << quint32(RegDword)
                              << QByteArray("\x02\0\0\0", 4);
    }
    void readsEachValueForm()
    {
        QFETCH(QByteArray, line);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);

        const RegFile file = RegFile::parse("REGEDIT4\n\n[K]\n" + line + "\n");
        QCOMPARE(file.unreadableLines, 0);
        const RegValue *v = file.findKey(QStringLiteral("K"))->find(QStringLiteral("v"));
        QVERIFY(v);
        QCOMPARE(v->type, type);
        QCOMPARE(v->data, data);
    }

    void unreadableLineMakesItsValueMissing_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("bad dword") << QByteArray("\"v\"=dword:xyz");
        QTest::newRow("too long dword") << QByteArray("\"v\"=dword:123456789");
        QTest::newRow("open quote") << QByteArray("\"v\"=\"abc");
        QTest::newRow("unknown escape") << QByteArray("\"v\"=\"a\\nb\"");
        QTest::newRow("text after quote") << QByteArray("\"v\"=\"a\"b\"");
        // A hex byte needs both its digits, unlike a DWORD, which may be written short.
        QTest::newRow("bad hex byte") << QByteArray("\"v\"=hex:1,02");
        QTest::newRow("deletion") << QByteArray("\"v\"=-");
        QTest::newRow("no data") << QByteArray("\"v\"=");
    }
    void unreadableLineMakesItsValueMissing()
    {
        QFETCH(QByteArray, line);
        // An earlier good line of the same name does not survive a later broken one.
        const RegFile file =
            RegFile::parse("REGEDIT4\n[K]\n\"v\"=dword:00000001\n" + line + "\n\"w\"=\"x\"\n");
        // The broken line counts once, and w, which follows it, must still be read.
        QCOMPARE(file.unreadableLines, 1);
        const RegKey *key = file.findKey(QStringLiteral("K"));
        QVERIFY(!key->find(QStringLiteral("v")));
        QVERIFY(key->find(QStringLiteral("w")));
    }

    // A value that a later line breaks and a still later line gives again goes to the end.
    void valueGivenAgainAfterABrokenLineComesLast()
    {
        const RegFile file =
            RegFile::parse("[K]\n\"v\"=dword:00000001\n\"v\"=dword:?\n\"w\"=\"x\"\n\"v\"=dword:00000002\n");
        const QList<RegValue> values = file.findKey(QStringLiteral("K"))->values();
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0].name, QStringLiteral("w"));
        QCOMPARE(values[1], RegValue::dword(QStringLiteral("v"), 2));
    }

    // Reading a file in pieces gives what reading it at once gives, wherever the pieces end.
    void readsInPieces_data()
    {
        QTest::addColumn<qint64>("piece");
        // Pieces of one byte split the CRLF pairs and the escapes, 64 cuts the 138 bytes into
        // three, and 4096 holds the whole sample at once.
        for (const qint64 piece : {1, 2, 3, 7, 64, 4096})
            QTest::addRow("%lld bytes", piece) << piece;
    }
    void readsInPieces()
    {
        QFETCH(qint64, piece);
        const RegFile whole = RegFile::parse(kMixedFile);
        // These counts come first so that the comparison at the end cannot pass merely because
        // both readings came out empty.
        QCOMPARE(whole.keys.size(), 2);
        QCOMPARE(whole.findKey(QStringLiteral("K"))->values().size(), 2);
        QCOMPARE(whole.unreadableLines, 1);
        QCOMPARE(whole.commentLines, 1);
        test::PieceBuffer device(kMixedFile, piece);
        QCOMPARE(RegFile::read(device), whole);
    }

    // Values the reader does not want are passed over, whatever their lines hold.
    void keepsOnlyTheWantedValues()
    {
        // The filter gets the key path and the value name, and takes all of L but just a of K. In
        // K this leaves out b, which is well formed and spans two lines, so its continuation has
        // to be passed over with it.
        const RegFile file = RegFile::parse(kMixedFile, [](const QString &keyPath, const QString &name) {
            return keyPath == QLatin1String("L") || name == QLatin1String("a");
        });
        QCOMPARE(file.findKey(QStringLiteral("K"))->values().size(), 1);
        QVERIFY(file.findKey(QStringLiteral("K"))->find(QStringLiteral("a")));
        QCOMPARE(file.findKey(QStringLiteral("L"))->values().size(), 3);
        QCOMPARE(file.unreadableLines, 0); // "c" is broken, and passed over
        QCOMPARE(file.commentLines, 1);
    }

    // A DWORD's number: little-endian, shorter data as its low bytes, nothing otherwise.
    void dwordNumbers_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<qint32>("number");
        QTest::newRow("four bytes") << quint32(RegDword) << QByteArray("\x78\x56\x34\x12") << true
                                    << 0x12345678;
        QTest::newRow("negative") << quint32(RegDword) << QByteArray("\xfe\xff\xff\xff") << true << -2;
        // The missing high bytes count as zero: 01 02 gives 0x0201, which is 513.
        QTest::newRow("two bytes") << quint32(RegDword) << QByteArray("\x01\x02") << true << 0x0201;
        QTest::newRow("no bytes") << quint32(RegDword) << QByteArray() << true << 0;
        QTest::newRow("five bytes") << quint32(RegDword) << QByteArray(5, '\x01') << false << 0;
        // Four bytes would be enough for a number, but the type has to be DWORD as well.
        QTest::newRow("binary") << quint32(RegBinary) << QByteArray(4, '\x01') << false << 0;
    }
    void dwordNumbers()
    {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(bool, isNumber);
        QFETCH(qint32, number);
        const RegValue value{QStringLiteral("v"), type, data};
        QCOMPARE(value.number().has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*value.number(), number);
        QCOMPARE(RegValue::dword(QStringLiteral("v"), number).number(), std::optional<qint32>(number));
    }

    // The values put first come in their order; the key's others follow in theirs.
    void putFirst_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected");
        // Skipping empty parts matters for the empty key: without it, names("") would give a list
        // holding one empty name.
        const auto names = [](const char *list) {
            return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
        };
        QTest::newRow("empty key") << names("") << names("A B");
        QTest::newRow("same start") << names("A B x y") << names("A B x y");
        QTest::newRow("other order") << names("x B y A") << names("A B x y");
        QTest::newRow("one missing") << names("A x") << names("A B x");
    }
    void putFirst()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        RegKey key(QStringLiteral("K"));
        // Stored as 1 and put first as 2 and 3, so the checks below can tell a replaced value from
        // one that was just moved.
        for (const QString &name : stored)
            key.set(RegValue::dword(name, 1));
        key.putFirst({RegValue::dword(QStringLiteral("A"), 2), RegValue::dword(QStringLiteral("B"), 3)});
        QStringList names;
        for (const RegValue &v : key.values())
            names << v.name;
        QCOMPARE(names, expected);
        QCOMPARE(*key.find(QStringLiteral("A"))->number(), 2);
        QCOMPARE(*key.find(QStringLiteral("B"))->number(), 3);
        // Looks up each name after the reordering, which would expose a lookup still tied to the
        // old positions.
        for (const QString &name : expected)
            QCOMPARE(key.find(name)->name, name);
    }

    void strayLinesAreCountedNotFatal()
    {
        const RegFile file =
            RegFile::parse("garbage\n\"early\"=dword:00000001\n; note\n[K]\n\"a\"=\"b\"\n[-K2]\n");
        QCOMPARE(file.unreadableLines, 3); // garbage, a value outside any key, a key deletion
        QCOMPARE(file.commentLines, 1);
        QCOMPARE(file.keys.size(), 1);
        QVERIFY(file.findKey(QStringLiteral("K"))->find(QStringLiteral("a")));
    }

    // Whatever bytes a value holds, writing and reading again gives the same value.
    void roundTripsAnyData_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("plain text") << quint32(RegSz) << QByteArray("C:\\Program Files\\x.exe\0", 23);
        QTest::newRow("text with newline") << quint32(RegSz) << QByteArray("a\nb\0", 4);
        // The quoted form gains a closing zero on reading, so writing these two bytes as "ab"
        // would bring back three.
        QTest::newRow("text without zero") << quint32(RegSz) << QByteArray("ab");
        QTest::newRow("text with inner zero") << quint32(RegSz) << QByteArray("a\0b\0", 4);
        QTest::newRow("invalid utf-8") << quint32(RegSz) << QByteArray("\x82\xa0\0", 3);
        QTest::newRow("empty sz data") << quint32(RegSz) << QByteArray();
        // Written in the dword: form, these two bytes would come back as four.
        QTest::newRow("short dword") << quint32(RegDword) << QByteArray("\x01\x02");
        QTest::newRow("expand") << quint32(RegExpandSz) << QByteArray("%HOME%\0", 7);
        QTest::newRow("type zero") << quint32(RegNone) << QByteArray("\x00", 1);
    }
    void roundTripsAnyData()
    {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        RegFile file;
        // The name holds a quote and a backslash, so each row tests the escaping of names as well.
        file.key(QStringLiteral("HKEY_CURRENT_USER\\Software\\x"))
            .set({QStringLiteral("n\"a\\me"), type, data});
        const RegFile again = RegFile::parse(file.serialize());
        QCOMPARE(again.unreadableLines, 0);
        QCOMPARE(again, file);
    }

    // A name or key that begins with a byte-order mark keeps it through a rewrite.
    void keepsLeadingByteOrderMarks()
    {
        // EF BB BF is U+FEFF in UTF-8. The name begins with two of them, so dropping one leading
        // mark would leave a name that still looks marked but no longer matches.
        const QByteArray text =
            "REGEDIT4\n[\xEF\xBB\xBFK]\n\"\xEF\xBB\xBF\xEF\xBB\xBFn\"=\"\xEF\xBB\xBFv\"\n";
        const RegFile file = RegFile::parse(text);
        QCOMPARE(file.keys.first().path(), QStringLiteral("\uFEFFK"));
        QCOMPARE(file.keys.first().values().first().name, QStringLiteral("\uFEFF\uFEFFn"));
        QCOMPARE(RegFile::parse(file.serialize()), file);
        QCOMPARE(decodeUtf8(file.keys.first().values().first().data.chopped(1)), QStringLiteral("\uFEFFv"));
    }

    // Fixes the output to the byte: a blank line after the header, LF line ends, DWORDs as eight
    // lower-case digits (16776960 is 00ffff00), and text in quotes without its closing zero.
    // Backslashes in the key path are written singly.
    void writesTheReadableForm()
    {
        RegFile file;
        RegKey &key = file.key(QStringLiteral("HKEY_CURRENT_USER\\Software\\morvane\\ravix"));
        key.set(RegValue::dword(QStringLiteral("MRL"), 0));
        key.set(RegValue::dword(QStringLiteral("CLLeter"), 16776960));
        key.set(RegValue::text(QStringLiteral("Ah"), QStringLiteral("0")));
        QCOMPARE(file.serialize(), QByteArray("REGEDIT4\n\n"
                                              "[HKEY_CURRENT_USER\\Software\\morvane\\ravix]\n"
                                              "\"MRL\"=dword:00000000\n"
                                              "\"CLLeter\"=dword:00ffff00\n"
                                              "\"Ah\"=\"0\"\n"));
    }
};

// Makes a main() that needs no GUI. The moc output is included after it because a Q_OBJECT class
// defined in a .cpp file needs its generated code compiled there too.
QTEST_GUILESS_MAIN(TestRegFile)
#include "tst_regfile.moc"
