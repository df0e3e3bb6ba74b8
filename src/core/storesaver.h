// Saves the live settings and the program list on a thread of its own, so that reading
// and rewriting a store of any size never holds up the face, and hands each outcome back
// to the thread that owns the live records, one save at a time and in order.
//
// A save merges with the file (SettingsStore), so what it stored may hold values that
// another program wrote. When the outcome comes back, the live record takes those values,
// except where the clock changed the same value again since the save was asked for; so
// the clock shows what it stored, and no later save writes an older value back.
#pragma once

#include "settingsstore.h"
#include "sharedstate.h"

#include <QObject>
#include <QPoint>
#include <future>
#include <optional>

namespace ravix {

class StoreSaver : public QObject
{
    Q_OBJECT
public:
    // The store and the state must outlive the saver. A save under way when the saver goes
    // is waited for.
    StoreSaver(SettingsStore &store, SharedState &state, QObject *parent = nullptr);
    ~StoreSaver() override;

    SettingsStore &store() const { return m_store; }

    // Stores the live settings with `place` as the window's position. Asked while a save
    // is under way, it comes after that one and takes the live settings as they are then
    // (several such asks make one save, with the last place).
    void saveSettings(QPoint place);
    // Stores the live program list, the same way.
    void saveAppList();

    // Stores the live settings on the calling thread at once, after every save under way
    // has ended; its outcome is handed over before it returns.
    StoreResult saveSettingsNow(QPoint place);

    // Waits until every save asked for has ended and its outcome has been handed over.
    void finish();
    bool busy() const { return m_running.has_value(); }

    // Whether a failed save is to be told to the user: every one, except that a store
    // that was refused at start (the user was told then) is told in one box only.
    bool shouldTell(const StoreResult &result);

Q_SIGNALS:
    // A save of the live settings has ended. `liveChanged`: the live settings took values
    // that another program had stored.
    void settingsStored(const ravix::StoreResult &result, bool liveChanged);
    // A save of the program list has ended, the same way.
    void appListStored(const ravix::StoreResult &result, bool liveChanged);

private:
    struct Job
    {
        bool appList = false;
        ClockSettings settings; // as they were when the save began
        QPoint place;
        AppList apps;
    };
    struct Done
    {
        Job job;
        StoreResult result;
        ClockSettings storedSettings;
        AppList storedApps;
    };

    static Done run(SettingsStore &store, Job job);
    void startNext();
    void collect(); // the outcome of the save under way, waited for
    void handOver(const Done &done);

    SettingsStore &m_store;
    SharedState &m_state;
    std::optional<std::future<Done>> m_running;
    std::optional<QPoint> m_settingsWanted;
    bool m_appListWanted = false;
    bool m_refusalTold = false;
};

} // namespace ravix
