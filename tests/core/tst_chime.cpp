#include "chime.h"
#include "countdown.h"
#include "settingmeanings.h"
#include "tickschedule.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <functional>
#include <iterator>

using namespace ravix;

Q_DECLARE_METATYPE(ravix::ChimeState)

namespace {

// One chime as the window would see it: when it was due and what it sounded.
struct Heard
{
    QString at;     // time of day, H:mm:ss
    QString uptime; // uptime, H:mm:ss
    ChimeState due = ChimeState::Idle;
    QString sound; // "beep", the path, "quiet" for a chime kept silent, or empty for nothing
};

QString uptimeText(qint64 ms)
{
    const TimeSplit u = splitUptime(ms);
    return QStringLiteral("%1:%2:%3")
        .arg(u.hours)
        .arg(u.minutes, 2, 10, QLatin1Char('0'))
        .arg(u.seconds, 2, 10, QLatin1Char('0'));
}

// Runs the chime step through simulated time, the window's way: following the tick's
// schedule, with ticks late by up to 900 ms, and the two-second hold-off's end (a precise
// timer) waking the tick at once. Every run is made under a seconds face, whose chimes are
// the ones heard, and under a minutes face, which sleeps a minute at a time and must hear
// the same. The machine may sleep once, `sleepForMs` from `sleepAtMs` into the run: both
// clocks go on meanwhile, and the clock ticks as it wakes. A countdown may be started from
// the menu as the run begins. The run starts on `day` (local time), and `fullScreenAt`
// says whether the active window is full screen at a time of day.
class ChimeSim
{
public:
    ClockSettings settings;
    bool countdownFromTheMenu = false;
    QDate day{2024, 3, 1};
    std::function<bool(QTime)> fullScreenAt = [](QTime) { return false; };
    qint64 sleepAtMs = -1;
    qint64 sleepForMs = 0;
    QList<Heard> heard;
    int countdownEnds = 0;
    bool countdownRuns = false;          // at the end of the run
    ChimeState state = ChimeState::Idle; // at the end of the run
    int fullScreenQuestions = 0;         // of the seconds face
    qint64 minutesFaceTicks = 0;

    void run(QTime from, qint64 uptimeFromMs, qint64 durationMs)
    {
        const QDateTime start(day, from);
        ClockSettings minutesFace = settings;
        minutesFace.timePrecision = storedValue(TimePrecision::Minutes);
        settings.timePrecision = storedValue(TimePrecision::Seconds);
        const Run seconds = follow(settings, start, uptimeFromMs, durationMs);
        const Run minutes = follow(minutesFace, start, uptimeFromMs, durationMs);
        heard = seconds.heard;
        countdownEnds = seconds.countdownEnds;
        countdownRuns = seconds.countdownRuns;
        state = seconds.state;
        fullScreenQuestions = seconds.fullScreenQuestions;
        minutesFaceTicks = minutes.ticks;
        QCOMPARE(describe(minutes.heard), describe(seconds.heard));
        QCOMPARE(minutes.countdownEnds, seconds.countdownEnds);
    }

    QStringList times() const
    {
        QStringList l;
        for (const Heard &h : heard)
            l << h.at;
        return l;
    }
    QStringList uptimes() const
    {
        QStringList l;
        for (const Heard &h : heard)
            l << h.uptime;
        return l;
    }

private:
    struct Run
    {
        QList<Heard> heard;
        int countdownEnds = 0;
        bool countdownRuns = false;
        ChimeState state = ChimeState::Idle;
        int fullScreenQuestions = 0;
        qint64 ticks = 0;
    };

    // Each chime by the second of its own time base: ticks at other moments of that
    // second may fall into either second of the other base.
    static QStringList describe(const QList<Heard> &heard)
    {
        QStringList l;
        for (const Heard &h : heard) {
            const QString second =
                h.due == ChimeState::HourOrSetTime ? h.at : QStringLiteral("up ") + h.uptime;
            l << QStringLiteral("%1 due %2 %3").arg(second).arg(int(h.due)).arg(h.sound);
        }
        return l;
    }

