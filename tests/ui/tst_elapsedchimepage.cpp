#include "settingsfixture.h"

#include <QTemporaryDir>

using namespace ravix;
using namespace ravix::test;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

namespace {
const QStringList kGroups[] = {{u"NOT1"_qs, u"WAR1"_qs, u"WAR2"_qs},
                               {u"NOT2"_qs, u"WAR3"_qs, u"WAR4"_qs},
                               {u"NOT3"_qs, u"WAR5"_qs, u"WAR6"_qs},
                               {u"NOT4"_qs, u"WAR7"_qs}};
} // namespace

class TestElapsedChimePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The page shows the committed chimes and sound; a value no button stands for leaves
    // its group without a selection in a new dialog.
    void load_data()
    {
        QTest::addColumn<QList<int>>("wt");
        QTest::addColumn<int>("uwav2");
        QTest::addColumn<QString>("label");
        QTest::newRow("defaults") << QList{0, 0, 0, 0} << 0 << u"一般の警告音"_qs;
        QTest::newRow("a WAVE committed") << QList{2, 1, 2, 1} << 1 << u"/snd/bell.wav"_qs;
        QTest::newRow("values no button stands for") << QList{3, -1, 2, 2} << 2 << QString();
    }
    void load()
    {
        QFETCH(QList<int>, wt);
        QFETCH(int, uwav2);
        QFETCH(QString, label);
        ClockSettings stored;
        stored.elapsedChime10Min = wt[0];
        stored.elapsedChime30Min = wt[1];
        stored.elapsedChimeHour = wt[2];
        stored.elapsedChimeSet = wt[3];
        stored.elapsedUsesFile = uwav2;
        stored.elapsedSoundPath = u"/snd/bell.wav"_qs;
        stored.elapsedSetHours = 12;
        stored.elapsedSetMinutes = 34;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        for (int g = 0; g < 4; ++g) {
            for (qsizetype i = 0; i < kGroups[g].size(); ++i)
                QCOMPARE(radio(dialog, kGroups[g][i].toLatin1().constData())->isChecked(), i == wt[g]);
        }
        QCOMPARE(radio(dialog, "Awav3")->isChecked(), uwav2 == 0);
        QCOMPARE(radio(dialog, "Awav4")->isChecked(), uwav2 == 1);
        QCOMPARE(part<QLabel>(dialog, u"AWaveFile2"_qs)->text(), label);
        QCOMPARE(part<QLineEdit>(dialog, u"WR1"_qs)->text(), u"12"_qs);
        QCOMPARE(part<QLineEdit>(dialog, u"WR2"_qs)->text(), u"34"_qs);
        QString differs;
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
    }

    // The four groups are independent of each other.
    void groupsIndependent()
    {
        ClockSettings stored;
        stored.elapsedChime30Min = 2;
        stored.elapsedChimeSet = 1;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        click(radio(dialog, "WAR2"));
        click(radio(dialog, "WAR5"));
        QCOMPARE(f.state.pending.elapsedChime10Min, 2);
        QCOMPARE(f.state.pending.elapsedChime30Min, 2);
        QCOMPARE(f.state.pending.elapsedChimeHour, 1);
        QCOMPARE(f.state.pending.elapsedChimeSet, 1);
        QVERIFY(radio(dialog, "WAR4")->isChecked());
        QVERIFY(radio(dialog, "WAR7")->isChecked());
        click(radio(dialog, "NOT4"));
        QCOMPARE(f.state.pending.elapsedChimeSet, 0);
        QCOMPARE(f.state.pending.elapsedChime10Min, 2);
    }

    // Leaving WR1 or WR2 keeps the set time within 1000 hours and whole minutes below 60;
    // text that is not a whole number is told and kept as typed.
    void leavingTheEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("told");
        QTest::newRow("75 minutes") << "WR2"
                                    << "75"
                                    << "3"
                                    << "15" << false;
        QTest::newRow("1500 hours") << "WR1"
                                    << "1500"
                                    << "1000"
                                    << "5" << false;
        QTest::newRow("hours emptied") << "WR1"
                                       << ""
                                       << "0"
                                       << "5" << false;
        QTest::newRow("minutes emptied") << "WR2"
                                         << ""
                                         << "2"
                                         << "0" << false;
        QTest::newRow("59 minutes") << "WR2"
                                    << "59"
                                    << "2"
                                    << "59" << false;
        QTest::newRow("minutes not whole") << "WR2"
                                           << "5m"
                                           << "2"
                                           << "5m" << true;
        QTest::newRow("hours not whole") << "WR1"
                                         << "1.5"
                                         << "1.5"
                                         << "5" << true;
    }
    void leavingTheEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(bool, told);
        ClockSettings stored;
        stored.elapsedSetHours = 2;
        stored.elapsedSetMinutes = 5;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        auto *box = part<QLineEdit>(dialog, edit);
        typeInto(box, typed);
        leave(box);
        if (told)
            expectBox(dialog, u"NotWholeError"_qs, QStringLiteral("'%1' は整数ではありません").arg(typed));
        else
            QVERIFY(!shownBox(dialog, u"NotWholeError"_qs));
        QCOMPARE(part<QLineEdit>(dialog, u"WR1"_qs)->text(), hours);
        QCOMPARE(part<QLineEdit>(dialog, u"WR2"_qs)->text(), minutes);
        QCOMPARE(f.state.pending.elapsedSetHours.toText(), hours);
        QCOMPARE(f.state.pending.elapsedSetMinutes.toText(), minutes);
    }

    // The shared sound: WAVE without a file, a file loaded (and a load cancelled), the
    // beep and back; "試聴" plays the working choice, interrupting.
    void sound()
    {
        QTemporaryDir files;
        const QString wave = files.filePath(u"chime.WAV"_qs);
        QVERIFY(QFile(wave).open(QIODevice::WriteOnly));
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        auto *label = part<QLabel>(dialog, u"AWaveFile2"_qs);
        click(radio(dialog, "Awav4"));
        QCOMPARE(f.state.pending.elapsedUsesFile, 1);
        QCOMPARE(label->text(), QString());
        click(button(dialog, "TestHear2"));

        click(radio(dialog, "Awav3"));
        click(button(dialog, "WLOAD2"));
        answerOpenDialog(dialog, QString());
        QVERIFY(radio(dialog, "Awav3")->isChecked());
        QCOMPARE(f.state.pending.elapsedUsesFile, 0);
        QCOMPARE(label->text(), u"一般の警告音"_qs);

        click(button(dialog, "WLOAD2"));
        answerOpenDialog(dialog, wave);
        QVERIFY(radio(dialog, "Awav4")->isChecked());
        QCOMPARE(f.state.pending.elapsedUsesFile, 1);
        QCOMPARE(f.state.pending.elapsedSoundPath, wave);
        QCOMPARE(label->text(), wave);
        click(button(dialog, "TestHear2"));
        click(radio(dialog, "Awav3"));
        QCOMPARE(label->text(), u"一般の警告音"_qs);
        click(button(dialog, "TestHear2"));
        click(radio(dialog, "Awav4"));
        QCOMPARE(label->text(), wave);
        QCOMPARE(f.state.pending.elapsedSoundPath, wave);
        QCOMPARE(f.fakes.sound.played,
                 (QList<Played>{{QString(), Overlap::Interrupt}, {wave, Overlap::Interrupt}, {u"beep"_qs}}));
    }

    // A working number of the chime pages that is not whole refuses the commit, which
    // brings its page to the front with the focus in its edit.
    void refusedCommitPointsAtTheEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("leftBox");
        QTest::newRow("WR1") << "WR1"
                             << "NotWholeError";
        QTest::newRow("WR2") << "WR2"
                             << "NotWholeError";
        QTest::newRow("Thr") << "Thr"
                             << "NotNumberError";
        QTest::newRow("Tsec") << "Tsec"
                              << "NotNumberError";
    }
    void refusedCommitPointsAtTheEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, leftBox);
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        auto *box = part<QLineEdit>(dialog, edit);
        typeInto(box, u"1x"_qs);
        leave(box);
        QTRY_VERIFY(shownBox(dialog, leftBox));
        shownBox(dialog, leftBox)->close();
        part<QTabWidget>(dialog, u"TabSheet"_qs)->setCurrentIndex(0);
        click(button(dialog, "Button1"));
        expectBox(dialog, u"NotWholeError"_qs, u"'1x' は整数ではありません"_qs);
        QWidget *page = box;
        while (!qobject_cast<SettingsPage *>(page))
            page = page->parentWidget();
        QCOMPARE(part<QTabWidget>(dialog, u"TabSheet"_qs)->currentWidget(), page);
        QCOMPARE(dialog->focusWidget(), box);
        QVERIFY(f.storedBytes().isEmpty());
    }

    // An activation drops what was edited on the three chime pages: the working copy is
    // the live settings again, and the controls show them.
    void activationDropsTheChimeEdits()
    {
        ClockSettings stored;
        stored.elapsedChime10Min = 1;
        stored.elapsedSetMinutes = 20;
        hourlySlot(stored, 3).usesFile = 1;
        hourlySlot(stored, 3).soundPath = u"/s/3.wav"_qs;
        stored.perSlotSounds = 1;
        stored.countdownSeconds = 7;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        click(radio(dialog, "WAR2"));
        typeInto(part<QLineEdit>(dialog, u"WR2"_qs), u"45"_qs);
        click(radio(dialog, "Awav4"));
        click(radio(dialog, "ARM2"));
        typeInto(part<QLineEdit>(dialog, u"ARh"_qs), u"9"_qs);
        click(part<QLabel>(dialog, u"P3"_qs));
        click(checkBox(dialog, "HourCheck"));
        typeInto(part<QLineEdit>(dialog, u"Tsec"_qs), u"40"_qs);
        click(radio(dialog, "Twav2"));
        QString differs;
        QVERIFY(!workingCopyIsLive(f.state.pending, f.state.settings, &differs));

        f.clockAndBack(dialog);
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
        QVERIFY(radio(dialog, "WAR1")->isChecked());
        QCOMPARE(part<QLineEdit>(dialog, u"WR2"_qs)->text(), u"20"_qs);
        QVERIFY(radio(dialog, "Awav3")->isChecked());
        QCOMPARE(part<QLabel>(dialog, u"AWaveFile2"_qs)->text(), u"一般の警告音"_qs);
        QVERIFY(radio(dialog, "ARM1")->isChecked());
        QCOMPARE(part<QLineEdit>(dialog, u"ARh"_qs)->text(), u"0"_qs);
        QVERIFY(checkBox(dialog, "HourCheck")->isChecked());
        QCOMPARE(part<QLabel>(dialog, u"u3"_qs)->text(), u"/s/3.wav"_qs);
        QVERIFY(part<QLabel>(dialog, u"u3"_qs)->isEnabled());
        QCOMPARE(part<QLineEdit>(dialog, u"Tsec"_qs)->text(), u"7"_qs);
        QVERIFY(radio(dialog, "Twav1")->isChecked());
        QCOMPARE(part<QLabel>(dialog, u"TwavFile"_qs)->text(), u"一般の警告音"_qs);
    }
};

QTEST_MAIN(TestElapsedChimePage)
#include "tst_elapsedchimepage.moc"
