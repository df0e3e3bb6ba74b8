// What the stored numbers that choose between several behaviours mean. Each such number
// is read here and only here, so that no two places (the clock window, the motion, the
// chimes, the tick schedule, the settings dialog) can read the same number two ways. A
// number outside the values the settings dialog writes gets its own name: the places
// that meet it keep doing what they always did with it, and the rules below say what
// that is.
#pragma once

#include "settings.h"

#include <array>
#include <optional>

namespace ravix {

// What the numbers 0, 1, 2 ... of a stored value stand for, in that order. A number
// outside them stands for none of the choices; each reader below says what it then means.
template<typename Choice, size_t N> struct StoredChoices
{
    std::array<Choice, N> byNumber;

    constexpr std::optional<Choice> read(qint32 stored) const
    {
        if (stored < 0 || stored >= qint32(N))
            return std::nullopt;
        return byNumber[size_t(stored)];
    }

    // The number that stands for the choice; only the choices in the list have one.
    constexpr qint32 numberOf(Choice choice) const
    {
        for (size_t i = 0; i < N; ++i)
            if (byNumber[i] == choice)
                return qint32(i);
        Q_ASSERT_X(false, "StoredChoices::numberOf", "a choice that no number stands for");
        return -1;
    }
};

// What the face shows (the stored value TimeType1).
enum class FaceShows
{
    Time,   // the time of day
    Uptime, // the time since the system started
    Hidden, // nothing: the clock is hidden
    Blank,  // a number below Time: the window shows, with an empty face
    Unknown // a number above Hidden: counts as hidden, but the window is left as it is
};

constexpr StoredChoices<FaceShows, 3> kFaceShows{{FaceShows::Time, FaceShows::Uptime, FaceShows::Hidden}};

inline FaceShows faceShows(const ClockSettings &settings)
{
    return kFaceShows.read(settings.faceShows)
        .value_or(settings.faceShows < 0 ? FaceShows::Blank : FaceShows::Unknown);
}

// A hidden clock neither moves nor stores its position; a number above the hidden one
// counts as hidden here.
inline bool faceCountsAsHidden(FaceShows shows)
{
    return shows == FaceShows::Hidden || shows == FaceShows::Unknown;
}

// Whether the window shows itself. Only the hidden choice takes it away; an unknown
// number leaves the window as it is.
enum class FaceWindow
{
    Show,
    Hide,
    Leave
};

inline FaceWindow faceWindow(FaceShows shows)
{
    switch (shows) {
    case FaceShows::Hidden:
        return FaceWindow::Hide;
    case FaceShows::Unknown:
        return FaceWindow::Leave;
    default:
        return FaceWindow::Show;
    }
}

// The hour's form on the face (the stored value TimeType2).
enum class HourForm
{
    TwelveHour, // "am 12:00" to "pm 11:59"
    TwentyFourHour,
    Unknown // any other number: no time of day on the face
};

constexpr StoredChoices<HourForm, 2> kHourForms{{HourForm::TwelveHour, HourForm::TwentyFourHour}};

inline HourForm hourForm(const ClockSettings &settings)
{
    return kHourForms.read(settings.hourForm).value_or(HourForm::Unknown);
}

// How finely the face shows the time of day (the stored value TimeType3).
enum class TimePrecision
{
    Minutes,
    Seconds,
    Milliseconds,
    Unknown // any other number: no time of day on the face
};

constexpr StoredChoices<TimePrecision, 3> kTimePrecisions{
    {TimePrecision::Minutes, TimePrecision::Seconds, TimePrecision::Milliseconds}};

inline TimePrecision timePrecision(const ClockSettings &settings)
{
    return kTimePrecisions.read(settings.timePrecision).value_or(TimePrecision::Unknown);
}

// How the window drifts along each axis (the stored values MRL and MUD). Both one-way
// motions wrap in at the far end; back and forth turns at the ends. Every number the
// dialog does not write stands still, as 0 does.
enum class HorizontalMotion
{
    Still,
    Leftward,
    Rightward,
    BackAndForth
};
enum class VerticalMotion
{
    Still,
    Downward,
    Upward,
    BackAndForth
};

constexpr StoredChoices<HorizontalMotion, 4> kHorizontalMotions{
    {HorizontalMotion::Still, HorizontalMotion::Leftward, HorizontalMotion::Rightward,
     HorizontalMotion::BackAndForth}};
constexpr StoredChoices<VerticalMotion, 4> kVerticalMotions{
    {VerticalMotion::Still, VerticalMotion::Downward, VerticalMotion::Upward, VerticalMotion::BackAndForth}};

inline HorizontalMotion horizontalMotion(qint32 stored)
{
    return kHorizontalMotions.read(stored).value_or(HorizontalMotion::Still);
}

inline VerticalMotion verticalMotion(qint32 stored)
{
    return kVerticalMotions.read(stored).value_or(VerticalMotion::Still);
}

// How the window moves (the stored value fixviewxy).
enum class WindowMotion
{
    Drift,  // by the horizontal and vertical motions
    Pinned, // to the corners that are on
    Still   // any other number: the window stays where it is
};

constexpr StoredChoices<WindowMotion, 2> kWindowMotions{{WindowMotion::Drift, WindowMotion::Pinned}};

inline WindowMotion windowMotion(const ClockSettings &settings)
{
    return kWindowMotions.read(settings.pinnedToCorner).value_or(WindowMotion::Still);
}

// When the hourly chime sounds (the stored value ARMTIME).
enum class HourlyChime
{
    Off,
    EveryHour,
    EveryThreeHours, // at 0, 3, 6 ... 21 o'clock
    EverySixHours,   // at 0, 6, 12 and 18 o'clock
    EveryTwelveHours,
    AtSetTime, // once a day at the set time
    Unknown    // any other number: silent, and the settings dialog ticks no choice
};

constexpr StoredChoices<HourlyChime, 6> kHourlyChimes{
    {HourlyChime::Off, HourlyChime::EveryHour, HourlyChime::EveryThreeHours, HourlyChime::EverySixHours,
     HourlyChime::EveryTwelveHours, HourlyChime::AtSetTime}};

inline HourlyChime hourlyChime(const ClockSettings &settings)
{
    return kHourlyChimes.read(settings.hourlyChime).value_or(HourlyChime::Unknown);
}

// One elapsed-time chime (the stored values WT1 to WT4; the set one has no Every).
// Whether they are on at all is the sum of the four numbers, see elapsedChimesOn().
enum class ElapsedChime
{
    Off,
    Once,   // when the time since the system started reaches the mark
    Every,  // at every mark of it
    Unknown // any other number: no chime of its own, though it counts in the sum
};

constexpr StoredChoices<ElapsedChime, 3> kElapsedChimes{
    {ElapsedChime::Off, ElapsedChime::Once, ElapsedChime::Every}};

inline ElapsedChime elapsedChime(qint32 stored)
{
    return kElapsedChimes.read(stored).value_or(ElapsedChime::Unknown);
}

// Where a chime's sound comes from (the stored values UWav, UWav2, TWav and HourUse1 to
// HourUse25).
enum class SoundSource
{
    Beep,     // the desktop's warning beep
    WaveFile, // the WAVE file at the stored path
    Unknown   // any other number: the chime stays silent, the dialog's try button plays the file
};

constexpr StoredChoices<SoundSource, 2> kSoundSources{{SoundSource::Beep, SoundSource::WaveFile}};

inline SoundSource soundSource(qint32 stored)
{
    return kSoundSources.read(stored).value_or(SoundSource::Unknown);
}

// Which sound the hourly and set-time chimes take (the stored value HUW).
enum class HourlySound
{
    One,     // the one hourly sound
    PerSlot, // the sound of the hour's slot
    Unknown  // any other number: those chimes are silent
};

constexpr StoredChoices<HourlySound, 2> kHourlySounds{{HourlySound::One, HourlySound::PerSlot}};

inline HourlySound hourlySound(const ClockSettings &settings)
{
    return kHourlySounds.read(settings.perSlotSounds).value_or(HourlySound::Unknown);
}

// The clock's taskbar entry (the stored value Ibar).
enum class TaskbarEntry
{
    None,   // no entry; a hidden clock is withdrawn
    Face,   // an entry whose title follows the face; a hidden clock keeps it, iconified
    Unknown // any other number: the entry is left as it is; a hidden clock is withdrawn
};

constexpr StoredChoices<TaskbarEntry, 2> kTaskbarEntries{{TaskbarEntry::None, TaskbarEntry::Face}};

inline TaskbarEntry taskbarEntry(const ClockSettings &settings)
{
    return kTaskbarEntries.read(settings.taskbarEntry).value_or(TaskbarEntry::Unknown);
}

// Where the date hint shows (the stored value Shint).
enum class DateHintPlace
{
    None,
    Clock, // on the clock window
    Tray,  // on the tray icon
    Both,
    Unknown // any other number: no hint is put anywhere, and a commit leaves the hints as
            // they are
};

constexpr StoredChoices<DateHintPlace, 4> kDateHintPlaces{
    {DateHintPlace::None, DateHintPlace::Clock, DateHintPlace::Tray, DateHintPlace::Both}};

inline DateHintPlace dateHintPlace(const ClockSettings &settings)
{
    return kDateHintPlaces.read(settings.dateHintPlace).value_or(DateHintPlace::Unknown);
}

inline bool hintOnClock(DateHintPlace place)
{
    return place == DateHintPlace::Clock || place == DateHintPlace::Both;
}

inline bool hintOnTray(DateHintPlace place)
{
    return place == DateHintPlace::Tray || place == DateHintPlace::Both;
}

// How the clock keeps out of the way on the desk (the desktop key). A switch is on when it
// holds 1, as the settings dialog stores a ticked box; any other number is off.
inline bool switchedOn(qint32 stored)
{
    return stored == 1;
}

// How opaque the clock window is, in percent: the stored value within the range the
// settings dialog offers, so that no stored number makes the clock vanish.
constexpr qint32 kOpacityMinPercent = 20;
constexpr qint32 kOpacityMaxPercent = 100;
inline qint32 opacityPercent(const ClockSettings &settings)
{
    return qBound(kOpacityMinPercent, settings.opacityPercent, kOpacityMaxPercent);
}

inline bool clearBackground(const ClockSettings &settings)
{
    return switchedOn(settings.clearBackground);
}

inline bool outline(const ClockSettings &settings)
{
    return switchedOn(settings.outline);
}

inline bool fadeUnderPointer(const ClockSettings &settings)
{
    return switchedOn(settings.fadeUnderPointer);
}

inline bool clickThrough(const ClockSettings &settings)
{
    return switchedOn(settings.clickThrough);
}

// How opaque a faded clock is, in percent of its own opacity.
constexpr qint32 kFadedPercent = 20;

// The clock window's opacity, 0.2 to 1: its own, and a fifth of it while the pointer is
// over a clock that fades under the pointer.
inline qreal clockOpacity(const ClockSettings &settings, bool pointerOver)
{
    const qreal own = opacityPercent(settings) / 100.0;
    return pointerOver && fadeUnderPointer(settings) ? own * kFadedPercent / 100.0 : own;
}

inline bool quietWhileFullScreen(const ClockSettings &settings)
{
    return switchedOn(settings.quietWhileFullScreen);
}

// The quiet hours as minutes of the day: from `from` up to, but not including, `to`; across
// midnight when `to` comes first, and the whole day when both are the same.
struct QuietSpan
{
    int from = 0;
    int to = 0;

