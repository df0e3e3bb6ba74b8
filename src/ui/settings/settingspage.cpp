#include "settingspage.h"

#include "ravix_version.h"

#include <QFileDialog>
#include <QMessageBox>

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

void SettingsPage::chooseWave(std::function<void(const QString &)> chosen)
{
    QFileDialog *dialog = m_context.openDialog1;
    if (dialog->isVisible())
        return;
    // Once: the next use may be another page's.
    connect(
        dialog, &QFileDialog::finished, this,
        [dialog, chosen = std::move(chosen)](int result) {
            const QStringList files = dialog->selectedFiles();
            if (result == QDialog::Accepted && !files.isEmpty())
                chosen(files.first());
        },
        Qt::SingleShotConnection);
    dialog->open();
}

void SettingsPage::tellError(const QString &name, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, window());
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace ravix
