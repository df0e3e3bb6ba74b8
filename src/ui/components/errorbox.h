// The clock's error box, the one way its windows tell the user that something failed:
// the program's title, the critical icon and one OK button, over the window it concerns
// and modal to it, without holding up the caller. It goes once closed.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace ravix {

struct StoreResult;

// `name` is the box's object name, by which the tests find it; `details` is shown under
// the text when given; `moreDetails` behind the box's details button.
QMessageBox *showErrorBox(QWidget *over, const QString &name, const QString &text,
                          const QString &details = {}, const QString &moreDetails = {});

// A box that tells and blocks nothing: the warning icon and one OK button, over no window
// (the clock may be hidden), and the rest of the program goes on while it is open. Not
// shown yet, so that the caller may ask the window system for its title bar; it goes
// once closed.
QMessageBox *noticeBox(const QString &name, const QString &text, const QString &details = {});

// The same box, waited for: where the program would otherwise go on past it, such as the
// close step, after which nothing would be left to show it.
void waitForErrorBox(QWidget *over, const QString &name, const QString &text,
                     const QString &moreDetails = {});

// A failed save: its message as the box's text ("SaveError"), the file or folder that
// failed and the system's reason behind the details button.
QMessageBox *showSaveError(QWidget *over, const StoreResult &failed);
void waitForSaveError(QWidget *over, const StoreResult &failed);

// A failed save that nobody watches, told on standard error: the message, the path as it
// is and the reason.
void printSaveError(const StoreResult &failed);

} // namespace ravix
