#include "unwatchedend.h"

#include "clockwindow.h"
#include "closingsave.h"
#include "xdisplay.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace ravix {

namespace {

// How long an end waits for a save of the end that another thread has begun.
constexpr std::chrono::seconds kOtherSavePatience{30};

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

std::mutex g_atExitMutex;
std::shared_ptr<ClosingSave> g_atExit;
bool g_atExitRegistered = false;

void saveAtExit()
{
    std::shared_ptr<ClosingSave> closing;
    {
        const std::lock_guard lock(g_atExitMutex);
        closing = std::exchange(g_atExit, nullptr);
    }
    if (!closing)
        return;
    const int error = displayConnectionError();
    const QString why = error != 0
                            ? QStringLiteral("the connection to the display broke (xcb error %1)").arg(error)
                            : QStringLiteral("the program is ending before its window closed");
    if (const std::optional<ClosingSave::Kept> kept = closing->saveKept())
        say(closing->line(why, *kept));
    else
        (void)closing->finished(kOtherSavePatience);
}

} // namespace

ClockEnd clockEndOf(ClockWindow &window)
{
    const std::shared_ptr<ClosingSave> closing = window.closingSave();
    ClockEnd end;
    end.askToClose = [&window] {
        // Nobody may be at the screen to answer a box: a failed save is told on standard
        // error, and the program ends at once, leaving any box or dialog that is open
        // (ending the application's event loop ends theirs too).
        QMetaObject::invokeMethod(
            &window,
            [&window] {
                window.closeUnwatched();
                QCoreApplication::exit(window.exitStatus());
            },
            Qt::QueuedConnection);
    };
    end.closeSaved = [closing](std::chrono::milliseconds patience) { return closing->finished(patience); };
    end.saveWithoutWindow = [closing]() -> std::optional<int> {
        const std::optional<ClosingSave::Kept> kept = closing->saveKept();
        if (!kept)
            return std::nullopt;
        say(closing->line(
            QStringLiteral("the clock window did not close within %1 ms of the termination signal "
                           "(its display does not answer)")
                .arg(TerminationSignals::kGrace.count()),
            *kept));
        return kept->outcome == ClosingSave::Outcome::Failed ? 1 : 0;
    };
    return end;
}

SaveAtExit::SaveAtExit(std::shared_ptr<ClosingSave> closing)
{
    const std::lock_guard lock(g_atExitMutex);
    g_atExit = std::move(closing);
    if (!std::exchange(g_atExitRegistered, true))
        std::atexit(saveAtExit);
}

SaveAtExit::~SaveAtExit()
{
    const std::lock_guard lock(g_atExitMutex);
    g_atExit.reset();
}

} // namespace ravix