    Run follow(const ClockSettings &s, const QDateTime &start, qint64 uptimeFromMs, qint64 durationMs) const
    {
        static constexpr qint64 kLateness[] = {0, 37, 0, 900, 5, 450, 0, 899};
        Run result;
        ChimeTriggers triggers;
        Countdown countdown;
        QObject::connect(&countdown, &Countdown::ended, [&result] { ++result.countdownEnds; });
        if (countdownFromTheMenu)
            countdown.toggle(s, uptimeFromMs);
        qint64 sleepAt = sleepAtMs;
        qint64 holdOffEnd = -1;
        for (qint64 t = 0; t <= durationMs;) {
            if (holdOffEnd >= 0 && t >= holdOffEnd) {
                triggers.endHoldOff();
                holdOffEnd = -1;
            }
            const QTime now = start.addMSecs(t).time();
            const qint64 uptime = uptimeFromMs + t;
            ++result.ticks;
            const ChimeStepResult r = triggers.step(s, countdown, now, uptime, [&] {
                ++result.fullScreenQuestions;
                return fullScreenAt(now);
            });
            if (r.due != ChimeState::Idle) {
                QString sound;
                if (r.keptQuiet)
                    sound = QStringLiteral("quiet");
                else if (r.sound)
                    sound = r.sound->selector == 0 ? QStringLiteral("beep") : r.sound->path;
                result.heard << Heard{longTimeText(now), uptimeText(uptime), r.due, sound};
                if (r.startHoldOff)
                    holdOffEnd = t + kChimeHoldOffMs;
            }
            qint64 next = t + msUntilNextTick(s, countdown, now, uptime) +
                          kLateness[result.ticks % std::size(kLateness)];
            if (holdOffEnd >= 0)
                next = std::min(next, holdOffEnd);
            if (sleepAt >= 0 && next > sleepAt) {
                next = sleepAt + sleepForMs; // the clock ticks at once on waking
                sleepAt = -1;
            }
            t = next;
        }
        result.countdownRuns = countdown.running();
        result.state = triggers.state();
        return result;
    }
};

QStringList wholeHours(std::initializer_list<int> hours)
{
    QStringList l;
    for (int h : hours)
        l << QStringLiteral("%1:00:00").arg(h);
    return l;
}

// Each chime heard as "H:mm:ss sound".
QStringList timesAndSounds(const QList<Heard> &heard)
{
    QStringList l;
    for (const Heard &h : heard)
        l << h.at + QLatin1Char(' ') + h.sound;
    return l;
}

// The chimes of an hourly chime every hour through a day: beeps, but those of the hours in
// `quiet` kept silent.
QStringList hoursWithQuiet(const QList<int> &quiet)
{
    QStringList l;
    for (int h = 0; h < 24; ++h)
        l << QStringLiteral("%1:00:00 %2").arg(h).arg(quiet.contains(h) ? u"quiet"_qs : u"beep"_qs);
    return l;
}

QList<int> hoursFrom(int first, int last)
{
    QList<int> l;
    for (int h = first; h <= last; ++h)
        l << h;
    return l;
}

void setQuietHours(ClockSettings &s, qint32 on, const QList<int> &ends)
{
    s.quietHours = on;
    s.quietFromHour = ends[0];
    s.quietFromMinute = ends[1];
    s.quietToHour = ends[2];
    s.quietToMinute = ends[3];
}

// The process's time zone for one test, as a POSIX rule (no zone files needed).
class TimeZoneForTest
{
public:
    explicit TimeZoneForTest(const char *rule) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", rule);
        tzset();
    }
    ~TimeZoneForTest()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

constexpr qint64 kDayMs = 24 * 3600 * 1000;

} // namespace

