/*
 * Decides in each tick which chime is due and what it sounds. The free functions answer single
 * questions from the settings and a time, and ChimeTriggers::step() joins them: it looks for a due
 * chime while idle, picks its sound, silences it if need be, and enters the hold-off. The state is
 * kept between ticks, so the caller has to start a timer when asked and call endHoldOff() after
 * it; until then no chime is looked for.
 */
#include "chime.h"

#include "countdown.h"

#include <array>
#include <initializer_list>

namespace ravix {

namespace {

// The 10-minute, 30-minute and hourly elapsed chimes: once at a fixed uptime, or at every
// listed minute mark.
struct ElapsedRule
{
    // A pointer to member, so that one loop can read three different settings from whichever
    // ClockSettings it is given.
    qint32 ClockSettings::*setting;
    qint64 onceHour;
    int onceMinute;
    std::initializer_list<int> everyMinutes;
};
// With the 30-minute rule, Once matches at an uptime of 0:30:00 alone, while Every matches at
// 0:30:00, 1:00:00, 1:30:00 and so on.
const std::array<ElapsedRule, 3> kElapsedRules{{
    {&ClockSettings::elapsedChime10Min, 0, 10, {0, 10, 20, 30, 40, 50}},
    {&ClockSettings::elapsedChime30Min, 0, 30, {0, 30}},
    {&ClockSettings::elapsedChimeHour, 1, 0, {0}},
}};

bool contains(std::initializer_list<int> list, int value)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

} // namespace

QString longTimeText(const QTime &time)
{
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour())
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

// Every three hours means 0, 3, 6 up to 21, and every twelve means 0 and 12, counted from
// midnight. The set time falls to the default, as step() tests it by itself.
bool hourlyChimeAt(HourlyChime chime, int hour)
{
    switch (chime) {
    case HourlyChime::EveryHour:
        return true;
    case HourlyChime::EveryThreeHours:
        return hour % 3 == 0;
    case HourlyChime::EverySixHours:
        return hour % 6 == 0;
    case HourlyChime::EveryTwelveHours:
        return hour % 12 == 0;
    default:
        return false;
    }
}

// What counts is the sum: 1, 1, 0 and -2 make 0 and switch all four off, while 2, 2, 0 and -1 make
// 3 and leave them on.
bool elapsedChimesOn(const ClockSettings &settings)
{
    // In 64 bits, so that no sum of stored values overflows.
    return qint64(settings.elapsedChime10Min) + settings.elapsedChime30Min + settings.elapsedChimeHour +
               settings.elapsedChimeSet >
           0;
}

bool elapsedChimeAt(const ClockSettings &settings, const TimeSplit &uptime)
{
    if (!elapsedChimesOn(settings))
        return false;
    if (uptime.seconds != 0)
        return false;
    bool chimes = false;
    for (const ElapsedRule &rule : kElapsedRules) {
        const ElapsedChime mode = elapsedChime(settings.*rule.setting);
        if (mode == ElapsedChime::Once && uptime.hours == rule.onceHour && uptime.minutes == rule.onceMinute)
            chimes = true;
        if (mode == ElapsedChime::Every && contains(rule.everyMinutes, uptime.minutes))
            chimes = true;
    }
    // The set uptime has hours and minutes only and so matches at second 0 of its minute. Every
    // has no effect here.
    if (elapsedChime(settings.elapsedChimeSet) == ElapsedChime::Once &&
        uptime.hours == settings.elapsedSetHours && uptime.minutes == settings.elapsedSetMinutes)
        chimes = true;
    return chimes;
}

int hourlySlotFor(bool setTimeMatched, int hour)
{
    if (setTimeMatched)
        return kSetTimeSlot;
    return hour == 0 ? kMidnightSlot : hour;
}

bool chimeKeptQuiet(const ClockSettings &settings, const QTime &timeOfDay,
                    const FullScreenTest &activeWindowIsFullScreen)
{
    // The quiet span is compared in minutes since midnight: 22:30 is 22 * 60 + 30 = 1350.
    if (const std::optional<QuietSpan> quiet = quietHours(settings);
        quiet && quiet->contains(timeOfDay.hour() * 60 + timeOfDay.minute()))
        return true;
    // An empty test function, the default in step(), counts as no full-screen window.
    return quietWhileFullScreen(settings) && activeWindowIsFullScreen && activeWindowIsFullScreen();
}

ChimeStepResult ChimeTriggers::step(const ClockSettings &settings, Countdown &countdown,
                                    const QTime &timeOfDay, qint64 uptimeMs,
                                    const FullScreenTest &activeWindowIsFullScreen)
{
    ChimeStepResult result;
    const int hour = timeOfDay.hour();
    bool setTimeMatched = false;

    // A countdown whose end second went by without a tick in it ends now, silently, held
    // off or not: a chime is never sounded late.
    bool finishCountdown = countdown.running() && countdown.passed(uptimeMs);

    // During the hold-off this is skipped and the switch below picks nothing, so the result stays
    // empty.
    if (m_state == ChimeState::Idle) {
        if (timeOfDay.minute() == 0 && timeOfDay.second() == 0 && hourlyChimeAt(hourlyChime(settings), hour))
            m_state = ChimeState::HourOrSetTime;
        // Compared as text, so a stored "9:05:00" matches and "09:05:00" never does.
        if (hourlyChime(settings) == HourlyChime::AtSetTime &&
            settings.setTimeText == longTimeText(timeOfDay)) {
            m_state = ChimeState::HourOrSetTime;
            setTimeMatched = true;
        }
        if (elapsedChimeAt(settings, splitUptime(uptimeMs)))
            m_state = ChimeState::Elapsed;
        if (countdown.running() && countdown.endsAt(uptimeMs))
            m_state = ChimeState::CountdownEnd;
    }

    // Stays empty when the stored hourly sound is neither One nor PerSlot; the chime then passes
    // silently but still starts the hold-off.
    std::optional<ChimeSound> choice;
    switch (m_state) {
    case ChimeState::HourOrSetTime:
        if (hourlySound(settings) == HourlySound::One) {
            choice = ChimeSound{settings.hourlyUsesFile, settings.hourlySoundPath};
        } else if (hourlySound(settings) == HourlySound::PerSlot) {
            const HourlySlot &slot = hourlySlot(settings, hourlySlotFor(setTimeMatched, hour));
            choice = ChimeSound{slot.usesFile, slot.soundPath};
        }
        break;
    case ChimeState::Elapsed:
        choice = ChimeSound{settings.elapsedUsesFile, settings.elapsedSoundPath};
        break;
    case ChimeState::CountdownEnd:
        choice = ChimeSound{settings.countdownUsesFile, settings.countdownSoundPath};
        // Only noted here; the countdown is finished at the end of the step, because its signals
        // may run listeners that read the chime state.
        finishCountdown = true;
        break;
    case ChimeState::Idle:
    case ChimeState::HoldOff:
        break;
    }

    if (m_state != ChimeState::Idle && m_state != ChimeState::HoldOff) {
        result.due = m_state;
        // The countdown's end was set by the user and always sounds.
        if (m_state != ChimeState::CountdownEnd &&
            chimeKeptQuiet(settings, timeOfDay, activeWindowIsFullScreen)) {
            result.keptQuiet = true;
            choice.reset();
        }
        if (choice && soundSource(choice->selector) != SoundSource::Unknown)
            result.sound = choice;
        // Set for silent chimes too: the next tick in the same second would otherwise find the
        // same chime due again.
        m_state = ChimeState::HoldOff;
        result.startHoldOff = true;
    }
    // Last, so that whoever hears of the end finds the chimes settled.
    if (finishCountdown)
        countdown.finish();
    return result;
}

} // namespace ravix