    bool contains(int minuteOfDay) const
    {
        if (from == to)
            return true;
        if (from < to)
            return minuteOfDay >= from && minuteOfDay < to;
        return minuteOfDay >= from || minuteOfDay < to;
    }
    bool operator==(const QuietSpan &) const = default;
};

// The quiet hours when they are on; a stored hour or minute outside the day's is taken as
// the nearest one in it.
inline std::optional<QuietSpan> quietHours(const ClockSettings &settings)
{
    if (!switchedOn(settings.quietHours))
        return std::nullopt;
    const auto minuteOf = [](qint32 hour, qint32 minute) {
        return int(qBound(0, hour, 23) * 60 + qBound(0, minute, 59));
    };
    return QuietSpan{minuteOf(settings.quietFromHour, settings.quietFromMinute),
                     minuteOf(settings.quietToHour, settings.quietToMinute)};
}

// The number that stands for a choice, as the settings dialog stores it: a setting is set
// by what it means, `s.timePrecision = storedValue(TimePrecision::Milliseconds)`. Only a
// choice in the lists above has one: Unknown, Blank and the window's Still have none.
constexpr qint32 storedValue(FaceShows choice)
{
    return kFaceShows.numberOf(choice);
}
constexpr qint32 storedValue(HourForm choice)
{
    return kHourForms.numberOf(choice);
}
constexpr qint32 storedValue(TimePrecision choice)
{
    return kTimePrecisions.numberOf(choice);
}
constexpr qint32 storedValue(HorizontalMotion choice)
{
    return kHorizontalMotions.numberOf(choice);
}
constexpr qint32 storedValue(VerticalMotion choice)
{
    return kVerticalMotions.numberOf(choice);
}
constexpr qint32 storedValue(WindowMotion choice)
{
    return kWindowMotions.numberOf(choice);
}
constexpr qint32 storedValue(HourlyChime choice)
{
    return kHourlyChimes.numberOf(choice);
}
constexpr qint32 storedValue(ElapsedChime choice)
{
    return kElapsedChimes.numberOf(choice);
}
constexpr qint32 storedValue(SoundSource choice)
{
    return kSoundSources.numberOf(choice);
}
constexpr qint32 storedValue(HourlySound choice)
{
    return kHourlySounds.numberOf(choice);
}
constexpr qint32 storedValue(TaskbarEntry choice)
{
    return kTaskbarEntries.numberOf(choice);
}
constexpr qint32 storedValue(DateHintPlace choice)
{
    return kDateHintPlaces.numberOf(choice);
}

} // namespace ravix
