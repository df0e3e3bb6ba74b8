/*
 * Runs one save at a time on a worker thread and merges its outcome into the live state on the
 * saver's own thread. An ask only marks what is wanted; startNext() copies the live record into a
 * job, run() stores it, and collect() fetches the outcome, hands it over and starts the next
 * wanted save. The worker touches the store and its own copies, never the live state, so m_state
 * needs no lock.
 */
#include "storesaver.h"

#include <QMetaObject>

namespace ravix {

namespace {

// Takes into `live` what the save stored differently from what it was given, for every
// value that `live` still holds as it was given. True when `live` changed.
template<typename T> bool takeStored(const T &sent, const T &stored, T &live)
{
    if (stored == sent || live == stored)
        return false;
    // A three-way comparison: with 5 sent and 7 stored, a live 5 becomes 7, but a live 6 was
    // changed since the ask and stays for a later save.
    if (live != sent)
        return false;
    live = stored;
    return true;
}

bool takeStoredSettings(const ClockSettings &sent, const ClockSettings &stored, ClockSettings &live)
{
    bool changed = false;
    // Pos fields are passed over, so a save never changes the live position. In each assignment
    // the call stands before "|| changed", since the other order would skip the remaining fields
    // after the first change.
    for (const SettingField &f : settingFields()) {
        if (f.kind == ValueKind::Text)
            changed =
                takeStored(f.clockText.of(sent), f.clockText.of(stored), f.clockText.of(live)) || changed;
        else if (f.kind != ValueKind::Pos)
            changed = takeStored(f.clockInt.of(sent), f.clockInt.of(stored), f.clockInt.of(live)) || changed;
    }
    if (changed)
        live.rebuildSetTimeText();
    return changed;
}

bool takeStoredApps(const AppList &sent, const AppList &stored, AppList &live)
{
    bool changed = false;
    for (size_t i = 0; i < live.size(); ++i) {
        changed = takeStored(sent[i].path, stored[i].path, live[i].path) || changed;
        changed = takeStored(sent[i].title, stored[i].title, live[i].title) || changed;
    }
    return changed;
}

} // namespace

StoreSaver::StoreSaver(SettingsStore &store, SharedState &state, QObject *parent)
    : QObject(parent), m_store(store), m_state(state)
{
}

StoreSaver::~StoreSaver()
{
    // Only waits: the outcome is not handed over and a save still wanted is not started.
    if (m_running)
        m_running->wait();
}

void StoreSaver::saveSettings(QPoint place)
{
    m_settingsWanted = place;
    startNext();
}

void StoreSaver::saveAppList()
{
    m_appListWanted = true;
    startNext();
}

StoreResult StoreSaver::saveSettingsNow(QPoint place)
{
    finish();
    m_settingsWanted.reset();
    const Done done = run(m_store, Job{false, m_state.settings, place, {}});
    handOver(done);
    return done.result;
}

void StoreSaver::finish()
{
    // collect() starts the next wanted save, so the loop also runs through those that were still
    // waiting.
    while (m_running)
        collect();
}

bool StoreSaver::shouldTell(const StoreResult &result)
{
    if (result.ok)
        return false;
    if (!result.refused)
        return true;
    if (m_refusalTold)
        return false;
    m_refusalTold = true;
    return true;
}

StoreSaver::Done StoreSaver::run(SettingsStore &store, Job job)
{
    Done done{std::move(job), {}, {}, {}};
    if (done.job.appList)
        done.result = store.SaveAppList(done.job.apps, &done.storedApps);
    else
        done.result = store.SaveSettings(done.job.settings, done.job.place.x(), done.job.place.y(),
                                         &done.storedSettings);
    return done;
}

void StoreSaver::startNext()
{
    if (m_running || (!m_settingsWanted && !m_appListWanted))
        return;
    // The copy is taken here, on the owner's thread, when the save begins. Settings go before the
    // program list if both are wanted.
    Job job;
    if (m_settingsWanted) {
        job.settings = m_state.settings;
        job.place = *m_settingsWanted;
        m_settingsWanted.reset();
    } else {
        job.appList = true;
        job.apps = m_state.apps;
        m_appListWanted = false;
    }
    m_running = std::async(std::launch::async, [this, job = std::move(job)]() mutable {
        Done done = run(m_store, std::move(job));
        // Back on the saver's thread once the outcome is there; a saver that went in
        // between waited for this save and takes no more events.
        QMetaObject::invokeMethod(this, &StoreSaver::collect, Qt::QueuedConnection);
        return done;
    });
}

void StoreSaver::collect()
{
    // finish() may have fetched the outcome before the queued call arrives, which then finds
    // nothing to do.
    if (!m_running)
        return;
    const Done done = m_running->get();
    // Cleared before the hand-over, so that a slot which asks for another save finds none under
    // way and can start it.
    m_running.reset();
    handOver(done);
    startNext();
}

void StoreSaver::handOver(const Done &done)
{
    if (done.job.appList) {
        const bool changed = done.result && takeStoredApps(done.job.apps, done.storedApps, m_state.apps);
        Q_EMIT appListStored(done.result, changed);
    } else {
        const bool changed =
            done.result && takeStoredSettings(done.job.settings, done.storedSettings, m_state.settings);
        Q_EMIT settingsStored(done.result, changed);
    }
}

} // namespace ravix
