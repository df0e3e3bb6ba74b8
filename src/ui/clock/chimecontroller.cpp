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
    const ChimeStepResult r = chimeStep(m_state.settings, m_state.runtime, now.time(), uptimeMs);
    if (r.sound)
        PlayChimeSound(r.sound->selector, r.sound->path);
    if (r.countdownEnded)
        Q_EMIT countdownCaptionChanged(kTimerStartCaption);
    if (r.startHoldOff)
        m_timer2->start();
}

void ChimeController::stop()
{
    m_timer2->stop();
}

void ChimeController::STimerClick(qint64 uptimeMs)
{
    Q_EMIT countdownCaptionChanged(countdownMenuCommand(m_state.settings, m_state.runtime, uptimeMs));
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
