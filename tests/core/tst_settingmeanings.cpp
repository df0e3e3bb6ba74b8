/*
 * Checks how the clock turns stored numbers into choices and behaviour, including numbers that
 * stand for no choice. The tables pair a number with its expected reading; a test puts the number
 * into a fresh ClockSettings, or hands it straight to a reader, and compares the choice and what
 * follows from it, such as the hours of a chime or the opacity of the window. Out-of-range numbers
 * have no common rule: depending on the setting they read as Unknown, Still or Blank, as off, or
 * as the nearest allowed value. One test goes the other way, from choices to stored values and
 * back.
 */
#include "chime.h"
#include "settingmeanings.h"

#include <QTest>
#include <limits>

using namespace ravix;

// Makes the type known to Qt's meta-type system, through which Qt Test passes its table columns.
// The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(ravix::QuietSpan)

// Each row is a stored number and everything the clock reads from it; the numbers the
// settings dialog never writes are rows of their own, as a hand-edited store holds them.
namespace {

// Every choice that a number stands for reads back as itself from its stored value.
template<typename Choice, size_t N, typename Read>
void expectReadsBack(const StoredChoices<Choice, N> &choices, Read read)
{
    // Takes the choices from the table itself, so one added there is tested without a change here.
    // A failed QCOMPARE returns from this helper alone: the test is marked as failed, but
    // storedValuesReadBack goes on to its next table.
    for (const Choice choice : choices.byNumber)
        QCOMPARE(read(storedValue(choice)), choice);
}

// A reader of the settings, as one of the stored number `field`.
template<auto field, typename Read> auto ofField(Read read)
{
    // Turns a reader of ClockSettings into a function of one number, the shape expectReadsBack
    // calls. The field is a pointer to member fixed at compile time, and the reader is captured by
    // copy, so the result can outlive this call. With hourForm as both field and reader, calling
    // it with 1 reads settings whose hourForm is 1 and gives TwentyFourHour.
    return [read](qint32 stored) {
        ClockSettings settings;
        settings.*field = stored;
        return read(settings);
    };
}

} // namespace

