/*
 * Holds a copy of the settings and the place, and lets exactly one caller store them at the end. A
 * save runs from begin() through the store to finish(), which wakes those waiting in finished().
 * One mutex guards the copies and both flags, and the claim is never given back.
 */
#include "closingsave.h"

#include "settingmeanings.h"

#include <utility>

namespace ravix {

ClosingSave::ClosingSave(SettingsStore &store) : m_store(store) {}

void ClosingSave::keepSettings(const ClockSettings &settings)
{
    const std::lock_guard lock(m_mutex);
    if (!(m_settings == settings))
        m_settings = settings;
}

void ClosingSave::keepPlace(QPoint place)
{
    const std::lock_guard lock(m_mutex);
    m_place = place;
}

bool ClosingSave::begin()
{
    const std::lock_guard lock(m_mutex);
    if (m_begun)
        return false;
    m_begun = true;
    return true;
}

// Must follow each successful begin(), or waiters use up their whole patience and get nothing.
void ClosingSave::finish(bool saved)
{
    {
        const std::lock_guard lock(m_mutex);
        m_saved = saved;
    }
    m_over.notify_all();
}

std::optional<ClosingSave::Kept> ClosingSave::saveKept()
{
    if (!begin())
        return std::nullopt;
    ClockSettings settings;
    QPoint place;
    {
        // Copies under the lock and saves without it, so that a slow disk does not block
        // keepSettings(), keepPlace() or the time limit of finished().
        const std::lock_guard lock(m_mutex);
        settings = m_settings;
        place = m_place;
    }
    Kept kept;
    if (faceCountsAsHidden(faceShows(settings))) {
        kept.outcome = Outcome::NothingToSave;
    } else if (StoreResult saved = m_store.SaveSettings(settings, place.x(), place.y()); !saved) {
        kept.outcome = saved.refused ? Outcome::Refused : Outcome::Failed;
        kept.result = std::move(saved);
    }
    // Waiters are told false only for a failed save; a hidden clock and a refused store count as
    // true.
    finish(kept.outcome != Outcome::Failed);
    return kept;
}

std::optional<bool> ClosingSave::finished(std::chrono::milliseconds patience) const
{
    std::unique_lock lock(m_mutex);
    // The condition also covers a save that was over before the wait began, and wakes without
    // cause.
    m_over.wait_for(lock, patience, [this] { return m_saved.has_value(); });
    return m_saved;
}

QByteArray ClosingSave::line(const QString &why, const Kept &kept) const
{
    const QByteArray start = "ravix: " + why.toLocal8Bit() + "; ";
    switch (kept.outcome) {
    case Outcome::Saved:
        return start + "the settings and the clock's place were saved without it in " + m_store.fileName() +
               '\n';
    case Outcome::NothingToSave:
        return start + "the clock is hidden and saves nothing\n";
    case Outcome::Refused:
        return start + "the store was refused at start, and nothing was saved\n";
    case Outcome::Failed:
        break;
    }
    return start + kept.result.line() + '\n';
}

} // namespace ravix
