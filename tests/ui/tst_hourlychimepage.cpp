#include "settingsfixture.h"

#include <QFileSystemModel>
#include <QTemporaryDir>

using namespace ravix;
using namespace ravix::test;
using Played = FakeSound::Played;
using Overlap = SoundPlayer::Overlap;

namespace {

const QString kBeepText = QStringLiteral("一般の警告音");

QLabel *label(const QWidget *dialog, const QString &name)
{
    return part<QLabel>(dialog, name);
}

// A row's panel shows its flag: raised aqua for the beep, lowered red for a WAVE.
void expectPanel(const QWidget *dialog, int row, int flag)
{
    const QLabel *panel = label(dialog, QStringLiteral("P%1").arg(row));
    QCOMPARE(panel->frameShadow(), flag == 1 ? QFrame::Sunken : QFrame::Raised);
    QCOMPARE(panel->palette().color(QPalette::Window), flag == 1 ? QColor(255, 0, 0) : QColor(0, 255, 255));
}

// "P5" clicks, "u5 twice" double-clicks a control.
void act(QWidget *dialog, const QString &step)
{
    const QStringList words = step.split(u' ');
    QWidget *control = part<QWidget>(dialog, words[0]);
    QVERIFY(control);
    showPageOf(control);
    if (words.size() > 1)
        QTest::mouseDClick(control, Qt::LeftButton, {}, control->rect().center());
    else
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

bool openDialogShown(const QWidget *dialog)
{
    return part<QFileDialog>(dialog, u"OpenDialog1"_qs)->isVisible();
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
        QTest::newRow("ARh 07") << "ARh"
                                << "07"
                                << "7";
        QTest::newRow("ARh 24") << "ARh"
                                << "24"
                                << "0";
        QTest::newRow("ARh empty") << "ARh"
                                   << ""
                                   << "0";
        QTest::newRow("ARh 00") << "ARh"
                                << "00"
                                << "00";
        QTest::newRow("ARh 23") << "ARh"
                                << "23"
                                << "23";
        QTest::newRow("ARm 7") << "ARm"
                               << "7"
                               << "07";
        QTest::newRow("ARm 60") << "ARm"
                                << "60"
                                << "00";
        QTest::newRow("ARm empty") << "ARm"
                                   << ""
                                   << "00";
        QTest::newRow("ARm 59") << "ARm"
                                << "59"
                                << "59";
        QTest::newRow("ARs 7") << "ARs"
                               << "7"
                               << "07";
        QTest::newRow("ARs 007") << "ARs"
                                 << "007"
                                 << "007";
        QTest::newRow("ARs x5") << "ARs"
                                << "x5"
                                << "x5";
    }
    void setTime()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        auto *box = part<QLineEdit>(dialog, edit);
        typeInto(box, typed);
        leave(box);
        if (typed == u"x5")
            expectBox(dialog, u"NotWholeError"_qs, u"'x5' は整数ではありません"_qs);
        else
            QVERIFY(!shownBox(dialog, u"NotWholeError"_qs));
        QCOMPARE(box->text(), left);
        const PendingSettings &p = f.state.pending;
        QCOMPARE(edit == u"ARh" ? p.setTimeHour : edit == u"ARm" ? p.setTimeMinute : p.setTimeSecond, left);
    }

    void frequency()
    {
        ClockSettings stored;
        stored.hourlyChime = 5;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        QVERIFY(radio(dialog, "ARM6")->isChecked());
        click(radio(dialog, "ARM3"));
        QCOMPARE(f.state.pending.hourlyChime, 2);
        click(radio(dialog, "ARM1"));
        QCOMPARE(f.state.pending.hourlyChime, 0);
    }

