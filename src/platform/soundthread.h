// The one thread that talks to the sound library. The clock hands it its sounds and never
// waits for it; it takes them in turn, asks the sound rules (soundrules.h) what becomes of
// each, and carries that out on its own connection to the sound server, which nothing
// else touches.
//
// A thread that hangs in the library is left to itself (leave(), or a finish() that runs
// out of patience): it ends on its own should the library ever return, closing its
// connection, and what it shares with the clock lives as long as it does. When to do so
// is its owner's choice (canberrasound.h); inSoundFor() tells how long the thread has
// been inside one sound.
#pragma once

#include "soundoutput.h"
#include "soundrules.h"

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace ravix {

class SoundThread
{
public:
    struct Request
    {
        SoundKind kind = SoundKind::Beep;
        SoundPlayer::Overlap overlap = SoundPlayer::Overlap::DropIfPlaying;
        std::string file; // the WAVE's path as the file system spells it
        SoundClock::time_point asked;
    };

    // Makes the thread's output, on the thread, with the handler of its reports.
    using OutputMaker = std::function<std::unique_ptr<SoundOutput>(SoundOutput::FileFailed)>;

    // The thread starts at once, with the sounds that wait, if any.
    explicit SoundThread(const OutputMaker &makeOutput, std::deque<Request> waiting = {});
    ~SoundThread(); // finish() without patience
    SoundThread(const SoundThread &) = delete;
    SoundThread &operator=(const SoundThread &) = delete;

    // Queues the sound; true when it waits behind another one, or behind the sound in hand.
    [[nodiscard]] bool post(Request request);
    // Whether a sound that is still wanted waits for the thread.
    bool soundWaits(SoundClock::time_point now) const;
    // How long the thread has been inside the sound in hand; zero while it waits for one
    // and while it connects (a server that keeps a connection waiting is the sound
    // rules' to deal with).
    SoundClock::duration inSoundFor(SoundClock::time_point now) const;

    // Gives up on the thread: it takes nothing more and ends once the library returns.
    // Returns the sounds that still wait.
    std::deque<Request> leave();
    bool ended() const;
    // Asks the thread to end after the sound in hand and waits for that at most
    // `patience`; a thread still inside the library then is left to itself.
    void finish(std::chrono::milliseconds patience);

private:
    struct Shared;
    class Work;

    std::shared_ptr<Shared> m_shared;
    std::future<void> m_ended;
    std::thread m_thread;
};

} // namespace ravix
