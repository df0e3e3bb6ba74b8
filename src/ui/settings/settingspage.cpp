#include "settingspage.h"

namespace ravix {

SettingsPage::SettingsPage(const SettingsPageContext &context, const QString &name, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(name);
}

void SettingsPage::loadControls(const ClockSettings &) {}

void SettingsPage::loadShown(const ClockSettings &) {}

std::optional<int> SettingsPage::refreshStatus(const QDateTime &, qint64)
{
    return std::nullopt;
}

QWidget *SettingsPage::editFor(const QString &) const
{
    return nullptr;
}

} // namespace ravix
