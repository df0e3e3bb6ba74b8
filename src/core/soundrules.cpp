/*
 * Turns plain facts and time points passed in by the caller into decisions about one sound and
 * about the next connection attempt; no function here reads a clock itself.
 */
#include "soundrules.h"

#include <algorithm>

namespace ravix {

SoundPlan planSound(const SoundAsked &asked)
{
    using Sound = SoundPlan::Sound;
    if (asked.kind == SoundKind::Beep)
        return {false, Sound::Beep};
    const Sound wave = asked.fileIsRegular ? Sound::File : Sound::Beep;
    if (!asked.ownFilePlays)
        return {false, wave};
    if (asked.overlap == SoundPlayer::Overlap::DropIfPlaying)
        return {false, Sound::None};
    return {true, wave};
}

bool soundStillWanted(SoundClock::time_point asked, SoundClock::time_point now)
{
    return now - asked <= kSoundTooLate;
}

void ServerRetry::failed(SoundClock::time_point began, SoundClock::time_point ended)
{
    if (ended - began < kUnansweredAfter) {
        m_pause = {};
        m_askAgainAt = {};
        return;
    }
    // The pause doubles up to the cap, 10, 20, 40, 80, 160 and then 300 seconds rather than 320,
    // and counts from the end of the attempt.
    m_pause = std::min<SoundClock::duration>(m_pause == SoundClock::duration{} ? kFirstPause : m_pause * 2,
                                             kLongestPause);
    m_askAgainAt = ended + m_pause;
}

void ServerRetry::connected()
{
    m_pause = {};
    m_askAgainAt = {};
}

} // namespace ravix
