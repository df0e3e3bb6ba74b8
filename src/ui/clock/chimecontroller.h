// The clock's chimes: on each of the clock window's ticks it asks the chime triggers
// whether a chime is due and starts its sound; its Timer2 then holds further chimes off
// for two seconds. It listens to the countdown, whose end second is a chime of its own,
// and tells the window whenever the next chime has moved.
#pragma once

#include "chime.h"
#include "sharedstate.h"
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

    // A chime's sound: the warning beep, or the WAVE file, which is dropped while a
    // sound of the clock is still playing; an unknown source sounds nothing.
    void playChime(qint32 selector, const QString &path);
    // The settings dialog's try buttons: the beep, or the file for any other source,
    // cutting off a sound that is still playing.
    void tryChime(qint32 selector, const QString &path);

Q_SIGNALS:
    // The next chime has moved: a hold-off has ended, so chimes are looked for again, or
    // the countdown has started or stopped. The tick should look at once, not at the
    // moment it expected.
    void nextChimeMoved();

private:
    // The end of the hold-off.
    void endHoldOff();

    SharedState &m_state;
    SoundPlayer &m_sound;
    ChimeTriggers m_triggers;
    QTimer *m_holdOffTimer;
    FullScreenTest m_fullScreen;
};

} // namespace ravix
