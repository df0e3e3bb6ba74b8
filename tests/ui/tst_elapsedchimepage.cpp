/*
 * Drives the settings page of the elapsed-time chimes through its controls and compares what they
 * show with the working copy in f.state.pending and the live settings in f.state.settings. Each
 * test fills in its stored settings, or takes the defaults, before the fixture opens the dialog,
 * because the page loads from them. A function ending in _data supplies the rows for the test of
 * the same name. The last two tests also use edits of the other chime pages, since a commit and an
 * activation act on those as well.
 */
#include "settingmeanings.h"
#include "settingsfixture.h"

#include <QTemporaryDir>

using namespace ravix;
using namespace ravix::test;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

namespace {
// The option buttons of the four chimes, for the stored values 0, 1, 2.
const QStringList kGroups[] = {{u"NOT1"_qs, u"WAR1"_qs, u"WAR2"_qs},
                               {u"NOT2"_qs, u"WAR3"_qs, u"WAR4"_qs},
                               {u"NOT3"_qs, u"WAR5"_qs, u"WAR6"_qs},
                               {u"NOT4"_qs, u"WAR7"_qs}};
// Only one of the two sources is selected at a time, and loading a file selects kWave without a
// click on it.
constexpr char kBeep[] = "Awav3";
constexpr char kWave[] = "Awav4";
constexpr char kLoadSound[] = "WLOAD2";
constexpr char kTrySound[] = "TestHear2";
constexpr char kSoundLabel[] = "AWaveFile2";
} // namespace

class TestElapsedChimePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The page shows the committed chimes and sound; a value no button stands for leaves
    // its group without a selection in a new dialog.
    void load_data()
    {
        QTest::addColumn<QList<int>>("chimes"); // elapsedChime10Min, 30Min, Hour, Set
        QTest::addColumn<int>("elapsedUsesFile");
        QTest::addColumn<QString>("label");
        QTest::newRow("defaults") << QList{0, 0, 0, 0} << 0 << u"一般の警告音"_qs;
        QTest::newRow("a WAVE committed") << QList{2, 1, 2, 1} << 1 << u"/snd/bell.wav"_qs;
        // 3 and -1 lie outside every group, and 2 is one past the fourth group, which has buttons
        // for 0 and 1 only. So just the third group shows a selection, WAR6, and the source value
        // 2 leaves the label empty.
        QTest::newRow("values no button stands for") << QList{3, -1, 2, 2} << 2 << QString();
    }
    void load()
    {
        QFETCH(QList<int>, chimes);
        QFETCH(int, elapsedUsesFile);
        QFETCH(QString, label);
        ClockSettings stored;
        stored.elapsedChime10Min = chimes[0];
        stored.elapsedChime30Min = chimes[1];
        stored.elapsedChimeHour = chimes[2];
        stored.elapsedChimeSet = chimes[3];
        stored.elapsedUsesFile = elapsedUsesFile;
        // The path is stored for every row, so the rows also show that the label names the file
        // only while the source is WAVE.
        stored.elapsedSoundPath = u"/snd/bell.wav"_qs;
        stored.elapsedSetHours = 12;
        stored.elapsedSetMinutes = 34;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        // A button's index in its group is the stored value it stands for, so a value outside the
        // group matches no index and every button there must be off.
        for (int g = 0; g < 4; ++g) {
            for (qsizetype i = 0; i < kGroups[g].size(); ++i)
                QCOMPARE(d.isChecked(kGroups[g][i]), i == chimes[g]);
        }
        QCOMPARE(d.isChecked(kBeep), soundSource(elapsedUsesFile) == SoundSource::Beep);
        QCOMPARE(d.isChecked(kWave), soundSource(elapsedUsesFile) == SoundSource::WaveFile);
        QCOMPARE(d.text(kSoundLabel), label);
        QCOMPARE(d.text("WR1"), u"12"_qs);
        QCOMPARE(d.text("WR2"), u"34"_qs);
        QString differs;
        // Loading must not alter the working copy, not even to tidy values that no button can
        // show; otherwise opening the dialog would already count as an edit.
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
    }

    // The four groups are independent of each other.
    void groupsIndependent()
    {
        const qint32 off = storedValue(ElapsedChime::Off);
        const qint32 once = storedValue(ElapsedChime::Once);
        const qint32 every = storedValue(ElapsedChime::Every);
        // Two groups start from stored values and the clicks go to the other two, so a click that
        // reached a neighbouring group would change a value checked below.
        ClockSettings stored;
        stored.elapsedChime30Min = every;
        stored.elapsedChimeSet = once;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        d.click("WAR2");
        d.click("WAR5");
        QCOMPARE(f.state.pending.elapsedChime10Min, every);
        QCOMPARE(f.state.pending.elapsedChime30Min, every);
        QCOMPARE(f.state.pending.elapsedChimeHour, once);
        QCOMPARE(f.state.pending.elapsedChimeSet, once);
        QVERIFY(d.isChecked("WAR4"));
        QVERIFY(d.isChecked("WAR7"));
        d.click("NOT4");
        QCOMPARE(f.state.pending.elapsedChimeSet, off);
        QCOMPARE(f.state.pending.elapsedChime10Min, every);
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
        // The test starts each row from 2 hours 5 minutes. Too many minutes carry over: 75 is 60 +
        // 15, so the hours go from 2 to 3 and 15 remain, while 59 stays as it is. Hours above the
        // limit stop at 1000 and leave the 5 minutes alone. An emptied edit becomes 0.
        const struct
        {
            const char *name;
            const char *edit;
            const char *typed;
            const char *hours;
            const char *minutes;
            bool told;
        } rows[] = {
            {"75 minutes", "WR2", "75", "3", "15", false},
            {"1500 hours", "WR1", "1500", "1000", "5", false},
            {"hours emptied", "WR1", "", "0", "5", false},
            {"minutes emptied", "WR2", "", "2", "0", false},
            {"59 minutes", "WR2", "59", "2", "59", false},
            {"minutes not whole", "WR2", "5m", "2", "5m", true},
            {"hours not whole", "WR1", "1.5", "1.5", "5", true},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.edit) << QString::fromLatin1(row.typed)
                                    << QString::fromLatin1(row.hours) << QString::fromLatin1(row.minutes)
                                    << row.told;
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
        const DialogDriver d(f.open());
        d.enter(edit, typed);
        expectNotWholeTold(d, typed, told);
        QCOMPARE(d.text("WR1"), hours);
        QCOMPARE(d.text("WR2"), minutes);
        // The working numbers are compared as text because a rejected entry such as "5m" is kept
        // there too, and it has no whole value to compare.
        QCOMPARE(f.state.pending.elapsedSetHours.toText(), hours);
        QCOMPARE(f.state.pending.elapsedSetMinutes.toText(), minutes);
    }

    // The shared sound: WAVE without a file, a file loaded (and a load cancelled), the
    // beep and back; "試聴" plays the working choice, interrupting.
    void sound()
    {
        SettingsFixture f;
        const QString wave = f.soundFile(u"chime.WAV"_qs);
        const DialogDriver d(f.open());
        // Reads the working copy anew at each call, since every click may change it.
        const auto source = [&] { return soundSource(f.state.pending.elapsedUsesFile); };
        // No file has been loaded yet, so the label is empty. Trying the sound still reaches the
        // player, with an empty path: the first entry in the list at the end.
        d.click(kWave);
        QCOMPARE(source(), SoundSource::WaveFile);
        QCOMPARE(d.text(kSoundLabel), QString());
        d.click(kTrySound);

        d.click(kBeep);
        // An empty answer stands for a cancelled open dialog, which must leave the beep selected.
        d.click(kLoadSound);
        d.answerOpenDialog(QString());
        QVERIFY(d.isChecked(kBeep));
        QCOMPARE(source(), SoundSource::Beep);
        QCOMPARE(d.text(kSoundLabel), u"一般の警告音"_qs);

        d.click(kLoadSound);
        d.answerOpenDialog(wave);
        QVERIFY(d.isChecked(kWave));
        QCOMPARE(source(), SoundSource::WaveFile);
        QCOMPARE(f.state.pending.elapsedSoundPath, wave);
        QCOMPARE(d.text(kSoundLabel), wave);
        d.click(kTrySound);
        // Choosing the beep changes the label and the source but keeps the loaded path, so going
        // back to WAVE needs no second load.
        d.click(kBeep);
        QCOMPARE(d.text(kSoundLabel), u"一般の警告音"_qs);
        d.click(kTrySound);
        d.click(kWave);
        QCOMPARE(d.text(kSoundLabel), wave);
        QCOMPARE(f.state.pending.elapsedSoundPath, wave);
        // Exactly the three tries, in click order: WAVE without a file, the loaded file, the beep.
        // Choosing a source or loading a file plays nothing.
        QCOMPARE(f.fakes.sound.played,
                 (QList<Played>{{QString(), Overlap::Interrupt}, {wave, Overlap::Interrupt}, {u"beep"_qs}}));
    }

    // A working number of the chime pages that is not whole refuses the commit, which
    // brings its page to the front with the focus in its edit.
    void refusedCommitPointsAtTheEdit_data()
    {
        // The box raised on leaving the edit, which differs between the pages; the refused commit
        // raises NotWholeError for all four edits.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("leftBox");
        for (const char *edit : {"WR1", "WR2"})
            QTest::newRow(edit) << QString::fromLatin1(edit) << u"NotWholeError"_qs;
        for (const char *edit : {"Thr", "Tsec"})
            QTest::newRow(edit) << QString::fromLatin1(edit) << u"NotNumberError"_qs;
    }
    void refusedCommitPointsAtTheEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, leftBox);
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.enter(edit, u"1x"_qs);
        QTRY_VERIFY(d.shownBox(leftBox));
        // For WR1 and WR2 this box has the same name as the commit's, so it must be closed first,
        // or the check below could find the old one.
        d.shownBox(leftBox)->close();
        auto *tabs = d.find<QTabWidget>("TabSheet");
        // Moves to the first tab, so that the page in front at the end is there because of the
        // refused commit and not left over from the typing.
        tabs->setCurrentIndex(0);
        d.click(kUpdateButton);
        d.expectBox("NotWholeError", u"'1x' は整数ではありません"_qs);
        // The tab widget knows whole pages only, so this climbs from the edit to the SettingsPage
        // that holds it. The loop relies on the edit having such a page above it.
        QWidget *box = d.control(edit);
        QWidget *page = box;
        while (!qobject_cast<SettingsPage *>(page))
            page = page->parentWidget();
        QCOMPARE(tabs->currentWidget(), page);
        QCOMPARE(d.window()->focusWidget(), box);
        // The fixture was given no settings to store, so an empty store means the refused commit
        // wrote nothing.
        QVERIFY(f.storedBytes().isEmpty());
    }

    // An activation drops what was edited on the three chime pages: the working copy is
    // the live settings again, and the controls show them.
    void activationDropsTheChimeEdits()
    {
        ClockSettings stored;
        stored.elapsedChime10Min = storedValue(ElapsedChime::Once);
        stored.elapsedSetMinutes = 20;
        hourlySlot(stored, 3) = {u"/s/3.wav"_qs, storedValue(SoundSource::WaveFile)};
        stored.perSlotSounds = storedValue(HourlySound::PerSlot);
        stored.countdownSeconds = 7;
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        // Edits all three chime pages, with both clicks and typed text, so that each has something
        // to lose.
        d.click("WAR2");
        d.type("WR2", u"45"_qs);
        d.click(kWave);
        d.click("ARM2");
        d.type("ARh", u"9"_qs);
        d.click("P3");
        d.click("HourCheck");
        d.type("Tsec", u"40"_qs);
        d.click("Twav2");
        QString differs;
        // Makes sure the edits did reach the working copy; without this the comparison after the
        // activation could pass with nothing dropped.
        QVERIFY(!workingCopyIsLive(f.state.pending, f.state.settings, &differs));

        f.clockAndBack(d);
        QVERIFY2(workingCopyIsLive(f.state.pending, f.state.settings, &differs), qPrintable(differs));
        // Stored values come back where the test set them (20 minutes, 7 seconds, the path of slot
        // 3), and defaults elsewhere, such as the beep and 0 in ARh. HourCheck had been clicked
        // off, so u3 must be enabled again too.
        QVERIFY(d.isChecked("WAR1"));
        QCOMPARE(d.text("WR2"), u"20"_qs);
        QVERIFY(d.isChecked(kBeep));
        QCOMPARE(d.text(kSoundLabel), u"一般の警告音"_qs);
        QVERIFY(d.isChecked("ARM1"));
        QCOMPARE(d.text("ARh"), u"0"_qs);
        QVERIFY(d.isChecked("HourCheck"));
        QCOMPARE(d.text("u3"), u"/s/3.wav"_qs);
        QVERIFY(d.isEnabled("u3"));
        QCOMPARE(d.text("Tsec"), u"7"_qs);
        QVERIFY(d.isChecked("Twav1"));
        QCOMPARE(d.text("TwavFile"), u"一般の警告音"_qs);
    }
};

QTEST_MAIN(TestElapsedChimePage)
#include "tst_elapsedchimepage.moc"