class TestSettingMeanings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the tests and the dialog store for a choice is what the clock reads as it.
    void storedValuesReadBack()
    {
        expectReadsBack(kFaceShows, ofField<&ClockSettings::faceShows>(faceShows));
        expectReadsBack(kHourForms, ofField<&ClockSettings::hourForm>(hourForm));
        expectReadsBack(kTimePrecisions, ofField<&ClockSettings::timePrecision>(timePrecision));
        // The axis motions, the elapsed chime and the sound source have readers that take the
        // number itself, so they are passed without ofField.
        expectReadsBack(kHorizontalMotions, horizontalMotion);
        expectReadsBack(kVerticalMotions, verticalMotion);
        // The field and its reader are named differently here: windowMotion reads pinnedToCorner,
        // as hourlySound further down reads perSlotSounds.
        expectReadsBack(kWindowMotions, ofField<&ClockSettings::pinnedToCorner>(windowMotion));
        expectReadsBack(kHourlyChimes, ofField<&ClockSettings::hourlyChime>(hourlyChime));
        expectReadsBack(kElapsedChimes, elapsedChime);
        expectReadsBack(kSoundSources, soundSource);
        expectReadsBack(kHourlySounds, ofField<&ClockSettings::perSlotSounds>(hourlySound));
        expectReadsBack(kTaskbarEntries, ofField<&ClockSettings::taskbarEntry>(taskbarEntry));
        expectReadsBack(kDateHintPlaces, ofField<&ClockSettings::dateHintPlace>(dateHintPlace));
    }

    void faceShowsReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<FaceShows>("shows");
        QTest::addColumn<bool>("countsAsHidden");
        QTest::addColumn<FaceWindow>("window");
        constexpr qint32 lowest = std::numeric_limits<qint32>::min();
        constexpr qint32 highest = std::numeric_limits<qint32>::max();
        QTest::newRow("time") << 0 << FaceShows::Time << false << FaceWindow::Show;
        QTest::newRow("uptime") << 1 << FaceShows::Uptime << false << FaceWindow::Show;
        QTest::newRow("hidden") << 2 << FaceShows::Hidden << true << FaceWindow::Hide;
        // Numbers above 2, here 3 and the highest, count as hidden as 2 does, but the window is
        // left as it is instead of being hidden.
        QTest::newRow("just above hidden") << 3 << FaceShows::Unknown << true << FaceWindow::Leave;
        QTest::newRow("highest") << highest << FaceShows::Unknown << true << FaceWindow::Leave;
        // The two sides of the range differ: below 0 the face is Blank and its window shown, while
        // above 2 it is Unknown.
        QTest::newRow("just below time") << -1 << FaceShows::Blank << false << FaceWindow::Show;
        QTest::newRow("lowest") << lowest << FaceShows::Blank << false << FaceWindow::Show;
    }

    void faceShowsReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(FaceShows, shows);
        QFETCH(bool, countsAsHidden);
        QFETCH(FaceWindow, window);
        ClockSettings settings;
        settings.faceShows = stored;
        QCOMPARE(faceShows(settings), shows);
        // Both further readings start from the choice and not from the stored number, so
        // faceShows() has to map the number correctly before they can be right.
        QCOMPARE(faceCountsAsHidden(faceShows(settings)), countsAsHidden);
        QCOMPARE(faceWindow(faceShows(settings)), window);
    }

    void timeFormReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<HourForm>("form");
        QTest::addColumn<TimePrecision>("precision");
        QTest::newRow("0") << 0 << HourForm::TwelveHour << TimePrecision::Minutes;
        QTest::newRow("1") << 1 << HourForm::TwentyFourHour << TimePrecision::Seconds;
        // The two ranges part here: 2 is still a precision, but no longer a form of the hour.
        QTest::newRow("2") << 2 << HourForm::Unknown << TimePrecision::Milliseconds;
        QTest::newRow("3") << 3 << HourForm::Unknown << TimePrecision::Unknown;
        QTest::newRow("-1") << -1 << HourForm::Unknown << TimePrecision::Unknown;
        QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << HourForm::Unknown
                                << TimePrecision::Unknown;
    }

    // The hour's form and the precision read the same numbers; one row stores a number in both.
    void timeFormReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(HourForm, form);
        QFETCH(TimePrecision, precision);
        ClockSettings settings;
        settings.hourForm = stored;
        settings.timePrecision = stored;
        QCOMPARE(hourForm(settings), form);
        QCOMPARE(timePrecision(settings), precision);
    }

    void axisMotionReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<HorizontalMotion>("horizontal");
        QTest::addColumn<VerticalMotion>("vertical");
        QTest::newRow("still") << 0 << HorizontalMotion::Still << VerticalMotion::Still;
        // One number means different directions on the two axes: 1 is leftward, where x falls, but
        // downward, where y grows in Qt's screen coordinates.
        QTest::newRow("one way") << 1 << HorizontalMotion::Leftward << VerticalMotion::Downward;
        QTest::newRow("other way") << 2 << HorizontalMotion::Rightward << VerticalMotion::Upward;
        QTest::newRow("back and forth")
            << 3 << HorizontalMotion::BackAndForth << VerticalMotion::BackAndForth;
        // Outside 0 to 3 an axis stands still; there is no Unknown among these readings, so code
        // that uses them gets a motion it can carry out.
        QTest::newRow("just above back and forth") << 4 << HorizontalMotion::Still << VerticalMotion::Still;
        QTest::newRow("just below still") << -1 << HorizontalMotion::Still << VerticalMotion::Still;
        QTest::newRow("highest") << std::numeric_limits<qint32>::max() << HorizontalMotion::Still
                                 << VerticalMotion::Still;
    }

    void axisMotionReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(HorizontalMotion, horizontal);
        QFETCH(VerticalMotion, vertical);
        QCOMPARE(horizontalMotion(stored), horizontal);
        QCOMPARE(verticalMotion(stored), vertical);
    }

    void windowMotionReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<WindowMotion>("motion");
        QTest::newRow("drift") << 0 << WindowMotion::Drift;
        QTest::newRow("pinned") << 1 << WindowMotion::Pinned;
        // The setting is not a plain on/off switch: any tested number other than 0 and 1 neither
        // drifts nor pins the window, but keeps it still.
        QTest::newRow("just above pinned") << 2 << WindowMotion::Still;
        QTest::newRow("just below drift") << -1 << WindowMotion::Still;
        QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << WindowMotion::Still;
    }

    void windowMotionReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(WindowMotion, motion);
        ClockSettings settings;
        settings.pinnedToCorner = stored;
        QCOMPARE(windowMotion(settings), motion);
    }

    void hourlyChimeReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<HourlyChime>("chime");
        QTest::addColumn<QList<int>>("hours");
        // The full day, 0 to 23 in rising order, as the test collects the hours that chime.
        QList<int> all;
        for (int hour = 0; hour < 24; ++hour)
            all << hour;
        QTest::newRow("off") << 0 << HourlyChime::Off << QList<int>{};
        QTest::newRow("every hour") << 1 << HourlyChime::EveryHour << all;
        // The hours divisible by three, counted from midnight; the next two rows do the same with
        // six and twelve.
        QTest::newRow("every three hours")
            << 2 << HourlyChime::EveryThreeHours << QList<int>{0, 3, 6, 9, 12, 15, 18, 21};
        QTest::newRow("every six hours") << 3 << HourlyChime::EverySixHours << QList<int>{0, 6, 12, 18};
        QTest::newRow("every twelve hours") << 4 << HourlyChime::EveryTwelveHours << QList<int>{0, 12};
        // No whole hour is expected for this choice, since hourlyChimeAt answers for the hourly
        // choices alone. Unknown numbers are silent at all 24 hours too.
        QTest::newRow("at the set time") << 5 << HourlyChime::AtSetTime << QList<int>{};
        QTest::newRow("just above the set time") << 6 << HourlyChime::Unknown << QList<int>{};
        QTest::newRow("just below off") << -1 << HourlyChime::Unknown << QList<int>{};
    }

    // The chime and the whole hours at which it sounds.
    void hourlyChimeReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(HourlyChime, chime);
        QFETCH(QList<int>, hours);
        ClockSettings settings;
        settings.hourlyChime = stored;
        QCOMPARE(hourlyChime(settings), chime);
        QList<int> chimed;
        // Asks for each hour of the day, so an hour that chimes wrongly fails the test as surely
        // as one that is missed. The lists in the table have to be in rising order to match.
        for (int hour = 0; hour < 24; ++hour)
            if (hourlyChimeAt(hourlyChime(settings), hour))
                chimed << hour;
        QCOMPARE(chimed, hours);
    }

    void elapsedChimeReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<ElapsedChime>("chime");
        QTest::newRow("off") << 0 << ElapsedChime::Off;
        QTest::newRow("once") << 1 << ElapsedChime::Once;
        QTest::newRow("every") << 2 << ElapsedChime::Every;
        // Three is the first number past the choices and -1 the last before them, so an error of
        // one at either end of the range would show.
        QTest::newRow("just above every") << 3 << ElapsedChime::Unknown;
        QTest::newRow("just below off") << -1 << ElapsedChime::Unknown;
    }

    void elapsedChimeReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(ElapsedChime, chime);
        QCOMPARE(elapsedChime(stored), chime);
    }

    void twoChoiceReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<SoundSource>("source");
        QTest::addColumn<HourlySound>("hourly");
        QTest::addColumn<TaskbarEntry>("entry");
        QTest::newRow("0") << 0 << SoundSource::Beep << HourlySound::One << TaskbarEntry::None;
        QTest::newRow("1") << 1 << SoundSource::WaveFile << HourlySound::PerSlot << TaskbarEntry::Face;
        // A 2 is not taken as a second way of saying 1: anything but the two stored numbers has to
        // read as Unknown.
        QTest::newRow("2") << 2 << SoundSource::Unknown << HourlySound::Unknown << TaskbarEntry::Unknown;
        QTest::newRow("-1") << -1 << SoundSource::Unknown << HourlySound::Unknown << TaskbarEntry::Unknown;
    }

    // The numbers with two choices: the sound source, the hourly sound and the taskbar entry.
    void twoChoiceReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(SoundSource, source);
        QFETCH(HourlySound, hourly);
        QFETCH(TaskbarEntry, entry);
        ClockSettings settings;
        // The same number goes into both fields, which are read independently; the sound source is
        // read from the number directly.
        settings.perSlotSounds = stored;
        settings.taskbarEntry = stored;
        QCOMPARE(soundSource(stored), source);
        QCOMPARE(hourlySound(settings), hourly);
        QCOMPARE(taskbarEntry(settings), entry);
    }

    void dateHintPlaceReadings_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<DateHintPlace>("place");
        QTest::addColumn<bool>("onClock");
        QTest::addColumn<bool>("onTray");
        QTest::newRow("none") << 0 << DateHintPlace::None << false << false;
        QTest::newRow("clock") << 1 << DateHintPlace::Clock << true << false;
        QTest::newRow("tray") << 2 << DateHintPlace::Tray << false << true;
        // Both is 3, the sum of Clock and Tray, and puts the hint in the two places at once.
        QTest::newRow("both") << 3 << DateHintPlace::Both << true << true;
        QTest::newRow("just above both") << 4 << DateHintPlace::Unknown << false << false;
        // Taken as bit flags, -1 and the highest number would have the bits of both places set.
        // The hint must appear in neither, so the number has to be read as a whole.
        QTest::newRow("just below none") << -1 << DateHintPlace::Unknown << false << false;
        QTest::newRow("highest") << std::numeric_limits<qint32>::max() << DateHintPlace::Unknown << false
                                 << false;
    }

    void dateHintPlaceReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(DateHintPlace, place);
        QFETCH(bool, onClock);
        QFETCH(bool, onTray);
        ClockSettings settings;
        settings.dateHintPlace = stored;
        QCOMPARE(dateHintPlace(settings), place);
        QCOMPARE(hintOnClock(dateHintPlace(settings)), onClock);
        QCOMPARE(hintOnTray(dateHintPlace(settings)), onTray);
    }

    // The desktop key's switches and the opacity as the clock reads them: a switch is on at
    // 1 only, the opacity stays within what the dialog offers.
    void desktopReadings_data()
    {
        // One number is stored as the opacity and as the switches together, so each row states two
        // unrelated readings of it. The opacity is held to 20 to 100.
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint32>("opacity");
        QTest::newRow("0") << 0 << false << 20;
        // The one row where the switches are on. As an opacity, 1 is below the least and gives 20.
        QTest::newRow("1") << 1 << true << 20;
        QTest::newRow("2") << 2 << false << 20;
        QTest::newRow("-1") << -1 << false << 20;
        QTest::newRow("the least opacity") << 20 << false << 20;
        QTest::newRow("half") << 50 << false << 50;
        QTest::newRow("opaque") << 100 << false << 100;
        QTest::newRow("above opaque") << 101 << false << 100;
        QTest::newRow("highest") << std::numeric_limits<qint32>::max() << false << 100;
        QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << false << 20;
    }
    void desktopReadings()
    {
        QFETCH(qint32, stored);
        QFETCH(bool, on);
        QFETCH(qint32, opacity);
        ClockSettings s;
        s.opacityPercent = stored;
        // Sets the five switches at once; the checks below then read each through its own
        // function, so a reader that looks at a default field instead would fail in some row.
        s.clearBackground = s.outline = s.fadeUnderPointer = s.clickThrough = s.quietWhileFullScreen = stored;
        QCOMPARE(opacityPercent(s), opacity);
        QCOMPARE(clearBackground(s), on);
        QCOMPARE(outline(s), on);
        QCOMPARE(fadeUnderPointer(s), on);
        QCOMPARE(clickThrough(s), on);
        QCOMPARE(quietWhileFullScreen(s), on);
        // The quiet hours have the same switch rule, but their reader gives an optional span: it
        // is empty unless the switch is 1. Which span it holds is left to quietHoursSpan.
        s.quietHours = stored;
        QCOMPARE(quietHours(s).has_value(), on);
    }

    // The clock window's opacity: its own, and a fifth of it while the pointer is over a
    // clock that fades; a fading switch other than 1 fades nothing.
    void clockOpacity_data()
    {
        QTest::addColumn<qint32>("percent");
        QTest::addColumn<qint32>("fade");
        QTest::addColumn<bool>("over");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("opaque") << 100 << 0 << false << 1.0;
        QTest::newRow("opaque, the pointer over it") << 100 << 0 << true << 1.0;
        QTest::newRow("fading, the pointer away") << 100 << 1 << false << 1.0;
        // 100 percent is 1.0, and a fifth of that is 0.2. The rows before it show that the switch
        // and the pointer are both needed for the fade.
        QTest::newRow("fading, the pointer over it") << 100 << 1 << true << 0.2;
        QTest::newRow("half, faded") << 50 << 1 << true << 0.1;
        QTest::newRow("the least, faded") << 20 << 1 << true << 0.04;
        // The percentage is raised to the least one before the fade: 3 becomes 20, and a fifth of
        // 0.2 is 0.04. Fading first would give 0.006, and the order therefore shows.
        QTest::newRow("below the least, faded") << 3 << 1 << true << 0.04;
        // The pointer is over the clock, but a switch of 2 is not on, so the full 60 percent
        // stays.
        QTest::newRow("fading switch 2") << 60 << 2 << true << 0.6;
    }
    void clockOpacity()
    {
        QFETCH(qint32, percent);
        QFETCH(qint32, fade);
        QFETCH(bool, over);
        QFETCH(qreal, opacity);
        ClockSettings s;
        s.opacityPercent = percent;
        s.fadeUnderPointer = fade;
        // The namespace is needed because this slot has the same name and hides the free function
        // inside the class. QCOMPARE compares floating-point numbers with a small tolerance, so
        // rounding in the division does no harm.
        QCOMPARE(ravix::clockOpacity(s, over), opacity);
    }

    // The quiet hours: from the first end up to the second, across midnight when the second
    // comes first, the whole day when they are the same; stored ends outside the day are
    // taken as its nearest minute.
    void quietHoursSpan_data()
    {
        QTest::addColumn<QList<qint32>>("ends"); // from hour, from minute, to hour, to minute
        QTest::addColumn<QuietSpan>("span");
        QTest::addColumn<QList<int>>("quiet");    // minutes of the day inside it
        QTest::addColumn<QList<int>>("sounding"); // and outside it
        // The span runs from minute 1380 to minute 420. Its second end is excluded: 419 is quiet
        // and 420 sounds again, while 1379, just before the start, still sounds.
        QTest::newRow("23:00 to 7:00, across midnight")
            << QList<qint32>{23, 0, 7, 0} << QuietSpan{23 * 60, 7 * 60} << QList{23 * 60, 0, 6 * 60 + 59}
            << QList{7 * 60, 22 * 60 + 59, 12 * 60};
        // From minute 750 to minute 795 with no midnight between, so both ends are tested to the
        // minute: 749 sounds, 750 and 794 are quiet, 795 sounds.
        QTest::newRow("12:30 to 13:15, within the day")
            << QList<qint32>{12, 30, 13, 15} << QuietSpan{12 * 60 + 30, 13 * 60 + 15}
            << QList{12 * 60 + 30, 13 * 60 + 14} << QList{12 * 60 + 29, 13 * 60 + 15, 0};
        // With the second end excluded, equal ends could also mean an empty span; 299 and 300, on
        // either side of the shared end, and the day's first and last minutes fix it as the whole
        // day.
        QTest::newRow("equal ends: the whole day")
            << QList<qint32>{5, 0, 5, 0} << QuietSpan{300, 300} << QList{0, 299, 300, 1439} << QList<int>{};
        // 24:75 becomes 23:59, minute 1439, and the negative end becomes 0. As the second end then
        // comes first in the day, the span crosses midnight but holds a single minute, 1439.
        QTest::newRow("ends outside the day") << QList<qint32>{24, 75, -3, -1} << QuietSpan{23 * 60 + 59, 0}
                                              << QList{23 * 60 + 59} << QList{0, 23 * 60 + 58};
    }
    void quietHoursSpan()
    {
        QFETCH(QList<qint32>, ends);
        QFETCH(QuietSpan, span);
        QFETCH(QList<int>, quiet);
        QFETCH(QList<int>, sounding);
        ClockSettings s;
        // Without the switch at 1, quietHours() would give no span at all, whatever the ends are.
        s.quietHours = 1;
        s.quietFromHour = ends[0];
        s.quietFromMinute = ends[1];
        s.quietToHour = ends[2];
        s.quietToMinute = ends[3];
        // Once this passes, the expected span equals the one read from the settings, so the loops
        // below can test contains() on it directly.
        QCOMPARE(quietHours(s), std::optional(span));
        // The message carries the minute, since a failure inside the loop would otherwise not tell
        // which one was wrong.
        for (int minute : quiet)
            QVERIFY2(span.contains(minute), qPrintable(QString::number(minute)));
        for (int minute : sounding)
            QVERIFY2(!span.contains(minute), qPrintable(QString::number(minute)));
    }
};

QTEST_GUILESS_MAIN(TestSettingMeanings)
#include "tst_settingmeanings.moc"
