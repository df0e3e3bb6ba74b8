/*
 * Checks the tables that tie stored value names to fields of the live settings and of the
 * dialog-side working copy, together with the defaults and the conversions between the two copies.
 * Each test builds its own objects, so the tests share no state and can run in any order. The
 * later ones follow a value's route: live settings are copied into a working copy, some fields
 * hold text there, and a commit parses them back. A commit either applies the working copy or
 * returns the stored names it could not read.
 */
#include "settingmeanings.h"
#include "settings.h"

#include <QSet>
#include <QTest>

using namespace ravix;

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsTheStoredLayout()
    {
        const auto fields = mainKeyFields();
        QCOMPARE(fields.size(), size_t(101));
        // A set drops repeats, so reaching the same count as the table shows that no two rows
        // share a stored name.
        QSet<QString> names;
        for (const SettingField &f : fields)
            names.insert(f.valueName());
        QCOMPARE(names.size(), 101);
        // Spot checks of the order at the group borders.
        const auto nameAt = [&](size_t i) { return QString::fromLatin1(fields[i].name); };
        QCOMPARE(nameAt(0), QStringLiteral("MRL"));
        QCOMPARE(nameAt(5), QStringLiteral("Wx"));
        QCOMPARE(nameAt(14), QStringLiteral("CLBack"));
        // From here wave and use rows come in pairs, so the use row of slot n is at 45 + 2 * (n -
        // 1): 45 for slot 1 and 93 for slot 25.
        QCOMPARE(nameAt(44), QStringLiteral("HourWave1"));
        QCOMPARE(nameAt(45), QStringLiteral("HourUse1"));
        QCOMPARE(nameAt(93), QStringLiteral("HourUse25"));
        QCOMPARE(nameAt(100), QStringLiteral("fixvxy4"));
    }

    // The desktop key's values: their stored names in order, each a number (a DWORD) with
    // the default of a clock that keeps none of them.
    void desktopTableHoldsItsLayout()
    {
        const struct
        {
            const char *name;
            ValueKind kind;
            qint32 value;
        } expected[] = {
            {"Opacity", ValueKind::Int, 100},
            {"ClearBackground", ValueKind::Int, 0},
            {"Outline", ValueKind::Int, 0},
            {"OutlineColour", ValueKind::Colour, 0},
            {"FadeUnderPointer", ValueKind::Int, 0},
            {"ClickThrough", ValueKind::Int, 0},
            {"QuietHours", ValueKind::Int, 0},
            {"QuietFromHour", ValueKind::Number, 23},
            {"QuietFromMinute", ValueKind::Number, 0},
            {"QuietToHour", ValueKind::Number, 7},
            {"QuietToMinute", ValueKind::Number, 0},
            {"QuietWhileFullScreen", ValueKind::Int, 0},
        };
        const auto fields = desktopKeyFields();
        // This has to come before the loop: a failed QCOMPARE leaves the test, so expected[i] is
        // not read past its end when the table has grown.
        QCOMPARE(fields.size(), std::size(expected));
        const ClockSettings defaults;
        for (size_t i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields[i].valueName(), QString::fromLatin1(expected[i].name));
            QCOMPARE(fields[i].kind, expected[i].kind);
            // The three kinds used here keep a plain integer in the live settings, so one accessor
            // reads them.
            QCOMPARE(fields[i].clockInt.of(defaults), expected[i].value);
        }
        // Every stored value is one of the two keys', the main key's first.
        const auto all = settingFields();
        QCOMPARE(all.size(), mainKeyFields().size() + fields.size());
        // Addresses are compared, not contents: the combined table must hand out the very same
        // rows. With 101 main rows, index 100 is the last of them and 101 the first desktop row.
        QCOMPARE(&all[100], &mainKeyFields()[100]);
        QCOMPARE(&all[101], &fields[0]);
    }

    void defaultsAreTheFirstRunClock()
    {
        const ClockSettings s;
        QCOMPARE(s.backgroundColour, 0);
        // 16776960 is 0xFFFF00.
        QCOMPARE(s.textColour, 16776960);
        QCOMPARE(s.hourForm, 1);
        QCOMPARE(s.timePrecision, 1);
        QCOMPARE(s.dateHintPlace, 1);
        QCOMPARE(s.motionPeriodMs, 500);
        QCOMPARE(s.pinTopRight, 1);
        QCOMPARE(s.setTimeText, QStringLiteral("0:00:00"));
        // The extra parentheses keep the comma inside the braces from being taken as a macro
        // argument separator.
        QCOMPARE(WindowPos{}, (WindowPos{360, 150}));
        QVERIFY(AppEntry{}.isEmptySlot());
        QVERIFY(!(AppEntry{QStringLiteral("none"), kNone}.isEmptySlot()));
    }

    // The table's rows HourWave n and HourUse n reach slot n of the array, in the live
    // settings and in the working copy alike; slot n is element n - 1.
    void slotRowsReachTheirSlot()
    {
        for (int n = 1; n <= kHourlySlotCount; ++n) {
            const QString path = QStringLiteral("/s/%1.wav").arg(n);
            // Fresh objects in each round leave one slot changed at a time, so a row that writes
            // to a wrong slot shows up in the whole-object comparison below.
            ClockSettings live;
            PendingSettings pending;
            for (const SettingField &f : mainKeyFields()) {
                if (f.valueName() == QStringLiteral("HourWave%1").arg(n)) {
                    f.clockText.of(live) = path;
                    f.pendingText.of(pending) = path;
                } else if (f.valueName() == QStringLiteral("HourUse%1").arg(n)) {
                    f.clockInt.of(live) = 1;
                    f.pendingInt.of(pending) = 1;
                }
            }
            ClockSettings expectedLive;
            // The live side is indexed directly and the pending side goes through hourlySlot(), so
            // the helper's 1-based numbering is checked against the table too.
            expectedLive.hourlySlots[size_t(n - 1)] = HourlySlot{path, 1};
            PendingSettings expectedPending;
            hourlySlot(expectedPending, n) = HourlySlot{path, 1};
            QCOMPARE(live, expectedLive);
            QCOMPARE(pending, expectedPending);
        }
        ClockSettings s;
        // Comparing addresses shows that the helper returns the element itself and not a copy.
        // Elements 23 and 24 are slots 24 and 25.
        QCOMPARE(&hourlySlot(s, kMidnightSlot), &s.hourlySlots[23]);
        QCOMPARE(&hourlySlot(s, kSetTimeSlot), &s.hourlySlots[24]);
    }

    void toolSwitchesFollowTheTable()
    {
        ClockSettings s;
        s.showDriveSpace = 0;
        // Only switch 4 follows the cleared field; its neighbour keeps the default 1, which would
        // expose a shifted index.
        QCOMPARE(toolSwitch(s, 4), 0);
        QCOMPARE(toolSwitch(s, 3), 1);
    }

    void wholeOrText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        // Counts only in rows where whole is true; the 0 in the others is a filler.
        QTest::addColumn<int>("value");
        QTest::newRow("number") << QStringLiteral("12") << true << 12;
        QTest::newRow("negative") << QStringLiteral("-3") << true << -3;
        QTest::newRow("blanks") << QStringLiteral(" 7 ") << true << 7;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("fraction") << QStringLiteral("1.5") << false << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
    }
    void wholeOrText()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(int, value);
        const auto result = WholeOrText(text).toWhole();
        QCOMPARE(result.has_value(), whole);
        if (whole)
            QCOMPARE(*result, value);
        // The text comes back as typed even when it parses: " 7 " gives 7 but keeps its blanks.
        QCOMPARE(WholeOrText(text).toText(), text);
    }

    void pendingRoundTripsEveryField()
    {
        ClockSettings live;
        live.horizontalMotion = storedValue(HorizontalMotion::BackAndForth);
        live.setTimeHour = QStringLiteral("9");
        live.setTimeMinute = QStringLiteral("05");
        live.countdownHours = 2;
        hourlySlot(live, 7).soundPath = QStringLiteral("/tmp/seven.wav");
        live.pinBottomLeft = 1;
        live.backgroundColour = 0x123456;
        live.textColour = 0x654321;
        live.opacityPercent = 55;
        live.outlineColour = 0xabcdef;
        live.clickThrough = 1;
        live.quietFromHour = 22;
        live.quietToMinute = 30;
        live.quietWhileFullScreen = 1;
        PendingSettings pending;
        copyToPending(live, pending);
        // Typed-in numbers are held as WholeOrText in the working copy, while colours and the
        // opacity stay plain integers.
        QCOMPARE(pending.countdownHours, WholeOrText(2));
        QCOMPARE(pending.backgroundColour, 0x123456);
        QCOMPARE(pending.quietFromHour, WholeOrText(22));
        QCOMPARE(pending.opacityPercent, 55);

        ClockSettings committed;
        QVERIFY(commitPending(pending, committed).isEmpty());
        // setTimeText is derived from the hour, minute and second texts. The commit rebuilds it,
        // but live still has the default "0:00:00" after its parts were set, so without this call
        // the comparison would fail.
        live.rebuildSetTimeText();
        QCOMPARE(committed, live);
        QCOMPARE(committed.setTimeText, QStringLiteral("9:05:00"));
    }

    // A working text that is not a whole number refuses the whole commit: no field is
    // half-applied.
    void commitRefusesNumbersThatAreNotWhole()
    {
        ClockSettings live;
        live.countdownMinutes = 4;
        PendingSettings pending;
        copyToPending(live, pending);
        // Valid changes are mixed with the three bad texts, so a commit that applied fields one by
        // one would alter live before it met a bad one.
        pending.horizontalMotion = storedValue(HorizontalMotion::Rightward);
        pending.countdownHours = WholeOrText(QStringLiteral("7"));
        pending.countdownMinutes = WholeOrText(QStringLiteral("x"));
        pending.elapsedSetHours = WholeOrText(QString());
        pending.quietToHour = WholeOrText(QStringLiteral("7時"));
        pending.clickThrough = 1;
        const ClockSettings before = live;
        // The result lists stored names, not member names, and their order counts in this
        // comparison.
        QCOMPARE(commitPending(pending, live),
                 (QStringList{QStringLiteral("WAh"), QStringLiteral("Tm"), QStringLiteral("QuietToHour")}));
        QCOMPARE(live, before);

        // The same working copy is mended and committed again; the motion, hours and click-through
        // changes refused earlier are still in it and land now.
        pending.countdownMinutes = WholeOrText(QStringLiteral(" 12 "));
        pending.elapsedSetHours = WholeOrText(QStringLiteral("-3"));
        pending.quietToHour = WholeOrText(QStringLiteral("06"));
        QVERIFY(commitPending(pending, live).isEmpty());
        QCOMPARE(live.horizontalMotion, 2);
        QCOMPARE(live.countdownHours, 7);
        QCOMPARE(live.countdownMinutes, 12);
        QCOMPARE(live.elapsedSetHours, -3);
        QCOMPARE(live.quietToHour, 6);
        QCOMPARE(live.clickThrough, 1);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
