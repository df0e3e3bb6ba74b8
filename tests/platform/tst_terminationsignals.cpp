#include "terminationsignals.h"

#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ravix;
using namespace std::chrono_literals;

namespace {

// How the clock takes the close that a signal asks for.
enum class Close
{
    Hangs,       // its thread never gets to it (a display that does not answer)
    Saves,       // it saves, and the program does not end by itself
    FailsToSave, // its save fails, and the program does not end by itself
    SavesLate,   // its save has begun as the grace ends, and is over soon after
};

struct Ended
{
    int status = -1;  // the exit status, or -1
    int signal = 0;   // the signal that ended it, or 0
    QByteArray steps; // "a" asked to close, "w" saved without the window
};

// Runs a program of its own that catches the signals for a clock that closes as told,
// sends itself SIGTERM and then waits for ever; how it ended, and what it did.
Ended runChild(std::optional<Close> close, std::optional<int> withoutWindow)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int out = pipeFds[1];
        TerminationSignals signals;
        if (close) {
            auto calls = std::make_shared<int>(0);
            ClockEnd end;
            end.askToClose = [out] { [[maybe_unused]] const ssize_t n = ::write(out, "a", 1); };
            end.closeSaved = [close, calls](std::chrono::milliseconds patience) -> std::optional<bool> {
                const bool first = (*calls)++ == 0;
                switch (*close) {
                case Close::Hangs:
                    std::this_thread::sleep_for(patience);
                    return std::nullopt;
                case Close::Saves:
                    return true;
                case Close::FailsToSave:
                    return false;
                case Close::SavesLate:
                    if (first) {
                        std::this_thread::sleep_for(patience);
                        return std::nullopt;
                    }
                    return true;
                }
                return std::nullopt;
            };
            end.saveWithoutWindow = [out, withoutWindow] {
                [[maybe_unused]] const ssize_t n = ::write(out, "w", 1);
                return withoutWindow;
            };
            signals.setClockEnd(end);
        }
        ::kill(::getpid(), SIGTERM);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    Ended ended;
    int status = 0;
    // Whatever the thread does, it ends the program within a few graces.
    for (int waited = 0; waited < 200; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status))
                ended.status = WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                ended.signal = WTERMSIG(status);
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    if (ended.status < 0 && ended.signal == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    char buffer[16];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        ended.steps.append(buffer, n);
    ::close(pipeFds[0]);
    return ended;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<Close>)
Q_DECLARE_METATYPE(std::optional<int>)

// A termination signal asks the clock to close; a close that is not saved within the
// grace is saved without the window, and a program that does not end after its close
// is ended with the close's status.
class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void end_data()
    {
        QTest::addColumn<std::optional<Close>>("close");
        QTest::addColumn<std::optional<int>>("withoutWindow"); // its status; none: the window's save began
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("steps");
        const std::optional<int> none;
        QTest::newRow("window hangs: saved without it")
            << std::optional(Close::Hangs) << std::optional(0) << 0 << 0 << QByteArray("aw");
        QTest::newRow("window hangs: the save without it fails")
            << std::optional(Close::Hangs) << std::optional(1) << 1 << 0 << QByteArray("aw");
        QTest::newRow("closed and saved, but the program does not end")
            << std::optional(Close::Saves) << std::optional(0) << 0 << 0 << QByteArray("a");
        QTest::newRow("closed, the save failed, the program does not end")
            << std::optional(Close::FailsToSave) << std::optional(0) << 1 << 0 << QByteArray("a");
        QTest::newRow("the window's save had begun")
            << std::optional(Close::SavesLate) << none << 0 << 0 << QByteArray("aw");
        QTest::newRow("no clock yet: the signal's own end")
            << std::optional<Close>() << std::optional(0) << -1 << int(SIGTERM) << QByteArray();
    }
    void end()
    {
        QFETCH(std::optional<Close>, close);
        QFETCH(std::optional<int>, withoutWindow);
        QFETCH(int, status);
        QFETCH(int, signal);
        QFETCH(QByteArray, steps);
        const Ended ended = runChild(close, withoutWindow);
        QCOMPARE(ended.status, status);
        QCOMPARE(ended.signal, signal);
        QCOMPARE(ended.steps, steps);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
