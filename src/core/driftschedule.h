// The drift's timing: how often its timer runs and how many steps each run makes. A
// period shorter than a display frame is batched: the timer runs once a frame and makes
// every step due by then, counted from the drift's start, so that the window moves at
// most once a frame and stands where the single steps would have put it. The clock's
// drift and the settings dialog's preview both keep time by it.
#pragma once

#include "settings.h"
#include "tickschedule.h"

#include <QtGlobal>

namespace ravix {

// Periods below a frame are batched. A batched timer runs every kDriftFrameMs, a frame
// rounded up to whole milliseconds: 16 ms would make 62.5 moves a second.
constexpr int kDriftBatchBelowMs = 1000 / kFramesPerSecond;
constexpr int kDriftFrameMs = (1000 + kFramesPerSecond - 1) / kFramesPerSecond;
// A batched run much later than a frame (a busy or sleeping machine) makes up this much
// of the drift at most; the rest is let go, as a late timer lets its missed runs go.
constexpr qint64 kDriftCatchUpMs = 250;

class DriftSchedule
{
public:
    // A drift of one step every `periodMs` (at least 1), its steps counted from `uptimeMs`.
    void start(int periodMs, qint64 uptimeMs);
    void stop() { m_running = false; }
    bool running() const { return m_running; }
    int periodMs() const { return m_periodMs; }
    bool batched() const { return m_periodMs < kDriftBatchBelowMs; }
    // How often the timer runs: every period, or once a frame when batched; stopped, the
    // period.
    int timerIntervalMs() const { return m_running && batched() ? kDriftFrameMs : m_periodMs; }

    // At a run of the timer: the steps to make now. One a run unbatched; batched, every
    // step due by `uptimeMs` not made yet (none when the run came early).
    qint64 stepsDue(qint64 uptimeMs);

    // The clock's drift as its settings and its drag want it, at `uptimeMs`. It runs while
    // a step can move the shown clock (motionMayMove), with no drag on, and with a period
    // above 0 (0 or less would spin rather than drift); stopped, it keeps the stored
    // period, at least 1 ms. True when the timer is to be started now: the drift was not
    // running, its period changed, or `anew` asks for a fresh start.
    bool follow(const ClockSettings &settings, bool dragging, qint64 uptimeMs, bool anew);

private:
    int m_periodMs = 1;
    bool m_running = false;
    qint64 m_startMs = 0;
    qint64 m_stepsMade = 0;
};

} // namespace ravix
