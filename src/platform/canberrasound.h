// The clock's sounds on a Linux desktop, played through the desktop's sound server: the
// warning beep is the sound theme's "bell" event, a WAVE file is played by name. Playback
// runs in the background; the clock only keeps track of whether a sound of its own is
// still playing, so that a chime never cuts into another one.
//
// Everything that talks to the sound server runs on a thread of its own: a server that
// takes a connection and never answers can hold that thread up, never the clock. Without
// a reachable server the clock stays silent and asks again a little later; a server that
// keeps the clock waiting before it fails is asked less and less often. The clock's end
// never waits for the sound server.
//
// Only regular files are handed to the sound library: reading a named pipe or a device
// can wait for ever. Should starting a sound still hang (a file on a network share that
// stopped answering), the sounds waiting behind it are not held up: the stuck thread is
// left to itself and a fresh one takes them over.
#pragma once

#include "sound.h"

#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

namespace ravix {

class CanberraSound final : public SoundPlayer
{
public:
    CanberraSound();
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    // Both hand the request to the sound thread and return at once.
    void beep() override;
    void playWave(const QString &path, Overlap overlap) override;

    // How long after a failed connection to the sound server the next sound tries again.
    static constexpr std::chrono::milliseconds kReconnectDelay{5000};
    // A connection attempt that took at least this long before it failed met a server
    // that does not answer: the delay before the next attempt doubles, up to the longest.
    static constexpr std::chrono::milliseconds kUnansweredAfter{1000};
    static constexpr std::chrono::milliseconds kLongestReconnectDelay{300000};
    // A sound that waited this long for the sound thread is too late to be heard.
    static constexpr std::chrono::milliseconds kTooLate{2000};
    // How long the clock's end lets the sound thread close its connection.
    static constexpr std::chrono::milliseconds kExitWait{200};
    // Starting a WAVE file that takes this long has hung; what waits behind it moves to a
    // fresh sound thread. Well below kTooLate, so that the sounds moved are still heard.
    static constexpr std::chrono::milliseconds kStuckAfter{1000};
    // Hung threads left behind at most at one time; beyond that, sounds wait as they must.
    static constexpr int kMostStuckThreads = 4;

private:
    struct Request;
    struct Worker;
    void push(Request request);
    // Called whenever a sound waits: replaces a sound thread that has hung, or looks
    // again a little later while the thread is busy.
    void supervise();

    std::shared_ptr<Worker> m_worker;
    std::thread m_thread;
    QTimer m_supervision;
};

} // namespace ravix
