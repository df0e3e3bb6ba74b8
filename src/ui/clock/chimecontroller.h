// The clock window's chimes: each tick asks the chime rules whether a chime is due and
// starts its sound; Timer2 then holds further chimes off for two seconds. It also runs
// the pop-up menu's countdown command and keeps the menu item's caption in step with the
// countdown.
#pragma once

#include "settings.h"
#include "sound.h"

#include <QDateTime>
#include <QObject>

class QTimer;

namespace ravix {

class ChimeController : public QObject
{
    Q_OBJECT

public:
    // Runs the hold-off on the clock window's Timer2 when it is given, else on a Timer2
    // of its own.
    ChimeController(SharedState &state, SoundPlayer &sound, QTimer *timer2 = nullptr,
                    QObject *parent = nullptr);

    // The chime part of the clock window's tick.
    void step(const QDateTime &now, qint64 uptimeMs);

    // The menu item STimer: starts the countdown with the stored length, or stops it.
    void STimerClick(qint64 uptimeMs);

    // A chime's sound: 0 the warning beep, 1 the WAVE file, which is dropped while a
    // sound of the clock is still playing; other selectors sound nothing.
    void PlayChimeSound(qint32 selector, const QString &path);
    // The settings dialog's try buttons: 0 the beep, anything else the file, cutting
    // off a sound that is still playing.
    void TryChimeSound(qint32 selector, const QString &path);

    QTimer *Timer2() const { return m_timer2; }

public Q_SLOTS:
    // The end of the hold-off.
    void Timer2Timer();

Q_SIGNALS:
    // The caption that the menu item STimer shows now.
    void countdownCaptionChanged(const QString &caption);
    // Chimes are looked for again: the tick should look at once, not at its next second.
    void holdOffEnded();

private:
    SharedState &m_state;
    SoundPlayer &m_sound;
    QTimer *m_timer2;
};

} // namespace ravix
