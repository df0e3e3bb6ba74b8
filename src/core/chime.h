// The clock's chimes: which chime is due in a tick of the clock window and what it
// sounds. Hourly and set-time chimes follow the time of day; elapsed-time chimes and the
// end of the countdown follow the uptime. A chime matches one exact second and the tick
// runs many times within it, so a chime that has sounded holds every further chime off
// for two seconds. A chime whose second goes by unseen (the machine asleep, the tick
// stopped or held off) is not sounded late. In the quiet hours, and while a full-screen
// window is active where the user asked for that, the hourly, set-time and elapsed-time
// chimes keep silent; the countdown's end always sounds.
#pragma once

#include "countdown.h"
#include "facetext.h"
#include "settingmeanings.h"
#include "settings.h"

#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace ravix {

// Where the chimes stand within a tick and between ticks.
enum class ChimeState
{
    Idle,          // the tick looks for a due chime
    HourOrSetTime, // an hourly or set-time chime is due
    Elapsed,       // an elapsed-time chime is due
    CountdownEnd,  // the countdown has reached its end second
    HoldOff,       // a chime has sounded; nothing is looked for until the hold-off ends
};

constexpr int kChimeHoldOffMs = 2000;

// A sound choice: the stored selector (read by soundSource()) and the WAVE file's path.
struct ChimeSound
{
    qint32 selector = 0;
    QString path;
    bool operator==(const ChimeSound &) const = default;
};

// What one tick's chime step asks of the window.
struct ChimeStepResult
{
    ChimeState due = ChimeState::Idle; // the chime that was due; Idle for none
    std::optional<ChimeSound> sound;   // empty when nothing is due or the sound source is unknown
    bool startHoldOff = false;         // start the two-second hold-off timer
    bool keptQuiet = false;            // the due chime keeps silent (quiet hours, full screen)
    bool operator==(const ChimeStepResult &) const = default;
};

// The time of day as the set time is written: the hour in 24-hour form without a
// leading zero, then ":mm:ss" (9:05:00, 23:59:59). The same in every locale.
QString longTimeText(const QTime &time);

// Whether the hourly chime sounds at the whole hour `hour` (0..23).
bool hourlyChimeAt(HourlyChime chime, int hour);

// Whether the elapsed-time chimes are on at all. Their four stored numbers are summed:
// stored values are not limited, and a negative one switches them off as a whole.
bool elapsedChimesOn(const ClockSettings &settings);

// Whether one of the elapsed-time chimes is due at this uptime.
bool elapsedChimeAt(const ClockSettings &settings, const TimeSplit &uptime);

// The per-hour sound slot of an hourly or set-time chime: 25 for the set time, else the
// hour with midnight as 24.
int hourlySlotFor(bool setTimeMatched, int hour);

// Asks the window system whether the active window is full screen.
using FullScreenTest = std::function<bool()>;

// Whether a due hourly, set-time or elapsed-time chime keeps silent at `timeOfDay`: in the
// quiet hours, or while the active window is full screen where the user asked for that.
// The window system is asked only when the quiet hours leave it open.
bool chimeKeptQuiet(const ClockSettings &settings, const QTime &timeOfDay,
                    const FullScreenTest &activeWindowIsFullScreen);

// The chime triggers of the clock's tick, and the chime state that they alone keep from one
// tick to the next: which chime is due, or the hold-off after one has sounded.
class ChimeTriggers
{
public:
    ChimeState state() const { return m_state; }

    // One tick's chime step: looks for a due chime while none is held off (a later rule
    // overriding an earlier one, so the countdown beats the elapsed-time chimes, which beat
    // the hourly and set-time chimes), then says what to sound. A stored selector other
    // than 0 or 1 sounds nothing but still goes through the hold-off, so that later chimes
    // sound. The countdown is finished at its end second, and without a sound once that
    // second has gone by unseen. A chime kept quiet (chimeKeptQuiet) sounds nothing and
    // still goes through the hold-off, as if it had sounded; the countdown's end always
    // sounds. `activeWindowIsFullScreen` is asked only when such a chime is due.
    [[nodiscard]] ChimeStepResult step(const ClockSettings &settings, Countdown &countdown,
                                       const QTime &timeOfDay, qint64 uptimeMs,
                                       const FullScreenTest &activeWindowIsFullScreen = {});

    // The end of the hold-off: chimes are looked for again.
    void endHoldOff() { m_state = ChimeState::Idle; }

private:
    ChimeState m_state = ChimeState::Idle;
};

} // namespace ravix
