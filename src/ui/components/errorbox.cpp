#include "errorbox.h"

#include "ravix_version.h"

#include <QMessageBox>

namespace ravix {

QMessageBox *showErrorBox(QWidget *over, const QString &name, const QString &text, const QString &details)
{
    auto *box = new QMessageBox(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, over);
    box->setObjectName(name);
    box->setInformativeText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace ravix
