#include "errorbox.h"

#include "ravix_version.h"

#include <QMessageBox>

namespace ravix {

namespace {

QMessageBox *errorBox(QWidget *over, const QString &name, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, over);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

QMessageBox *showErrorBox(QWidget *over, const QString &name, const QString &text, const QString &details)
{
    QMessageBox *box = errorBox(over, name, text);
    box->setInformativeText(details);
    box->open();
    return box;
}

QMessageBox *noticeBox(const QString &name, const QString &text, const QString &details)
{
    auto *box = new QMessageBox(QMessageBox::Warning, kApplicationTitle, text, QMessageBox::Ok);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setInformativeText(details);
    return box;
}

void waitForErrorBox(QWidget *over, const QString &name, const QString &text)
{
    errorBox(over, name, text)->exec();
}

} // namespace ravix
