// The clock's chimes: on each of the clock window's ticks it asks the chime rules
// whether a chime is due and starts its sound; its Timer2 then holds further chimes off
// for two seconds. It also runs the pop-up menu's countdown command and tells the
// caption that the menu item shows.
#pragma once

#include "chime.h"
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
    // The clock window is the parent, so that its Timer2 is found among the window's.
    ChimeController(SharedState &state, SoundPlayer &sound, QObject *parent = nullptr);

    // The chime part of the clock window's tick, with the tick's readings.
    void step(const QDateTime &now, qint64 uptimeMs);
    // The clock is closing: no hold-off ends any more.
    void stop();
    // How a due chime learns whether the active window is full screen (for the chimes kept
    // silent then); without one, it never is.
    void setFullScreenTest(FullScreenTest test) { m_fullScreen = std::move(test); }

    // The menu item STimer: starts the countdown with the stored length, or stops it.
    void toggleCountdown(qint64 uptimeMs);
    // The settings dialog's Start and Stop: the countdown with the length in the live
    // settings (which must not be all zero), and its stop.
    void startCountdown(qint64 uptimeMs);
    void stopCountdown();

    // A chime's sound: the warning beep, or the WAVE file, which is dropped while a
    // sound of the clock is still playing; an unknown source sounds nothing.
    void playChime(qint32 selector, const QString &path);
    // The settings dialog's try buttons: the beep, or the file for any other source,
    // cutting off a sound that is still playing.
    void tryChime(qint32 selector, const QString &path);

Q_SIGNALS:
    // The caption that the menu item STimer shows now.
    void countdownCaptionChanged(const QString &caption);
    // The countdown has started or stopped, whoever started or stopped it (the menu, the
    // settings dialog, its end).
    void countdownRunningChanged(bool running);
    // Chimes are looked for again: the tick should look at once, not at its next second.
    void holdOffEnded();

private:
    void tellCountdown(int runningBefore);
    // The end of the hold-off.
    void endHoldOff();

    SharedState &m_state;
    SoundPlayer &m_sound;
    QTimer *m_holdOffTimer;
    FullScreenTest m_fullScreen;
};

} // namespace ravix
