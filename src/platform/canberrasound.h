// The clock's sounds on a Linux desktop, played through the desktop's sound server with
// libcanberra. Three parts, each in its own place:
// - the rules (soundrules.h): what is played, what a chime gives way to, what the try
//   buttons stop, what is dropped, and when the sound server is asked for a connection;
// - the sound thread (soundthread.h), the one thread that talks to the sound library; the
//   clock only hands it sounds and never waits for it;
// - the way out when the library hangs, here: the sound thread is left to itself.
//
// The way out. Starting a sound can hang: a file on a network share that stopped
// answering, a sound server that stopped after it took the connection. While a sound
// waits, the player looks at the sound thread; once it has been inside one sound for
// kStuckAfter, it is left to itself and a fresh sound thread, with a connection of its
// own, takes the sounds that wait. At most kMostLeftBehind threads are left at once;
// beyond that, sounds wait for the hung one and are dropped as too late. A thread that is
// still connecting is not left: a server that keeps connections waiting would hold up a
// fresh thread just the same, and the rules ask it less and less often. The clock's end
// waits kExitWait for the sound thread, then leaves it too. A thread left to itself ends
// on its own should the library ever return.
#pragma once

#include "sound.h"
#include "soundthread.h"

#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

namespace ravix {

class CanberraSound final : public SoundPlayer
{
public:
    // Through libcanberra; the tests give the sound thread a library of their own.
    explicit CanberraSound(SoundThread::OutputMaker makeOutput = defaultOutput());
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    // Both hand the sound to the sound thread and return at once.
    void beep() override;
    void playWave(const QString &path, Overlap overlap) override;

    // Well below the rules' kSoundTooLate, so that the sounds handed on are still heard.
    static constexpr std::chrono::milliseconds kStuckAfter{1000};
    static constexpr std::size_t kMostLeftBehind = 4;
    static constexpr std::chrono::milliseconds kExitWait{200};

private:
    static SoundThread::OutputMaker defaultOutput();
    void post(SoundThread::Request request);
    // While a sound waits: the way out, or a look again a little later.
    void watch();

    SoundThread::OutputMaker m_makeOutput;
    std::unique_ptr<SoundThread> m_thread; // from the first sound on
    std::vector<std::unique_ptr<SoundThread>> m_leftBehind;
    QTimer m_watch;
};

} // namespace ravix
