/*
 * Builds the message boxes and the standard error line that report failures. errorBox prepares the
 * critical box, which showErrorBox opens without blocking and waitForErrorBox runs until it is
 * closed. The save-error functions pass a StoreResult on to these two under one shared object
 * name. noticeBox builds its own box, since that one has no parent and is returned unshown.
 */
#include "errorbox.h"

#include "ravix_version.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

namespace ravix {

namespace {

QMessageBox *errorBox(QWidget *over, const QString &name, const QString &text, const QString &moreDetails)
{
    auto *box = new QMessageBox(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, over);
    box->setObjectName(name);
    // The box deletes itself on closing, so a returned pointer must not be used after that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDetailedText(moreDetails);
    return box;
}

const QString kSaveErrorName = QStringLiteral("SaveError");

} // namespace

QMessageBox *showErrorBox(QWidget *over, const QString &name, const QString &text, const QString &details,
                          const QString &moreDetails)
{
    QMessageBox *box = errorBox(over, name, text, moreDetails);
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

void waitForErrorBox(QWidget *over, const QString &name, const QString &text, const QString &moreDetails)
{
    // exec() runs its own event loop, so other events are still handled before this returns.
    errorBox(over, name, text, moreDetails)->exec();
}

QMessageBox *showSaveError(QWidget *over, const StoreResult &failed)
{
    return showErrorBox(over, kSaveErrorName, failed.message, {}, failed.details());
}

void waitForSaveError(QWidget *over, const StoreResult &failed)
{
    waitForErrorBox(over, kSaveErrorName, failed.message, failed.details());
}

void printSaveError(const StoreResult &failed)
{
    const QByteArray line = "ravix: " + failed.line() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace ravix
