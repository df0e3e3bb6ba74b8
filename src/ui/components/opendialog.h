// The open-file dialog of the settings pages and of the program registration: Qt's own
// dialog, the same on every desktop. Its file name box completes what is typed from a list
// that Qt leaves on the screen when Return in that list closes the dialog; such a list
// would keep the keyboard and the mouse from the window under it, and the edits there
// would no longer be checked when left. The dialog closes it whenever it finishes.
#pragma once

#include <QFileDialog>

namespace ravix {

// An open-file dialog (named OpenDialog1) owned by `owner`, picking in `mode` with these
// name filters.
QFileDialog *makeOpenDialog(QWidget *owner, QFileDialog::FileMode mode, const QStringList &filters);

} // namespace ravix
