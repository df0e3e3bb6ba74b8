/*
 * Sets up a file dialog that also hides its completion lists when it finishes.
 */
#include "opendialog.h"

#include <QAbstractItemView>
#include <QCompleter>

namespace ravix {

QFileDialog *makeOpenDialog(QWidget *owner, QFileDialog::FileMode mode, const QStringList &filters)
{
    auto *dialog = new QFileDialog(owner);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(filters);
    // finished comes on accepting and on cancelling alike. The completers are looked up at that
    // moment, so ones created after this setup are included.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter *completer : dialog->findChildren<QCompleter *>())
            if (QAbstractItemView *list = completer->popup(); list && list->isVisible())
                list->hide();
    });
    return dialog;
}

} // namespace ravix
