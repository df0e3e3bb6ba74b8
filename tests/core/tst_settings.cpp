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
        QSet<QString> names;
        for (const SettingField &f : fields)
            names.insert(f.valueName());
        QCOMPARE(names.size(), 101);
        // Spot checks of the order at the group borders.
        const auto nameAt = [&](size_t i) { return QString::fromLatin1(fields[i].name); };
        QCOMPARE(nameAt(0), QStringLiteral("MRL"));
        QCOMPARE(nameAt(5), QStringLiteral("Wx"));
        QCOMPARE(nameAt(14), QStringLiteral("CLBack"));
        QCOMPARE(nameAt(44), QStringLiteral("HourWave1"));
        QCOMPARE(nameAt(45), QStringLiteral("HourUse1"));
        QCOMPARE(nameAt(93), QStringLiteral("HourUse25"));
        QCOMPARE(nameAt(100), QStringLiteral("fixvxy4"));
    }

    void defaultsAreTheFirstRunClock()
    {
        const ClockSettings s;
        QCOMPARE(s.CLBack, 0);
        QCOMPARE(s.CLLeter, 16776960);
        QCOMPARE(s.TimeType2, 1);
        QCOMPARE(s.TimeType3, 1);
        QCOMPARE(s.Shint, 1);
        QCOMPARE(s.MSP, 500);
        QCOMPARE(s.fixvxy1, 1);
        QCOMPARE(s.AlarmTimeText, QStringLiteral("0:00:00"));
        QCOMPARE(WindowPos{}, (WindowPos{360, 150}));
        QVERIFY(AppEntry{}.isEmptySlot());
        QVERIFY(!(AppEntry{QStringLiteral("none"), kNone}.isEmptySlot()));
    }

    void slotAccessorsFollowTheTable()
    {
        ClockSettings s;
        s.HourWave24 = QStringLiteral("midnight.wav");
        s.HourUse25 = 1;
        s.GAP4 = 0;
        QCOMPARE(hourWave(s, kMidnightSlot), QStringLiteral("midnight.wav"));
        QCOMPARE(hourUse(s, kSetTimeSlot), 1);
        QCOMPARE(hourUse(s, 1), 0);
        QCOMPARE(gap(s, 4), 0);
        QCOMPARE(gap(s, 3), 1);
    }

    void wholeOrText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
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
        QCOMPARE(WholeOrText(text).toText(), text);
    }

    void pendingRoundTripsEveryField()
    {
        ClockSettings live;
        live.MRL = 3;
        live.Ah = QStringLiteral("9");
        live.Am = QStringLiteral("05");
        live.Th = 2;
        live.HourWave7 = QStringLiteral("/tmp/seven.wav");
        live.fixvxy4 = 1;
        live.CLBack = 0x123456;
        live.CLLeter = 0x654321;
        PendingSettings pending;
        copyToPending(live, pending);
        QCOMPARE(pending.Th, WholeOrText(2));
        QCOMPARE(pending.CLBack, 0x123456);

        ClockSettings committed;
        QVERIFY(commitPending(pending, committed).isEmpty());
        live.rebuildAlarmTimeText();
        QCOMPARE(committed, live);
        QCOMPARE(committed.AlarmTimeText, QStringLiteral("9:05:00"));
    }

    // A working text that is not a whole number refuses the whole commit: no field is
    // half-applied.
    void commitRefusesNumbersThatAreNotWhole()
    {
        ClockSettings live;
        live.Tm = 4;
        PendingSettings pending;
        copyToPending(live, pending);
        pending.MRL = 2;
        pending.Th = WholeOrText(QStringLiteral("7"));
        pending.Tm = WholeOrText(QStringLiteral("x"));
        pending.WAh = WholeOrText(QString());
        const ClockSettings before = live;
        QCOMPARE(commitPending(pending, live), (QStringList{QStringLiteral("WAh"), QStringLiteral("Tm")}));
        QCOMPARE(live, before);

        pending.Tm = WholeOrText(QStringLiteral(" 12 "));
        pending.WAh = WholeOrText(QStringLiteral("-3"));
        QVERIFY(commitPending(pending, live).isEmpty());
        QCOMPARE(live.MRL, 2);
        QCOMPARE(live.Th, 7);
        QCOMPARE(live.Tm, 12);
        QCOMPARE(live.WAh, -3);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