class TestChime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longTimeTextIsTheSameInEveryLocale_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << QTime(0, 0) << QStringLiteral("0:00:00");
        QTest::newRow("morning, no leading zero") << QTime(9, 5) << QStringLiteral("9:05:00");
        QTest::newRow("afternoon in 24-hour form") << QTime(13, 7, 9) << QStringLiteral("13:07:09");
        QTest::newRow("last second") << QTime(23, 59, 59, 999) << QStringLiteral("23:59:59");
    }
    void longTimeTextIsTheSameInEveryLocale()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        for (const char *name : {"C", "en_US", "ja_JP", "de_DE"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            QCOMPARE(longTimeText(time), text);
        }
        QLocale::setDefault(QLocale::c());
    }

    // A whole simulated day for each hourly chime: exactly the chimes of the table.
    void dayOfHourlyAndSetTimeChimes_data()
    {
        QTest::addColumn<int>("hourlyChime");
        QTest::addColumn<QString>("setTimeHour");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("negative: none") << -1 << QStringLiteral("9") << QStringList{};
        QTest::newRow("0: none") << 0 << QStringLiteral("9") << QStringList{};
        QTest::newRow("1: every hour")
            << 1 << QStringLiteral("9") << wholeHours({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                       12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
        QTest::newRow("2: every 3 hours")
            << 2 << QStringLiteral("9") << wholeHours({0, 3, 6, 9, 12, 15, 18, 21});
        QTest::newRow("3: every 6 hours") << 3 << QStringLiteral("9") << wholeHours({0, 6, 12, 18});
        QTest::newRow("4: every 12 hours") << 4 << QStringLiteral("9") << wholeHours({0, 12});
        QTest::newRow("5: the set time only")
            << 5 << QStringLiteral("9") << QStringList{QStringLiteral("9:05:00")};
        QTest::newRow("5: a leading zero never matches") << 5 << QStringLiteral("09") << QStringList{};
        QTest::newRow("6: none") << 6 << QStringLiteral("9") << QStringList{};
    }
    void dayOfHourlyAndSetTimeChimes()
    {
        QFETCH(int, hourlyChime);
        QFETCH(QString, setTimeHour);
        QFETCH(QStringList, expected);
        ChimeSim sim;
        sim.settings.hourlyChime = hourlyChime;
        sim.settings.setTimeHour = setTimeHour;
        sim.settings.setTimeMinute = QStringLiteral("05");
        sim.settings.setTimeSecond = QStringLiteral("00");
        sim.settings.rebuildSetTimeText();
        // The uptime runs on an offset of its own; no elapsed-time chime is set.
        sim.run(QTime(0, 0), 5 * 3600 * 1000 + 321, kDayMs - 1);
        QCOMPARE(sim.times(), expected);
        // A day of a minutes face: a tick a minute, and one at the end of each chime's
        // hold-off (a clock that looked all the time ticked every 400 ms: 216000 times).
        QVERIFY2(sim.minutesFaceTicks <= 24 * 60 + expected.size() + 1,
                 qPrintable(QString::number(sim.minutesFaceTicks)));
        for (const Heard &h : std::as_const(sim.heard)) {
            QCOMPARE(h.due, ChimeState::HourOrSetTime);
            QCOMPARE(h.sound, QStringLiteral("beep"));
        }
    }

    void perHourSoundSlots_data()
    {
        QTest::addColumn<int>("hourlyChime");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QString>("sound");
        QTest::newRow("midnight is slot 24") << 1 << QTime(0, 0) << QStringLiteral("slot24.wav");
        QTest::newRow("13:00 is slot 13") << 1 << QTime(13, 0) << QStringLiteral("slot13.wav");
        QTest::newRow("the set time is slot 25, even on the hour")
            << 5 << QTime(12, 0) << QStringLiteral("slot25.wav");
    }
    void perHourSoundSlots()
    {
        QFETCH(int, hourlyChime);
        QFETCH(QTime, at);
        QFETCH(QString, sound);
        ClockSettings s;
        s.perSlotSounds = storedValue(HourlySound::PerSlot);
        s.hourlyChime = hourlyChime;
        s.setTimeHour = QStringLiteral("12");
        s.setTimeMinute = s.setTimeSecond = QStringLiteral("00");
        s.rebuildSetTimeText();
        hourlySlot(s, 12).usesFile = hourlySlot(s, 13).usesFile = hourlySlot(s, 24).usesFile =
            hourlySlot(s, 25).usesFile = storedValue(SoundSource::WaveFile);
        hourlySlot(s, 12).soundPath = QStringLiteral("slot12.wav");
        hourlySlot(s, 13).soundPath = QStringLiteral("slot13.wav");
        hourlySlot(s, 24).soundPath = QStringLiteral("slot24.wav");
        hourlySlot(s, 25).soundPath = QStringLiteral("slot25.wav");
        ChimeTriggers triggers;
        Countdown countdown;
        const ChimeStepResult r = triggers.step(s, countdown, at, 0);
        QVERIFY(r.sound);
        QCOMPARE(r.sound->selector, 1);
        QCOMPARE(r.sound->path, sound);
    }

    void elapsedTimeRules_data()
    {
        QTest::addColumn<QList<int>>(
            "wt"); // elapsedChime10Min .. elapsedChimeSet, elapsedSetHours, elapsedSetMinutes
        QTest::addColumn<qint64>("fromS");
        QTest::addColumn<qint64>("forS");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("WT1 1 once at 0:10:00")
            << QList{1, 0, 0, 0, 0, 0} << 0LL << 3 * 3600LL << QStringList{QStringLiteral("0:10:00")};
        QTest::newRow("WT1 1 after the mark has passed")
            << QList{1, 0, 0, 0, 0, 0} << 2 * 3600LL << 3 * 3600LL << none;
        QTest::newRow("WT1 2 every 10 minutes")
            << QList{2, 0, 0, 0, 0, 0} << 2 * 3600LL + 1 << 3600LL
            << QStringList{QStringLiteral("2:10:00"), QStringLiteral("2:20:00"), QStringLiteral("2:30:00"),
                           QStringLiteral("2:40:00"), QStringLiteral("2:50:00"), QStringLiteral("3:00:00")};
        QTest::newRow("WT2 1 once at 0:30:00")
            << QList{0, 1, 0, 0, 0, 0} << 0LL << 2 * 3600LL << QStringList{QStringLiteral("0:30:00")};
        QTest::newRow("WT2 2 every 30 minutes")
            << QList{0, 2, 0, 0, 0, 0} << 5LL << 3600LL
            << QStringList{QStringLiteral("0:30:00"), QStringLiteral("1:00:00")};
        QTest::newRow("WT3 1 once at 1:00:00")
            << QList{0, 0, 1, 0, 0, 0} << 0LL << 3 * 3600LL << QStringList{QStringLiteral("1:00:00")};
        QTest::newRow("WT3 2 every hour")
            << QList{0, 0, 2, 0, 0, 0} << 30 * 3600LL + 1 << 3 * 3600LL
            << QStringList{QStringLiteral("31:00:00"), QStringLiteral("32:00:00"),
                           QStringLiteral("33:00:00")};
        QTest::newRow("WT4 1 at WAh:WAm")
            << QList{0, 0, 0, 1, 2, 15} << 0LL << 4 * 3600LL << QStringList{QStringLiteral("2:15:00")};
        QTest::newRow("WT2 2 and WT3 2 at 3:00:00: one chime")
            << QList{0, 2, 2, 0, 0, 0} << 2 * 3600LL + 59 * 60 << 120LL
            << QStringList{QStringLiteral("3:00:00")};
        QTest::newRow("other values match nothing") << QList{3, 3, 3, 2, 0, 10} << 0LL << 2 * 3600LL << none;
        QTest::newRow("a negative setting silences the rest")
            << QList{2, -5, 0, 0, 0, 0} << 0LL << 3600LL << none;
    }
    void elapsedTimeRules()
    {
        QFETCH(QList<int>, wt);
        QFETCH(qint64, fromS);
        QFETCH(qint64, forS);
        QFETCH(QStringList, expected);
        ChimeSim sim;
        sim.settings.elapsedChime10Min = wt[0];
        sim.settings.elapsedChime30Min = wt[1];
        sim.settings.elapsedChimeHour = wt[2];
        sim.settings.elapsedChimeSet = wt[3];
        sim.settings.elapsedSetHours = wt[4];
        sim.settings.elapsedSetMinutes = wt[5];
        sim.settings.elapsedUsesFile = storedValue(SoundSource::WaveFile);
        sim.settings.elapsedSoundPath = QStringLiteral("elapsed.wav");
        // The wall clock is set apart from the uptime's marks; no hourly chime is set.
        sim.run(QTime(10, 17, 33, 250), fromS * 1000 + 77, forS * 1000);
        QCOMPARE(sim.uptimes(), expected);
        for (const Heard &h : std::as_const(sim.heard)) {
            QCOMPARE(h.due, ChimeState::Elapsed);
            QCOMPARE(h.sound, QStringLiteral("elapsed.wav"));
        }
    }

    // Rules due in the same second: the countdown beats the elapsed-time chimes, which
    // beat the hourly and set-time chimes; only one sound starts.
    void laterRulesWin_data()
    {
        QTest::addColumn<bool>("hourly");
        QTest::addColumn<bool>("elapsed");
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<ChimeState>("due");
        QTest::addColumn<QString>("sound");
        using C = ChimeState;
        QTest::newRow("hourly alone")
            << true << false << false << C::HourOrSetTime << QStringLiteral("hour.wav");
        QTest::newRow("elapsed beats hourly")
            << true << true << false << C::Elapsed << QStringLiteral("elapsed.wav");
        QTest::newRow("countdown beats hourly")
            << true << false << true << C::CountdownEnd << QStringLiteral("end.wav");
        QTest::newRow("countdown beats all")
            << true << true << true << C::CountdownEnd << QStringLiteral("end.wav");
    }
    void laterRulesWin()
    {
        QFETCH(bool, hourly);
        QFETCH(bool, elapsed);
        QFETCH(bool, countdown);
        QFETCH(ChimeState, due);
        QFETCH(QString, sound);
        ClockSettings s;
        s.hourlyChime = hourly ? 1 : 0;
        s.elapsedChimeHour = elapsed ? 2 : 0;
        s.hourlyUsesFile = s.elapsedUsesFile = s.countdownUsesFile = storedValue(SoundSource::WaveFile);
        s.hourlySoundPath = QStringLiteral("hour.wav");
        s.elapsedSoundPath = QStringLiteral("elapsed.wav");
        s.countdownSoundPath = QStringLiteral("end.wav");
        s.countdownSeconds = 5;
        ChimeTriggers triggers;
        Countdown timer;
        QSignalSpy ended(&timer, &Countdown::ended);
        const qint64 endUptimeMs = 7 * 3600 * 1000 + 400;
        if (countdown) {
            timer.toggle(s, endUptimeMs - 5000);
            QVERIFY(timer.running());
        }
        const ChimeStepResult r = triggers.step(s, timer, QTime(15, 0, 0, 300), endUptimeMs);
        QCOMPARE(r.due, due);
        QCOMPARE(r.sound, (ChimeSound{1, sound}));
        QVERIFY(r.startHoldOff);
        QCOMPARE(ended.size(), countdown ? 1 : 0);
        QCOMPARE(triggers.state(), ChimeState::HoldOff);
        QVERIFY(!timer.running());
        // Held off: the same second, ticked again, starts nothing.
        QCOMPARE(triggers.step(s, timer, QTime(15, 0, 0, 900), endUptimeMs + 600), ChimeStepResult{});
    }

    // A set-time chime and an elapsed-time chime some seconds apart: the second one is
    // lost while the first is held off.
    void holdOffLosesALaterTrigger_data()
    {
        QTest::addColumn<int>("gapS");
        QTest::addColumn<int>("chimes");
        QTest::newRow("1 s later: lost") << 1 << 1;
        QTest::newRow("3 s later: heard") << 3 << 2;
    }
    void holdOffLosesALaterTrigger()
    {
        QFETCH(int, gapS);
        QFETCH(int, chimes);
        ChimeSim sim;
        sim.settings.hourlyChime = storedValue(HourlyChime::AtSetTime);
        sim.settings.setTimeHour = QStringLiteral("9");
        sim.settings.setTimeMinute = QStringLiteral("05");
        sim.settings.setTimeSecond = QStringLiteral("00");
        sim.settings.rebuildSetTimeText();
        sim.settings.elapsedChime10Min = storedValue(ElapsedChime::Once);
        // The uptime reaches 0:10:00 gapS seconds after the wall clock reaches 9:05:00: the
        // whole second of the elapsed-time chime lies inside the hold-off, or after it.
        const qint64 uptimeAtStart = (10 * 60 - gapS - 10) * 1000LL;
        sim.run(QTime(9, 4, 50), uptimeAtStart, 20000);
        QCOMPARE(sim.heard.size(), chimes);
        QCOMPARE(sim.heard.first().at, QStringLiteral("9:05:00"));
    }

    // An hourly chime, an elapsed-time chime and the countdown's end, five seconds
    // apart. A stored selector other than 0 or 1 silences its own chime only: it still
    // goes through the hold-off, so the chimes after it sound.
    void unknownSelectorSilencesOnlyItsOwnChime_data()
    {
        QTest::addColumn<int>("perSlotSounds");
        QTest::addColumn<int>("hourlyUsesFile");
        QTest::addColumn<int>("slot1UsesFile");
        QTest::addColumn<int>("elapsedUsesFile");
        QTest::addColumn<int>("countdownUsesFile");
        QTest::addColumn<int>("silent");
        QTest::newRow("UWav 2") << 0 << 2 << 0 << 0 << 0 << 0;
        QTest::newRow("HUW 2") << 2 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("HourUse1 7") << 1 << 0 << 7 << 0 << 0 << 0;
        QTest::newRow("UWav2 -1") << 0 << 0 << 0 << -1 << 0 << 1;
        QTest::newRow("TWav 5") << 0 << 0 << 0 << 0 << 5 << 2;
    }
    void unknownSelectorSilencesOnlyItsOwnChime()
    {
        QFETCH(int, perSlotSounds);
        QFETCH(int, hourlyUsesFile);
        QFETCH(int, slot1UsesFile);
        QFETCH(int, elapsedUsesFile);
        QFETCH(int, countdownUsesFile);
        QFETCH(int, silent);
        ChimeSim sim;
        ClockSettings &s = sim.settings;
        s.perSlotSounds = perSlotSounds;
        s.hourlyUsesFile = hourlyUsesFile;
        hourlySlot(s, 1).usesFile = slot1UsesFile;
        s.elapsedUsesFile = elapsedUsesFile;
        s.countdownUsesFile = countdownUsesFile;
        s.hourlyChime = storedValue(HourlyChime::EveryHour);
        s.elapsedChime10Min = storedValue(ElapsedChime::Every);
        s.countdownSeconds = 20;
        // Wall clock 0:59:50 and uptime 0:09:45: the hour at 1:00:00, the uptime's
        // 0:10:00 at 1:00:05, the countdown's end at 1:00:10.
        const qint64 uptimeMs = (9 * 60 + 45) * 1000;
        sim.countdownFromTheMenu = true;
        sim.run(QTime(0, 59, 50), uptimeMs, 30 * 1000);

        QStringList times, sounds;
        for (const Heard &h : std::as_const(sim.heard)) {
            times << h.at;
            sounds << h.sound;
        }
        QCOMPARE(times, (QStringList{QStringLiteral("1:00:00"), QStringLiteral("1:00:05"),
                                     QStringLiteral("1:00:10")}));
        QStringList expected(3, QStringLiteral("beep"));
        expected[silent].clear();
        QCOMPARE(sounds, expected);
        QCOMPARE(sim.countdownEnds, 1);
        QVERIFY(!sim.countdownRuns);
        QCOMPARE(sim.state, ChimeState::Idle);
    }

    // A day of hourly chimes with the quiet hours: the chimes inside the span keep silent
    // and those outside it sound. The span may cross midnight, its end is not in it, equal
    // ends quieten the whole day; a box stored as anything but 1 is off, and an hour or a
    // minute outside the day's is the nearest one in it. No window system is asked.
    void quietHoursOverADay_data()
    {
        QTest::addColumn<int>("on");
        QTest::addColumn<QList<int>>("ends"); // from hour, from minute, to hour, to minute
        QTest::addColumn<QList<int>>("quiet");
        QTest::newRow("off") << 0 << QList{23, 0, 7, 0} << QList<int>{};
        QTest::newRow("23:00 to 7:00, across midnight")
            << 1 << QList{23, 0, 7, 0} << QList{0, 1, 2, 3, 4, 5, 6, 23};
        QTest::newRow("9:30 to 12:30") << 1 << QList{9, 30, 12, 30} << QList{10, 11, 12};
        QTest::newRow("12:00 to 12:01") << 1 << QList{12, 0, 12, 1} << QList{12};
        QTest::newRow("7:00 to 23:00") << 1 << QList{7, 0, 23, 0} << hoursFrom(7, 22);
        QTest::newRow("equal ends: the whole day") << 1 << QList{5, 15, 5, 15} << hoursFrom(0, 23);
        QTest::newRow("stored 2 is off") << 2 << QList{23, 0, 7, 0} << QList<int>{};
        QTest::newRow("an hour past the day is 23") << 1 << QList{30, 0, 1, 0} << QList{0, 23};
        QTest::newRow("a minute past the hour is 59") << 1 << QList{21, 99, 23, 70} << QList{22, 23};
    }
    void quietHoursOverADay()
    {
        QFETCH(int, on);
        QFETCH(QList<int>, ends);
        QFETCH(QList<int>, quiet);
        ChimeSim sim;
        sim.settings.hourlyChime = storedValue(HourlyChime::EveryHour);
        setQuietHours(sim.settings, on, ends);
        sim.fullScreenAt = [](QTime) { return true; }; // not asked for: never heeded
        sim.run(QTime(0, 0), 3 * 3600 * 1000 + 17, kDayMs - 1);
        QCOMPARE(timesAndSounds(sim.heard), hoursWithQuiet(quiet));
        QCOMPARE(sim.fullScreenQuestions, 0);
    }

    // A chime kept quiet holds the next one off as a sounded one does: an elapsed-time chime
    // at 6:59:59, the last second of the quiet hours, and the hour's chime a second later,
    // which is lost (not sounded late) while three seconds later it sounds.
    void quietChimeHoldsOffAsIfItSounded_data()
    {
        QTest::addColumn<int>("quietHours");
        QTest::addColumn<int>("gapS");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sounded, 1 s before the hour") << 0 << 1 << QStringList{u"6:59:59 beep"_qs};
        QTest::newRow("kept quiet, 1 s before the hour") << 1 << 1 << QStringList{u"6:59:59 quiet"_qs};
        QTest::newRow("kept quiet, 3 s before the hour")
            << 1 << 3 << QStringList{u"6:59:57 quiet"_qs, u"7:00:00 beep"_qs};
    }
    void quietChimeHoldsOffAsIfItSounded()
    {
        QFETCH(int, quietHours);
        QFETCH(int, gapS);
        QFETCH(QStringList, expected);
        ChimeSim sim;
        sim.settings.hourlyChime = storedValue(HourlyChime::EveryHour);
        sim.settings.elapsedChime10Min = storedValue(ElapsedChime::Once);
        setQuietHours(sim.settings, quietHours, {23, 0, 7, 0});
        // The uptime reaches 0:10:00 gapS seconds before the wall clock reaches 7:00:00.
        sim.run(QTime(6, 59, 40), (10 * 60 - 20 + gapS) * 1000LL, 30000);
        QCOMPARE(timesAndSounds(sim.heard), expected);
        QCOMPARE(sim.state, ChimeState::Idle);
    }

    // The countdown's end sounds in the quiet hours and while a full-screen window is
    // active, while the hour's chime after it keeps silent.
    void countdownEndAlwaysSounds_data()
    {
        QTest::addColumn<int>("quietHours");
        QTest::addColumn<int>("whileFullScreen");
        QTest::newRow("quiet hours") << 1 << 0;
        QTest::newRow("full screen") << 0 << 1;
        QTest::newRow("both") << 1 << 1;
    }
    void countdownEndAlwaysSounds()
    {
        QFETCH(int, quietHours);
        QFETCH(int, whileFullScreen);
        ChimeSim sim;
        ClockSettings &s = sim.settings;
        s.hourlyChime = storedValue(HourlyChime::EveryHour);
        setQuietHours(s, quietHours, {23, 0, 7, 0});
        s.quietWhileFullScreen = whileFullScreen;
        s.countdownUsesFile = storedValue(SoundSource::WaveFile);
        s.countdownSoundPath = QStringLiteral("end.wav");
        s.countdownSeconds = 10;
        sim.fullScreenAt = [](QTime) { return true; };
        sim.countdownFromTheMenu = true;
        sim.run(QTime(23, 59, 40), 5000, 30000);
        QCOMPARE(timesAndSounds(sim.heard), (QStringList{u"23:59:50 end.wav"_qs, u"0:00:00 quiet"_qs}));
        QCOMPARE(sim.countdownEnds, 1);
    }

    // A day of hourly chimes with a full-screen window active from 12:00 to 14:00: with
    // the box ticked, the chimes in that time keep silent. The window system is asked once
    // per due chime and never between chimes, nor in the quiet hours, which decide alone.
    void fullScreenOverADay_data()
    {
        QTest::addColumn<int>("whileFullScreen");
        QTest::addColumn<int>("quietHours");
        QTest::addColumn<QList<int>>("quiet");
        QTest::addColumn<int>("questions");
        QTest::newRow("ticked") << 1 << 0 << QList{12, 13} << 24;
        QTest::newRow("not ticked") << 0 << 0 << QList<int>{} << 0;
        QTest::newRow("stored 2 is off") << 2 << 0 << QList<int>{} << 0;
        QTest::newRow("ticked, with quiet hours 23:00 to 7:00")
            << 1 << 1 << QList{0, 1, 2, 3, 4, 5, 6, 12, 13, 23} << 16;
    }
    void fullScreenOverADay()
    {
        QFETCH(int, whileFullScreen);
        QFETCH(int, quietHours);
        QFETCH(QList<int>, quiet);
        QFETCH(int, questions);
        ChimeSim sim;
        sim.settings.hourlyChime = storedValue(HourlyChime::EveryHour);
        sim.settings.quietWhileFullScreen = whileFullScreen;
        setQuietHours(sim.settings, quietHours, {23, 0, 7, 0});
        sim.fullScreenAt = [](QTime t) { return t >= QTime(12, 0) && t < QTime(14, 0); };
        sim.run(QTime(0, 0), 3 * 3600 * 1000 + 17, kDayMs - 1);
        QCOMPARE(timesAndSounds(sim.heard), hoursWithQuiet(quiet));
        QCOMPARE(sim.fullScreenQuestions, questions);
    }

    // The quiet hours follow the wall clock across a change of daylight-saving time: the
    // hour that the spring skips has no chime, the hour that the autumn repeats keeps
    // silent both times.
    void quietHoursAcrossADaylightSavingChange_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<QList<int>>("ends");
        QTest::addColumn<QStringList>("firstChimes");
        QTest::addColumn<int>("chimes");
        QTest::newRow("spring: 2:00 is skipped")
            << QDate(2024, 3, 31) << kDayMs - 3600 * 1000 << QList{1, 0, 4, 0}
            << QStringList{u"0:00:00 beep"_qs, u"1:00:00 quiet"_qs, u"3:00:00 quiet"_qs, u"4:00:00 beep"_qs,
                           u"5:00:00 beep"_qs}
            << 23;
        QTest::newRow("autumn: 2:00 to 3:00 twice")
            << QDate(2024, 10, 27) << kDayMs + 3600 * 1000 << QList{2, 0, 3, 0}
            << QStringList{u"0:00:00 beep"_qs, u"1:00:00 beep"_qs, u"2:00:00 quiet"_qs, u"2:00:00 quiet"_qs,
                           u"3:00:00 beep"_qs}
            << 25;
    }
    void quietHoursAcrossADaylightSavingChange()
    {
        QFETCH(QDate, day);
        QFETCH(qint64, lengthMs);
        QFETCH(QList<int>, ends);
        QFETCH(QStringList, firstChimes);
        QFETCH(int, chimes);
        const TimeZoneForTest berlin("CET-1CEST,M3.5.0,M10.5.0/3");
        ChimeSim sim;
        sim.day = day;
        sim.settings.hourlyChime = storedValue(HourlyChime::EveryHour);
        setQuietHours(sim.settings, 1, ends);
        sim.run(QTime(0, 0), 3 * 3600 * 1000 + 17, lengthMs - 1);
        const QStringList heard = timesAndSounds(sim.heard);
        QCOMPARE(heard.mid(0, firstChimes.size()), firstChimes);
        QCOMPARE(heard.size(), chimes);
        QCOMPARE(heard.last(), u"23:00:00 beep"_qs);
    }

    // The countdown started from the menu is heard once at its end second, even at an
    // uptime that no longer fits in 32 bits, or when the machine wakes within that second.
    // When it wakes after it, the countdown ends at the first tick without a late sound.
    void countdownEndsInTheTick_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("sleepForMs"); // from 1 s into the countdown
        QTest::addColumn<bool>("sounds");
        QTest::newRow("fresh boot") << 1234LL << 0LL << true;
        QTest::newRow("past 2^31 ms") << (qint64(1) << 31) - 1500 << 0LL << true;
        QTest::newRow("past 2^32 ms") << (qint64(1) << 32) + 987 << 0LL << true;
        QTest::newRow("wakes in the end second") << 1234LL << 2000LL << true;
        QTest::newRow("wakes a second after the end") << 1234LL << 3000LL << false;
        QTest::newRow("wakes hours after, past 2^32 ms")
            << (qint64(1) << 32) + 987 << 5 * 3600 * 1000LL << false;
    }
    void countdownEndsInTheTick()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, sleepForMs);
        QFETCH(bool, sounds);
        ChimeSim sim;
        sim.settings.countdownSeconds = 3;
        if (sleepForMs > 0) {
            sim.sleepAtMs = 1000;
            sim.sleepForMs = sleepForMs;
        }
        sim.countdownFromTheMenu = true;
        sim.run(QTime(10, 20, 30), startMs, sleepForMs + 10000);
        QCOMPARE(sim.uptimes(), sounds ? QStringList{uptimeText(startMs + 3000)} : QStringList{});
        if (sounds)
            QCOMPARE(sim.heard[0].due, ChimeState::CountdownEnd);
        QCOMPARE(sim.countdownEnds, 1);
        QVERIFY(!sim.countdownRuns);
    }
};

QTEST_APPLESS_MAIN(TestChime)
#include "tst_chime.moc"
