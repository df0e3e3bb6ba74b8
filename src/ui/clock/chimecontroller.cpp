#include "chimecontroller.h"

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
    // The countdown's end second is a chime the tick wakes for: a start or a stop moves it.
    connect(&m_state.countdown, &Countdown::started, this, &ChimeController::nextChimeMoved);
    connect(&m_state.countdown, &Countdown::stopped, this, &ChimeController::nextChimeMoved);
}

void ChimeController::step(const QDateTime &now, qint64 uptimeMs)
{
    const ChimeStepResult r =
        m_triggers.step(m_state.settings, m_state.countdown, now.time(), uptimeMs, m_fullScreen);
    if (r.sound)
        playChime(r.sound->selector, r.sound->path);
    if (r.startHoldOff)
        m_holdOffTimer->start();
}

void ChimeController::stop()
{
    m_holdOffTimer->stop();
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
    m_triggers.endHoldOff();
    m_holdOffTimer->stop();
    Q_EMIT nextChimeMoved();
}

} // namespace ravix
