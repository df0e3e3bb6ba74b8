// What the clock stores as it ends, kept ready for an end that cannot wait for the clock
// window: a display that stops answering while a termination signal asks the clock to
// end, or a display that is gone. The window keeps it up to date with the live settings
// and its own record of where it stands, which need no display. However the clock ends, it
// stores once: the first to begin the save of the end makes it, the others wait for its
// outcome. Safe to use from any thread.
#pragma once

#include "settings.h"
#include "settingsstore.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace ravix {

class ClosingSave
{
public:
    // Saves through the clock's store, which merges with what it last read or wrote; the
    // store must outlive every save made here.
    explicit ClosingSave(SettingsStore &store);

    // The live settings and the window's place, as they change.
    void keepSettings(const ClockSettings &settings);
    void keepPlace(QPoint place);

    // Claims the save of the end; false when it has been claimed already. Whoever claims it
    // must finish it.
    [[nodiscard]] bool begin();
    // The claimed save of the end is over: stored, or not (`saved` false).
    void finish(bool saved);

    enum class Outcome
    {
        Saved,
        NothingToSave, // a hidden clock stores nothing
        Refused,       // the store was found at start to be no regular file (and told then)
        Failed,
    };
    struct Kept
    {
        Outcome outcome = Outcome::Saved;
        StoreResult result; // what a failed save tells
    };
    // Claims the save of the end and stores what is kept; nothing when another save was
    // claimed first (wait for it with finished()).
    std::optional<Kept> saveKept();

    // Waits at most `patience` for the save of the end to be over; whether it stored,
    // or nothing when it is not over by then.
    std::optional<bool> finished(std::chrono::milliseconds patience) const;

    // The line on standard error that tells how the end's save went without the window,
    // `why` being what kept the window from it; the store's path as it is.
    QByteArray line(const QString &why, const Kept &kept) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_over;
    SettingsStore &m_store;
    ClockSettings m_settings;
    QPoint m_place;
    bool m_begun = false;
    std::optional<bool> m_saved; // once over
};

} // namespace ravix
