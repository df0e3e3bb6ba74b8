// The rules of the clock's sounds, in one place: what becomes of a sound the clock asks
// for (played, played after stopping another, turned into the beep, or dropped), and when
// the sound server is asked for a connection. The sound thread follows them; they know
// nothing of threads or of the sound library.
//
// - A chime never cuts into a WAVE file of the clock's own that still plays: it is
//   dropped, whatever its file. The dialog's try buttons stop such a file first,
//   whatever theirs.
// - The beep never waits for anything and never stops anything.
// - A WAVE whose path does not name a regular file (a missing file, a folder, a named
//   pipe or a device, which could block the reading for ever) gives the beep, as does a
//   file that the sound library cannot start or that ends with an error.
// - A sound is heard at its moment or not at all: one that waited too long for the sound
//   thread is dropped.
#pragma once

#include "sound.h"

#include <chrono>

namespace ravix {

using SoundClock = std::chrono::steady_clock;

enum class SoundKind
{
    Beep,
    Wave
};

// What the sound thread knows when it takes a sound.
struct SoundAsked
{
    SoundKind kind = SoundKind::Beep;
    SoundPlayer::Overlap overlap = SoundPlayer::Overlap::DropIfPlaying;
    bool fileIsRegular = false; // the WAVE's path names a regular file, through links
    bool ownFilePlays = false;  // a WAVE file of the clock's own still plays
};

// What the sound thread does with it, in this order.
struct SoundPlan
{
    enum class Sound
    {
        None,
        Beep,
        File // or the beep, should the library not start it or the file end with an error
    };
    bool stopOwnFile = false;
    Sound sound = Sound::None;
    bool operator==(const SoundPlan &) const = default;
};

SoundPlan planSound(const SoundAsked &asked);

// A sound that waited longer than this for the sound thread is too late to be heard.
inline constexpr std::chrono::milliseconds kSoundTooLate{2000};
bool soundStillWanted(SoundClock::time_point asked, SoundClock::time_point now);

// When the sound thread, without a connection, asks the sound server for one. A chime is
// rare, so every sound asks: a server that is not there says so at once, and one that
// has come up since the last sound is found by the next one. A server that takes the
// connection and keeps it waiting before it fails is left alone a while, longer after
// each such wait, so that it cannot hold up every sound (nor cost a sound thread: see
// canberrasound.h).
class ServerRetry
{
public:
    // An attempt that took this long before it failed met a server that does not answer.
    static constexpr std::chrono::milliseconds kUnansweredAfter{1000};
    static constexpr std::chrono::milliseconds kFirstPause{10000};
    static constexpr std::chrono::milliseconds kLongestPause{300000};

    bool mayAsk(SoundClock::time_point now) const { return now >= m_askAgainAt; }
    void failed(SoundClock::time_point began, SoundClock::time_point ended);
    void connected();

private:
    SoundClock::duration m_pause{};
    SoundClock::time_point m_askAgainAt{};
};

} // namespace ravix