    // With one sound for all (HourCheck off) only row 0 switches and loads; with a sound
    // per row only rows 1..25 do. Every row can be tried either way.
    void perHourSwitch_data()
    {
        QTest::addColumn<int>("huw");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("flag");      // the row's flag afterwards
        QTest::addColumn<QString>("heard"); // what the step tried, or nothing
        QTest::addColumn<bool>("loads");    // the open-file dialog came up
        QTest::newRow("off: P5") << 0 << "P5" << 5 << 1 << QString() << false;
        QTest::newRow("off: u5 twice") << 0 << "u5 twice" << 5 << 1 << QString() << false;
        QTest::newRow("off: ５時 tries row 5") << 0 << "StaticText12" << 5 << 1 << "/s/5.wav" << false;
        QTest::newRow("off: P0") << 0 << "P0" << 0 << 1 << QString() << false;
        QTest::newRow("off: norm twice") << 0 << "norm twice" << 0 << 0 << QString() << true;
        QTest::newRow("on: P0") << 1 << "P0" << 0 << 0 << QString() << false;
        QTest::newRow("on: 通常 tries row 0") << 1 << "StaticText7" << 0 << 0 << "beep" << false;
        QTest::newRow("on: P5") << 1 << "P5" << 5 << 0 << QString() << false;
        QTest::newRow("on: P7 without a file") << 1 << "P7" << 7 << 1 << QString() << false;
        QTest::newRow("on: 14時 tries row 14") << 1 << "StaticText23" << 14 << 1 << "/s/14.wav" << false;
        QTest::newRow("on: 15時 tries row 15") << 1 << "StaticText22" << 15 << 0 << "beep" << false;
        QTest::newRow("on: 指定 tries row 25") << 1 << "StaticText20" << 25 << 1 << "/s/25.wav" << false;
        QTest::newRow("on: sitei twice") << 1 << "sitei twice" << 25 << 1 << QString() << true;
    }
    void perHourSwitch()
    {
        QFETCH(int, huw);
        QFETCH(QString, step);
        QFETCH(int, row);
        QFETCH(int, flag);
        QFETCH(QString, heard);
        QFETCH(bool, loads);
        ClockSettings stored;
        stored.perSlotSounds = huw;
        hourlySlot(stored, 5).usesFile = 1;
        hourlySlot(stored, 5).soundPath = u"/s/5.wav"_qs;
        hourlySlot(stored, 14).usesFile = 1;
        hourlySlot(stored, 14).soundPath = u"/s/14.wav"_qs;
        hourlySlot(stored, 15).soundPath = u"/s/15.wav"_qs;
        hourlySlot(stored, 25).usesFile = 1;
        hourlySlot(stored, 25).soundPath = u"/s/25.wav"_qs;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        QCOMPARE(checkBox(dialog, "HourCheck")->isChecked(), huw == 1);
        QCOMPARE(label(dialog, u"norm"_qs)->isEnabled(), huw == 0);
        QCOMPARE(label(dialog, u"u12"_qs)->isEnabled(), huw == 1);
        QCOMPARE(label(dialog, u"sitei"_qs)->isEnabled(), huw == 1);

        act(dialog, step);
        QCOMPARE(openDialogShown(dialog), loads);
        if (loads)
            answerOpenDialog(dialog, QString()); // cancelled: nothing changes
        const PendingSettings &p = f.state.pending;
        const qint32 flags[] = {p.hourlyUsesFile,           hourlySlot(p, 5).usesFile,
                                hourlySlot(p, 7).usesFile,  hourlySlot(p, 14).usesFile,
                                hourlySlot(p, 15).usesFile, hourlySlot(p, 25).usesFile};
        const int rows[] = {0, 5, 7, 14, 15, 25};
        for (int i = 0; i < 6; ++i)
            if (rows[i] == row)
                QCOMPARE(flags[i], flag);
        expectPanel(dialog, row, flag);
        const QString path = row == 0 ? QString() : QStringLiteral("/s/%1.wav").arg(row);
        const QString cell = row == 0 ? u"norm"_qs : row == 25 ? u"sitei"_qs : QStringLiteral("u%1").arg(row);
        QCOMPARE(label(dialog, cell)->text(), flag == 1 ? (row == 7 ? QString() : path) : kBeepText);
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
    static void expectInk(QWidget *cell, bool inUse)
    {
        const int lightness = inkOf(cell).lightness();
        QVERIFY2(inUse ? lightness < 40 : lightness > 100,
                 qPrintable(cell->objectName() + u" drawn in "_qs + inkOf(cell).name()));
    }

    // Ticking the box hands the loads and switches to the rows 1..25; the cells out of
    // use are drawn greyed, the ones in use in black on white.
    void hourCheck()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        click(checkBox(dialog, "HourCheck"));
        QCOMPARE(f.state.pending.perSlotSounds, 1);
        QVERIFY(!label(dialog, u"norm"_qs)->isEnabled());
        QVERIFY(label(dialog, u"u1"_qs)->isEnabled());
        expectInk(label(dialog, u"u1"_qs), true);
        expectInk(label(dialog, u"norm"_qs), false);
        click(checkBox(dialog, "HourCheck"));
        QCOMPARE(f.state.pending.perSlotSounds, 0);
        QVERIFY(label(dialog, u"norm"_qs)->isEnabled());
        QVERIFY(!label(dialog, u"u24"_qs)->isEnabled());
        expectInk(label(dialog, u"norm"_qs), true);
        expectInk(label(dialog, u"u24"_qs), false);
    }

