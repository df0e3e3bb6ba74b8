// What the stored numbers that choose between several behaviours mean. Each such number
// is read here and only here, so that no two places (the clock window, the motion, the
// chimes, the tick schedule, the settings dialog) can read the same number two ways. A
// number outside the values the settings dialog writes gets its own name: the places
// that meet it keep doing what they always did with it, and the rules below say what
// that is.
#pragma once

#include "settings.h"

namespace ravix {

// What the face shows (the stored value TimeType1).
enum class FaceShows
{
    Time,   // the time of day
    Uptime, // the time since the system started
    Hidden, // nothing: the clock is hidden
    Blank,  // a number below Time: the window shows, with an empty face
    Unknown // a number above Hidden: counts as hidden, but the window is left as it is
};

inline FaceShows faceShows(const ClockSettings &settings)
{
    switch (settings.faceShows) {
    case 0:
        return FaceShows::Time;
    case 1:
        return FaceShows::Uptime;
    case 2:
        return FaceShows::Hidden;
    default:
        return settings.faceShows < 0 ? FaceShows::Blank : FaceShows::Unknown;
    }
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

inline HourForm hourForm(const ClockSettings &settings)
{
    switch (settings.hourForm) {
    case 0:
        return HourForm::TwelveHour;
    case 1:
        return HourForm::TwentyFourHour;
    default:
        return HourForm::Unknown;
    }
}

// How finely the face shows the time of day (the stored value TimeType3).
enum class TimePrecision
{
    Minutes,
    Seconds,
    Milliseconds,
    Unknown // any other number: no time of day on the face
};

inline TimePrecision timePrecision(const ClockSettings &settings)
{
    switch (settings.timePrecision) {
    case 0:
        return TimePrecision::Minutes;
    case 1:
        return TimePrecision::Seconds;
    case 2:
        return TimePrecision::Milliseconds;
    default:
        return TimePrecision::Unknown;
    }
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

inline HorizontalMotion horizontalMotion(qint32 stored)
{
    switch (stored) {
    case 1:
        return HorizontalMotion::Leftward;
    case 2:
        return HorizontalMotion::Rightward;
    case 3:
        return HorizontalMotion::BackAndForth;
    default:
        return HorizontalMotion::Still;
    }
}

inline VerticalMotion verticalMotion(qint32 stored)
{
    switch (stored) {
    case 1:
        return VerticalMotion::Downward;
    case 2:
        return VerticalMotion::Upward;
    case 3:
        return VerticalMotion::BackAndForth;
    default:
        return VerticalMotion::Still;
    }
}

// How the window moves (the stored value fixviewxy).
enum class WindowMotion
{
    Drift,  // by the horizontal and vertical motions
    Pinned, // to the corners that are on
    Still   // any other number: the window stays where it is
};

inline WindowMotion windowMotion(const ClockSettings &settings)
{
    switch (settings.pinnedToCorner) {
    case 0:
        return WindowMotion::Drift;
    case 1:
        return WindowMotion::Pinned;
    default:
        return WindowMotion::Still;
    }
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

inline HourlyChime hourlyChime(const ClockSettings &settings)
{
    switch (settings.hourlyChime) {
    case 0:
        return HourlyChime::Off;
    case 1:
        return HourlyChime::EveryHour;
    case 2:
        return HourlyChime::EveryThreeHours;
    case 3:
        return HourlyChime::EverySixHours;
    case 4:
        return HourlyChime::EveryTwelveHours;
    case 5:
        return HourlyChime::AtSetTime;
    default:
        return HourlyChime::Unknown;
    }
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

inline ElapsedChime elapsedChime(qint32 stored)
{
    switch (stored) {
    case 0:
        return ElapsedChime::Off;
    case 1:
        return ElapsedChime::Once;
    case 2:
        return ElapsedChime::Every;
    default:
        return ElapsedChime::Unknown;
    }
}

// Where a chime's sound comes from (the stored values UWav, UWav2, TWav and HourUse1 to
// HourUse25).
enum class SoundSource
{
    Beep,     // the desktop's warning beep
    WaveFile, // the WAVE file at the stored path
    Unknown   // any other number: the chime stays silent, the dialog's try button plays the file
};

inline SoundSource soundSource(qint32 stored)
{
    switch (stored) {
    case 0:
        return SoundSource::Beep;
    case 1:
        return SoundSource::WaveFile;
    default:
        return SoundSource::Unknown;
    }
}

// Which sound the hourly and set-time chimes take (the stored value HUW).
enum class HourlySound
{
    One,     // the one hourly sound
    PerSlot, // the sound of the hour's slot
    Unknown  // any other number: those chimes are silent
};

inline HourlySound hourlySound(const ClockSettings &settings)
{
    switch (settings.perSlotSounds) {
    case 0:
        return HourlySound::One;
    case 1:
        return HourlySound::PerSlot;
    default:
        return HourlySound::Unknown;
    }
}

// The clock's taskbar entry (the stored value Ibar).
enum class TaskbarEntry
{
    None,   // no entry; a hidden clock is withdrawn
    Face,   // an entry whose title follows the face; a hidden clock keeps it, iconified
    Unknown // any other number: the entry is left as it is; a hidden clock is withdrawn
};

inline TaskbarEntry taskbarEntry(const ClockSettings &settings)
{
    switch (settings.taskbarEntry) {
    case 0:
        return TaskbarEntry::None;
    case 1:
        return TaskbarEntry::Face;
    default:
        return TaskbarEntry::Unknown;
    }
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

inline DateHintPlace dateHintPlace(const ClockSettings &settings)
{
    switch (settings.dateHintPlace) {
    case 0:
        return DateHintPlace::None;
    case 1:
        return DateHintPlace::Clock;
    case 2:
        return DateHintPlace::Tray;
    case 3:
        return DateHintPlace::Both;
    default:
        return DateHintPlace::Unknown;
    }
}

inline bool hintOnClock(DateHintPlace place)
{
    return place == DateHintPlace::Clock || place == DateHintPlace::Both;
}

inline bool hintOnTray(DateHintPlace place)
{
    return place == DateHintPlace::Tray || place == DateHintPlace::Both;
}

} // namespace ravix
