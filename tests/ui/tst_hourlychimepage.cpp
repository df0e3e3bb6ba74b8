#include "settingmeanings.h"
#include "settingsfixture.h"

#include <QFileSystemModel>
#include <QTemporaryDir>

using namespace ravix;
using namespace ravix::test;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

namespace {

const QString kBeepText = QStringLiteral("一般の警告音");

// A sound row's controls besides its caption (which tries its sound): the panel that
// switches it between the beep and its WAVE, and the cell that shows the file and loads one.
QString panelOf(int row)
{
    return QStringLiteral("P%1").arg(row);
}
QString cellOf(int row)
{
    return row == 0 ? u"norm"_qs : row == kSetTimeSlot ? u"sitei"_qs : QStringLiteral("u%1").arg(row);
}

// A row's panel shows its sound source: raised aqua for the beep, lowered red for a WAVE.
void expectPanel(const DialogDriver &d, int row, SoundSource source)
{
    const auto *panel = d.find<QLabel>(panelOf(row));
    QVERIFY(panel);
    const bool wave = source == SoundSource::WaveFile;
    QCOMPARE(panel->frameShadow(), wave ? QFrame::Sunken : QFrame::Raised);
    QCOMPARE(panel->palette().color(QPalette::Window), wave ? QColor(255, 0, 0) : QColor(0, 255, 255));
}

// Settings with a sound of its own for each hour and the set time.
ClockSettings soundsPerSlot()
{
    ClockSettings s;
    s.perSlotSounds = storedValue(HourlySound::PerSlot);
    return s;
}

bool openDialogShown(const DialogDriver &d)
{
    return d.find<QFileDialog>("OpenDialog1")->isVisible();
}

} // namespace

class TestHourlyChimePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Leaving a set-time edit normalises its text; text that is not a whole number is told
    // and kept, in the edit and the working copy.
    void setTime_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        const struct
        {
            const char *edit;
            const char *typed;
            const char *left;
        } rows[] = {
            {"ARh", "07", "7"},  {"ARh", "24", "0"}, {"ARh", "", "0"},      {"ARh", "00", "00"},
            {"ARh", "23", "23"}, {"ARm", "7", "07"}, {"ARm", "60", "00"},   {"ARm", "", "00"},
            {"ARm", "59", "59"}, {"ARs", "7", "07"}, {"ARs", "007", "007"}, {"ARs", "x5", "x5"},
        };
        for (const auto &row : rows) {
            const QString typed = QString::fromLatin1(row.typed);
            QTest::addRow("%s %s", row.edit, typed.isEmpty() ? "empty" : row.typed)
                << QString::fromLatin1(row.edit) << typed << QString::fromLatin1(row.left);
        }
    }
    void setTime()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.enter(edit, typed);
        expectNotWholeTold(d, typed, typed == u"x5");
        QCOMPARE(d.text(edit), left);
        const PendingSettings &p = f.state.pending;
        QCOMPARE(edit == u"ARh" ? p.setTimeHour : edit == u"ARm" ? p.setTimeMinute : p.setTimeSecond, left);
    }

    void frequency()
    {
        ClockSettings stored;
        stored.hourlyChime = storedValue(HourlyChime::AtSetTime);
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        QVERIFY(d.isChecked("ARM6"));
        d.click("ARM3");
        QCOMPARE(f.state.pending.hourlyChime, storedValue(HourlyChime::EveryThreeHours));
        d.click("ARM1");
        QCOMPARE(f.state.pending.hourlyChime, storedValue(HourlyChime::Off));
    }

    // With one sound for all (HourCheck off) only row 0 switches and loads; with a sound
    // per row only rows 1..25 do. Every row can be tried either way.
    void perHourSwitch_data()
    {
        QTest::addColumn<HourlySound>("perSlotSounds");
        QTest::addColumn<Step>("done");
        QTest::addColumn<int>("row");
        QTest::addColumn<SoundSource>("source"); // the row's sound source afterwards
        QTest::addColumn<QString>("heard");      // what the step tried, or nothing
        QTest::addColumn<bool>("loads");         // the open-file dialog came up
        const HourlySound one = HourlySound::One;
        const HourlySound each = HourlySound::PerSlot;
        const SoundSource beep = SoundSource::Beep;
        const SoundSource wave = SoundSource::WaveFile;
        QTest::newRow("off: P5") << one << step::click("P5") << 5 << wave << QString() << false;
        QTest::newRow("off: u5 twice") << one << step::doubleClick("u5") << 5 << wave << QString() << false;
        QTest::newRow("off: ５時 tries row 5")
            << one << step::click("StaticText12") << 5 << wave << "/s/5.wav" << false;
        QTest::newRow("off: P0") << one << step::click("P0") << 0 << wave << QString() << false;
        QTest::newRow("off: norm twice")
            << one << step::doubleClick("norm") << 0 << beep << QString() << true;
        QTest::newRow("on: P0") << each << step::click("P0") << 0 << beep << QString() << false;
        QTest::newRow("on: 通常 tries row 0")
            << each << step::click("StaticText7") << 0 << beep << "beep" << false;
        QTest::newRow("on: P5") << each << step::click("P5") << 5 << beep << QString() << false;
        QTest::newRow("on: P7 without a file")
            << each << step::click("P7") << 7 << wave << QString() << false;
        QTest::newRow("on: 14時 tries row 14")
            << each << step::click("StaticText23") << 14 << wave << "/s/14.wav" << false;
        QTest::newRow("on: 15時 tries row 15")
            << each << step::click("StaticText22") << 15 << beep << "beep" << false;
        QTest::newRow("on: 指定 tries row 25")
            << each << step::click("StaticText20") << 25 << wave << "/s/25.wav" << false;
        QTest::newRow("on: sitei twice")
            << each << step::doubleClick("sitei") << 25 << wave << QString() << true;
    }
    void perHourSwitch()
    {
        QFETCH(HourlySound, perSlotSounds);
        QFETCH(Step, done);
        QFETCH(int, row);
        QFETCH(SoundSource, source);
        QFETCH(QString, heard);
        QFETCH(bool, loads);
        const qint32 wave = storedValue(SoundSource::WaveFile);
        ClockSettings stored;
        stored.perSlotSounds = storedValue(perSlotSounds);
        hourlySlot(stored, 5) = {u"/s/5.wav"_qs, wave};
        hourlySlot(stored, 14) = {u"/s/14.wav"_qs, wave};
        hourlySlot(stored, 15).soundPath = u"/s/15.wav"_qs;
        hourlySlot(stored, 25) = {u"/s/25.wav"_qs, wave};
        SettingsFixture f(&stored);
        const DialogDriver d(f.open());
        const bool each = perSlotSounds == HourlySound::PerSlot;
        QCOMPARE(d.isChecked("HourCheck"), each);
        QCOMPARE(d.isEnabled("norm"), !each);
        QCOMPARE(d.isEnabled("u12"), each);
        QCOMPARE(d.isEnabled("sitei"), each);

        done(d);
        QCOMPARE(openDialogShown(d), loads);
        if (loads)
            d.answerOpenDialog(QString()); // cancelled: nothing changes
        const PendingSettings &p = f.state.pending;
        QCOMPARE(soundSource(row == 0 ? p.hourlyUsesFile : hourlySlot(p, row).usesFile), source);
        expectPanel(d, row, source);
        const QString path = row == 0 || row == 7 ? QString() : QStringLiteral("/s/%1.wav").arg(row);
        QCOMPARE(d.text(cellOf(row)), source == SoundSource::WaveFile ? path : kBeepText);
        if (heard.isEmpty())
            QVERIFY(f.fakes.sound.played.isEmpty());
        else
            QCOMPARE(f.fakes.sound.played, (QList<Played>{{heard, heard == u"beep" ? Overlap::DropIfPlaying
                                                                                   : Overlap::Interrupt}}));
    }

    // The darkest pixel of a control as it is drawn: the colour of its text.
    static QColor inkOf(QWidget *control)
    {
        const QImage image = control->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (const QColor c = image.pixelColor(x, y); c.lightness() < darkest.lightness())
                    darkest = c;
        return darkest;
    }

    // Black text for a cell in use, grey for one out of use.
    static void expectInk(const DialogDriver &d, const char *cell, bool inUse)
    {
        QWidget *control = d.control(cell);
        QVERIFY(control);
        const int lightness = inkOf(control).lightness();
        QVERIFY2(inUse ? lightness < 40 : lightness > 100,
                 qPrintable(QString::fromLatin1(cell) + u" drawn in "_qs + inkOf(control).name()));
    }

    // Ticking the box hands the loads and switches to the rows 1..25; the cells out of
    // use are drawn greyed, the ones in use in black on white.
    void hourCheck()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        d.click("HourCheck");
        QCOMPARE(f.state.pending.perSlotSounds, storedValue(HourlySound::PerSlot));
        QVERIFY(!d.isEnabled("norm"));
        QVERIFY(d.isEnabled("u1"));
        expectInk(d, "u1", true);
        expectInk(d, "norm", false);
        d.click("HourCheck");
        QCOMPARE(f.state.pending.perSlotSounds, storedValue(HourlySound::One));
        QVERIFY(d.isEnabled("norm"));
        QVERIFY(!d.isEnabled("u24"));
        expectInk(d, "norm", true);
        expectInk(d, "u24", false);
    }

    // A file loaded into row 3 stays its WAVE through two clicks on its panel.
    void loadIntoRow3()
    {
        const ClockSettings stored = soundsPerSlot();
        SettingsFixture f(&stored);
        const QString wave = f.soundFile(u"three.wav"_qs);
        const DialogDriver d(f.open());
        const HourlySlot &slot = hourlySlot(f.state.pending, 3);
        const HourlySlot waveChosen{wave, storedValue(SoundSource::WaveFile)};
        d.doubleClick("u3");
        d.answerOpenDialog(wave);
        QCOMPARE(slot, waveChosen);
        d.click("P3");
        expectPanel(d, 3, SoundSource::Beep);
        QCOMPARE(d.text("u3"), kBeepText);
        d.click("P3");
        expectPanel(d, 3, SoundSource::WaveFile);
        QCOMPARE(d.text("u3"), wave);
        QCOMPARE(slot, waveChosen);
        QCOMPARE(hourlySlot(f.state.settings, 3).soundPath, QString()); // nothing live before a commit
    }

    // A file picked into row 3 by typing its name and Return in the completion list: the
    // set hour is still corrected when its edit is left.
    void setHourCheckedAfterACompletedPick()
    {
        const ClockSettings stored = soundsPerSlot();
        SettingsFixture f(&stored);
        const QString wave = f.soundFile(u"three.wav"_qs);
        const DialogDriver d(f.open());
        d.doubleClick("u3");
        d.completeInOpenDialog(wave);
        QCOMPARE(hourlySlot(f.state.pending, 3).soundPath, wave);
        d.enter("ARh", u"08"_qs);
        QCOMPARE(d.text("ARh"), u"8"_qs);
        QCOMPARE(f.state.pending.setTimeHour, u"8"_qs);
    }

    // The open-file dialog shows WAVE files whatever the case of their ending.
    void openDialogShowsEitherCase()
    {
        QTemporaryDir files;
        for (const QString &name : {u"a.wav"_qs, u"B.WAV"_qs, u"c.Wav"_qs, u"d.txt"_qs})
            QVERIFY(QFile(files.filePath(name)).open(QIODevice::WriteOnly));
        SettingsFixture f;
        const DialogDriver d(f.open());
        auto *open = d.find<QFileDialog>("OpenDialog1");
        QCOMPARE(open->nameFilters(), QStringList{u"*.WAV"_qs});
        open->setDirectory(files.path());
        d.doubleClick("norm");
        QTRY_VERIFY(open->isVisible());
        auto *model = open->findChild<QFileSystemModel *>();
        QVERIFY(model);
        const auto shown = [&] {
            QStringList names;
            const QModelIndex dir = model->index(files.path());
            for (int r = 0; r < model->rowCount(dir); ++r) {
                const QModelIndex i = model->index(r, 0, dir);
                if (model->flags(i) & Qt::ItemIsEnabled)
                    names << model->fileName(i);
            }
            names.sort();
            return names;
        };
        QTRY_COMPARE(shown(), (QStringList{u"B.WAV"_qs, u"a.wav"_qs, u"c.Wav"_qs}));
        d.answerOpenDialog(QString());
    }

    // The captionless controls of a row are named after it.
    void accessibleNames()
    {
        SettingsFixture f;
        const DialogDriver d(f.open());
        QCOMPARE(d.control("P5")->accessibleName(), u"５時 の音の種類"_qs);
        QCOMPARE(d.control("u5")->accessibleName(), u"５時 のファイル"_qs);
        QCOMPARE(d.control("sitei")->accessibleName(), u"指定 のファイル"_qs);
    }
};

QTEST_MAIN(TestHourlyChimePage)
#include "tst_hourlychimepage.moc"