    // A file loaded into row 3 stays its WAVE through two clicks on its panel.
    void loadIntoRow3()
    {
        QTemporaryDir files;
        const QString wave = files.filePath(u"three.wav"_qs);
        QVERIFY(QFile(wave).open(QIODevice::WriteOnly));
        ClockSettings stored;
        stored.perSlotSounds = 1;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        act(dialog, u"u3 twice"_qs);
        answerOpenDialog(dialog, wave);
        QCOMPARE(hourlySlot(f.state.pending, 3).soundPath, wave);
        QCOMPARE(hourlySlot(f.state.pending, 3).usesFile, 1);
        act(dialog, u"P3"_qs);
        expectPanel(dialog, 3, 0);
        QCOMPARE(label(dialog, u"u3"_qs)->text(), kBeepText);
        act(dialog, u"P3"_qs);
        expectPanel(dialog, 3, 1);
        QCOMPARE(label(dialog, u"u3"_qs)->text(), wave);
        QCOMPARE(hourlySlot(f.state.pending, 3).usesFile, 1);
        QCOMPARE(hourlySlot(f.state.pending, 3).soundPath, wave);
        QCOMPARE(hourlySlot(f.state.settings, 3).soundPath, QString()); // nothing live before a commit
    }

    // A file picked into row 3 by typing its name and Return in the completion list: the
    // set hour is still corrected when its edit is left.
    void setHourCheckedAfterACompletedPick()
    {
        QTemporaryDir files;
        const QString wave = files.filePath(u"three.wav"_qs);
        QVERIFY(QFile(wave).open(QIODevice::WriteOnly));
        ClockSettings stored;
        stored.perSlotSounds = 1;
        SettingsFixture f(&stored);
        SettingsDialog *dialog = f.open();
        act(dialog, u"u3 twice"_qs);
        completeInOpenDialog(dialog, wave);
        QCOMPARE(hourlySlot(f.state.pending, 3).soundPath, wave);
        auto *hour = part<QLineEdit>(dialog, u"ARh"_qs);
        typeInto(hour, u"08"_qs);
        leave(hour);
        QCOMPARE(hour->text(), u"8"_qs);
        QCOMPARE(f.state.pending.setTimeHour, u"8"_qs);
    }

    // The open-file dialog shows WAVE files whatever the case of their ending.
    void openDialogShowsEitherCase()
    {
        QTemporaryDir files;
        for (const QString &name : {u"a.wav"_qs, u"B.WAV"_qs, u"c.Wav"_qs, u"d.txt"_qs})
            QVERIFY(QFile(files.filePath(name)).open(QIODevice::WriteOnly));
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        auto *open = part<QFileDialog>(dialog, u"OpenDialog1"_qs);
        QCOMPARE(open->nameFilters(), QStringList{u"*.WAV"_qs});
        open->setDirectory(files.path());
        act(dialog, u"norm twice"_qs);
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
        answerOpenDialog(dialog, QString());
    }

    // The captionless controls of a row are named after it.
    void accessibleNames()
    {
        SettingsFixture f;
        SettingsDialog *dialog = f.open();
        QCOMPARE(label(dialog, u"P5"_qs)->accessibleName(), u"５時 の音の種類"_qs);
        QCOMPARE(label(dialog, u"u5"_qs)->accessibleName(), u"５時 のファイル"_qs);
        QCOMPARE(label(dialog, u"sitei"_qs)->accessibleName(), u"指定 のファイル"_qs);
    }
};

QTEST_MAIN(TestHourlyChimePage)
#include "tst_hourlychimepage.moc"
