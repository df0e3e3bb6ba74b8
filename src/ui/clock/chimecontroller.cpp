#include "chimecontroller.h"

#include "chime.h"
#include "countdown.h"
#include "settingmeanings.h"

#include <QTimer>

namespace ravix {

ChimeController::ChimeController(SharedState &state, SoundPlayer &sound, QObject *parent)
    : QObject(parent), m_state(state), m_sound(sound), m_holdOffTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ChimeController"));
    m_holdOffTimer->setObjectName(QStringLiteral("Timer2"));
    m_holdOffTimer->setInterval(kChimeHoldOffMs);
    m_holdOffTimer->setSingleShot(true);
    // The tick runs once a second: a hold-off that ended late would let it pass over the
    // next second's trigger.
    m_holdOffTimer->setTimerType(Qt::PreciseTimer);
    connect(m_holdOffTimer, &QTimer::timeout, this, &ChimeController::endHoldOff);
}

void ChimeController::step(const QDateTime &now, qint64 uptimeMs)
{
    const int runningBefore = m_state.runtime.countdownRunning;
    const ChimeStepResult r =
        chimeStep(m_state.settings, m_state.runtime, now.time(), uptimeMs, m_fullScreen);
    if (r.sound)
        playChime(r.sound->selector, r.sound->path);
    if (r.countdownEnded)
        tellCountdown(runningBefore);
    if (r.startHoldOff)
        m_holdOffTimer->start();
}

void ChimeController::stop()
{
    m_holdOffTimer->stop();
}

void ChimeController::toggleCountdown(qint64 uptimeMs)
{
    const int runningBefore = m_state.runtime.countdownRunning;
    (void)countdownMenuCommand(m_state.settings, m_state.runtime, uptimeMs);
    tellCountdown(runningBefore);
}

void ChimeController::startCountdown(qint64 uptimeMs)
{
    const int runningBefore = m_state.runtime.countdownRunning;
    const ClockSettings &s = m_state.settings;
    armCountdown(m_state.runtime, uptimeMs, s.countdownHours, s.countdownMinutes, s.countdownSeconds);
    m_state.runtime.countdownRunning = 1;
    tellCountdown(runningBefore);
}

void ChimeController::stopCountdown()
{
    const int runningBefore = m_state.runtime.countdownRunning;
    m_state.runtime.countdownRunning = 0;
    tellCountdown(runningBefore);
}

void ChimeController::tellCountdown(int runningBefore)
{
    Q_EMIT countdownCaptionChanged(countdownCaption(m_state.runtime));
    // A start while running re-arms it: the end moment has moved all the same.
    if (runningBefore != m_state.runtime.countdownRunning || m_state.runtime.countdownRunning == 1)
        Q_EMIT countdownRunningChanged(m_state.runtime.countdownRunning == 1);
}

void ChimeController::playChime(qint32 selector, const QString &path)
{
    switch (soundSource(selector)) {
    case SoundSource::Beep:
        m_sound.beep();
        break;
    case SoundSource::WaveFile:
        m_sound.playWave(path, SoundPlayer::Overlap::DropIfPlaying);
        break;
    case SoundSource::Unknown:
        break;
    }
}

void ChimeController::tryChime(qint32 selector, const QString &path)
{
    if (soundSource(selector) == SoundSource::Beep)
        m_sound.beep();
    else
        m_sound.playWave(path, SoundPlayer::Overlap::Interrupt);
}

void ChimeController::endHoldOff()
{
    endChimeHoldOff(m_state.runtime);
    m_holdOffTimer->stop();
    Q_EMIT holdOffEnded();
}

} // namespace ravix
