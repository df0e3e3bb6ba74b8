#include "closingsave.h"

#include "settingmeanings.h"

namespace ravix {

ClosingSave::ClosingSave(const QString &storePath) : m_store(storePath) {}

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
        const std::lock_guard lock(m_mutex);
        settings = m_settings;
        place = m_place;
    }
    Kept kept;
    if (faceCountsAsHidden(faceShows(settings))) {
        kept.outcome = Outcome::NothingToSave;
    } else if (const StoreResult saved = m_store.SaveSettings(settings, place.x(), place.y()); !saved) {
        kept.outcome = Outcome::Failed;
        kept.message = saved.message;
    }
    finish(kept.outcome != Outcome::Failed);
    return kept;
}

std::optional<bool> ClosingSave::finished(std::chrono::milliseconds patience) const
{
    std::unique_lock lock(m_mutex);
    m_over.wait_for(lock, patience, [this] { return m_saved.has_value(); });
    return m_saved;
}

QString ClosingSave::storePath() const
{
    return m_store.filePath();
}

QString ClosingSave::line(const QString &why, const Kept &kept) const
{
    switch (kept.outcome) {
    case Outcome::Saved:
        return QStringLiteral("ravix: %1; the settings and the clock's place were saved without it in %2\n")
            .arg(why, storePath());
    case Outcome::NothingToSave:
        return QStringLiteral("ravix: %1; the clock is hidden and saves nothing\n").arg(why);
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("ravix: %1; %2: %3\n").arg(why, kept.message, storePath());
}

} // namespace ravix
