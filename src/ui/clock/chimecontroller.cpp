#include "chimecontroller.h"

#include "chime.h"
#include "countdown.h"

#include <QTimer>

namespace ravix {

ChimeController::ChimeController(SharedState &state, SoundPlayer &sound, QObject *parent)
    : QObject(parent), m_state(state), m_sound(sound), m_timer2(new QTimer(this))
{
    setObjectName(QStringLiteral("ChimeController"));
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(kChimeHoldOffMs);
    m_timer2->setSingleShot(true);
    // The tick runs once a second: a hold-off that ended late would let it pass over the
    // next second's trigger.
    m_timer2->setTimerType(Qt::PreciseTimer);
    connect(m_timer2, &QTimer::timeout, this, &ChimeController::Timer2Timer);
}

void ChimeController::step(const QDateTime &now, qint64 uptimeMs)
{
    const int runningBefore = m_state.runtime.CountdownRunning;
    const ChimeStepResult r = chimeStep(m_state.settings, m_state.runtime, now.time(), uptimeMs);
    if (r.sound)
        PlayChimeSound(r.sound->selector, r.sound->path);
    if (r.countdownEnded)
        tellCountdown(runningBefore);
    if (r.startHoldOff)
        m_timer2->start();
}

void ChimeController::stop()
{
    m_timer2->stop();
}

void ChimeController::STimerClick(qint64 uptimeMs)
{
    const int runningBefore = m_state.runtime.CountdownRunning;
    (void)countdownMenuCommand(m_state.settings, m_state.runtime, uptimeMs);
    tellCountdown(runningBefore);
}

void ChimeController::startCountdown(qint64 uptimeMs)
{
    const int runningBefore = m_state.runtime.CountdownRunning;
    const ClockSettings &s = m_state.settings;
    armCountdown(m_state.runtime, uptimeMs, s.Th, s.Tm, s.Ts);
    m_state.runtime.CountdownRunning = 1;
    tellCountdown(runningBefore);
}

void ChimeController::stopCountdown()
{
    const int runningBefore = m_state.runtime.CountdownRunning;
    m_state.runtime.CountdownRunning = 0;
    tellCountdown(runningBefore);
}

void ChimeController::tellCountdown(int runningBefore)
{
    Q_EMIT countdownCaptionChanged(countdownCaption(m_state.runtime));
    // A start while running re-arms it: the end moment has moved all the same.
    if (runningBefore != m_state.runtime.CountdownRunning || m_state.runtime.CountdownRunning == 1)
        Q_EMIT countdownRunningChanged(m_state.runtime.CountdownRunning == 1);
}

void ChimeController::PlayChimeSound(qint32 selector, const QString &path)
{
    if (selector == 0)
        m_sound.beep();
    else if (selector == 1)
        m_sound.playWave(path, SoundPlayer::Overlap::DropIfPlaying);
}

void ChimeController::TryChimeSound(qint32 selector, const QString &path)
{
    if (selector == 0)
        m_sound.beep();
    else
        m_sound.playWave(path, SoundPlayer::Overlap::Interrupt);
}

void ChimeController::Timer2Timer()
{
    endChimeHoldOff(m_state.runtime);
    m_timer2->stop();
    Q_EMIT holdOffEnded();
}

} // namespace ravix
