/*
 * Supplies the do-nothing answers that a settings page inherits for each step it does not
 * override, so a page implements just what concerns it, and puts error messages in a box over the
 * dialog.
 */
#include "settingspage.h"

#include "errorbox.h"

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

bool SettingsPage::commitOutsideSettings()
{
    // True means success, so a page that keeps nothing outside the settings reports no failure.
    return true;
}

void SettingsPage::stop() {}

QString SettingsPage::commitQuestion() const
{
    return {};
}

QWidget *SettingsPage::editFor(const QString &) const
{
    return nullptr;
}

void SettingsPage::tellError(const QString &name, const QString &text, const QString &details)
{
    showErrorBox(window(), name, text, details);
}

void tellNotWhole(QWidget *over, const QString &text)
{
    showErrorBox(over, QStringLiteral("NotWholeError"),
                 QStringLiteral("'%1' は整数ではありません").arg(text));
}

} // namespace ravix
