// The requests to end the program that arrive as signals (SIGTERM, SIGINT, SIGHUP), taken
// on a thread of their own, so that they are heard whatever the user-interface thread is
// doing, waiting for a display that does not answer among it. The thread asks the clock to
// close as from its menu and gives the close a short grace. A close whose save is not over
// by then is not waited for: the thread stores what the close would have (the end's save,
// kept by the clock window) and ends the program at once. A close that has saved is given
// the same grace to end the program, which is then ended with the close's status. One
// instance per process.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ravix {

// What the signals' thread asks of the clock's end; each is called on that thread.
struct ClockEnd
{
    // Asks the clock to close: posts the close to the clock's thread, and returns.
    std::function<void()> askToClose;
    // Waits at most the time given for the close's save: whether it stored, or nothing
    // when it is not over by then.
    std::function<std::optional<bool>(std::chrono::milliseconds)> closeSaved;
    // Makes the close's save without the window and tells it: the exit status, or nothing
    // when the window's own save has begun.
    std::function<std::optional<int>()> saveWithoutWindow;
};

class TerminationSignals
{
public:
    static constexpr std::chrono::milliseconds kGrace{500};

    // Catches the signals from here on; without a pipe for them nothing is caught.
    TerminationSignals();
    // Stops catching them. After a signal, the thread lives on (it ends the program should
    // it not end within the grace) and this returns at once.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // The clock to end. Until it is given, a signal ends the program as it would uncaught;
    // it is taken back when this goes.
    void setClockEnd(ClockEnd end);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace ravix
