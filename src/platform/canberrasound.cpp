/*
 * Hands the clock's sounds to a sound thread, made at the first one, and replaces that thread when
 * it gets stuck. beep() and playWave() stamp a request with the time it was asked and pass it to
 * post(), which may also set a single-shot timer going. The timer's watch() then stops, looks
 * again later or moves the waiting sounds to a fresh thread.
 */
#include "canberrasound.h"

#include "canberraoutput.h"

#include <QFile>
#include <utility>

namespace ravix {

CanberraSound::CanberraSound(SoundThread::OutputMaker makeOutput) : m_makeOutput(std::move(makeOutput))
{
    m_watch.setSingleShot(true);
    QObject::connect(&m_watch, &QTimer::timeout, [this] { watch(); });
}

CanberraSound::~CanberraSound()
{
    if (m_thread)
        m_thread->finish(kExitWait);
    // The threads left behind are joined if they have ended, and else left as they are.
}

SoundThread::OutputMaker CanberraSound::defaultOutput()
{
    return makeCanberraOutput;
}

void CanberraSound::beep()
{
    post(
        {.kind = SoundKind::Beep, .overlap = Overlap::DropIfPlaying, .file = {}, .asked = SoundClock::now()});
}

void CanberraSound::playWave(const QString &path, Overlap overlap)
{
    post({.kind = SoundKind::Wave,
          .overlap = overlap,
          .file = QFile::encodeName(path).toStdString(),
          .asked = SoundClock::now()});
}

void CanberraSound::post(SoundThread::Request request)
{
    if (!m_thread)
        m_thread = std::make_unique<SoundThread>(m_makeOutput);
    // A timer already running is left alone: restarting it with each new sound would keep putting
    // the look off.
    if (m_thread->post(std::move(request)) && !m_watch.isActive())
        m_watch.start(kStuckAfter);
}

void CanberraSound::watch()
{
    // Ended threads go first, so that they no longer count against kMostLeftBehind below.
    std::erase_if(m_leftBehind, [](const std::unique_ptr<SoundThread> &thread) { return thread->ended(); });
    const SoundClock::time_point now = SoundClock::now();
    if (!m_thread->soundWaits(now))
        return;
    if (m_thread->inSoundFor(now) >= kStuckAfter && m_leftBehind.size() < kMostLeftBehind) {
        std::deque<SoundThread::Request> waiting = m_thread->leave();
        m_leftBehind.push_back(std::move(m_thread));
        m_thread = std::make_unique<SoundThread>(m_makeOutput, std::move(waiting));
        return;
    }
    m_watch.start(kStuckAfter / 4);
}

} // namespace ravix
