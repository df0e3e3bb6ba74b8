// The program registration dialog: ten rows of browse button, path, menu title and
// delete button for the programs of the clock's menu. It edits the shared working copy
// of the list; OK makes it the registered list, updates the menu and stores it, Cancel
// and the close box leave everything as it was. Every time the dialog becomes the
// clock's active window again after another of the clock's windows, it reloads the rows
// from the registered list, dropping unconfirmed edits; coming back from another program
// or from its own file dialog keeps them.
#pragma once

#include "awaitedsave.h"
#include "sharedstate.h"
#include "storesaver.h"

#include <QWidget>
#include <array>

class QFileDialog;
class QLineEdit;
class QPushButton;

namespace ravix {

class RegistrationDialog : public QWidget
{
    Q_OBJECT
Q_SIGNALS:
    // OK made the edited list the registered one (just before it is stored).
    void appListChanged();

public:
    // `saver` stores the list; it must outlive the dialog.
    RegistrationDialog(SharedState &state, StoreSaver &saver, QWidget *owner);

private:
    struct Row
    {
        QPushButton *browse = nullptr; // Button2..Button11
        QLineEdit *path = nullptr;     // APp1..APp10
        QLineEdit *title = nullptr;    // APt1..APt10
        QPushButton *remove = nullptr; // DEL1..DEL10
    };

    void reload();
    // The handlers of a row, n = 1..10.
    void pathEdited(int n);
    void titleEdited(int n);
    void clearRow(int n);
    void browse(int n);
    void okClicked();
    void appListStored(const StoreResult &result, bool liveChanged);
    AppEntry &pending(int n) { return m_state.pendingApps[size_t(n - 1)]; }

    SharedState &m_state;
    StoreSaver &m_saver;
    AwaitedSave m_ownSave;                 // OK's list, being stored
    std::array<Row, kAppSlotCount> m_rows; // row n is element n - 1
    QFileDialog *m_fileDialog = nullptr;
};

} // namespace ravix
