#include "terminationsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace ravix {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What the pipe carries besides signal numbers: the end of the watch.
constexpr char kStop = 0;
// How long the window's own save of the end, once begun, may take before the program ends
// without it (the store waits for a busy store's lock that long and more).
constexpr std::chrono::seconds kWindowSavePatience{30};

int g_writeFd = -1;

// Only the write end of the pipe is touched in the handler, on whatever thread the signal
// comes to; the signals' thread reads it.
void onTerminationSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_writeFd, &byte, 1);
    errno = saved;
}

} // namespace

struct TerminationSignals::Shared
{
    int readFd = -1;
    int writeFd = -1;
    std::mutex mutex;
    std::optional<ClockEnd> clockEnd;
    std::atomic<bool> signalled{false};
    std::thread thread;

    // The next byte of the pipe; waits at most `patience` (forever when negative).
    std::optional<char> next(int patienceMs) const
    {
        for (;;) {
            pollfd wait{readFd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, patienceMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return std::nullopt;
            char byte = 0;
            const ssize_t n = ::read(readFd, &byte, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return n == 1 ? std::optional<char>(byte) : std::optional<char>(kStop);
        }
    }

    void run()
    {
        for (;;) {
            const std::optional<char> byte = next(-1);
            if (!byte || *byte == kStop)
                return;
            if (!signalled.exchange(true))
                end(*byte);
        }
    }

    void end(int signal)
    {
        std::optional<ClockEnd> clock;
        {
            // Asked while it is held: the clock is not taken back meanwhile.
            const std::lock_guard lock(mutex);
            clock = clockEnd;
            if (clock)
                clock->askToClose();
        }
        if (!clock) {
            // No clock to close yet, or none any more: the signal's own end.
            ::signal(signal, SIG_DFL);
            ::raise(signal);
            return;
        }
        std::optional<bool> saved = clock->closeSaved(kGrace);
        if (!saved) {
            if (const std::optional<int> status = clock->saveWithoutWindow()) {
                std::fflush(nullptr);
                ::_exit(*status);
            }
            // The window's own save had begun: it is over soon.
            saved = clock->closeSaved(kWindowSavePatience);
        }
        // The close has saved; the program ends by itself, or here once the grace is over
        // (whatever more signals come meanwhile).
        const auto deadline = std::chrono::steady_clock::now() + kGrace;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const std::optional<char> byte = left.count() > 0 ? next(int(left.count())) : std::nullopt;
            if (!byte)
                break;
            if (*byte == kStop)
                return;
        }
        std::fflush(nullptr);
        ::_exit(saved.value_or(false) ? 0 : 1);
    }
};

TerminationSignals::TerminationSignals() : m_shared(std::make_shared<Shared>())
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_shared->readFd = fds[0];
    m_shared->writeFd = fds[1];
    // A handler never waits: a full pipe has a signal to read already.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    g_writeFd = fds[1];
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    m_shared->thread = std::thread([shared = m_shared] { shared->run(); });
}

TerminationSignals::~TerminationSignals()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->clockEnd.reset();
    }
    if (!m_shared->thread.joinable())
        return;
    if (m_shared->signalled) {
        // It keeps what it needs, the pipe among it, and ends the program in time.
        m_shared->thread.detach();
        return;
    }
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    const char stop = kStop;
    [[maybe_unused]] const ssize_t n = ::write(m_shared->writeFd, &stop, 1);
    m_shared->thread.join();
    g_writeFd = -1;
    ::close(m_shared->writeFd);
    ::close(m_shared->readFd);
}

void TerminationSignals::setClockEnd(ClockEnd end)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->clockEnd = std::move(end);
}

} // namespace ravix
