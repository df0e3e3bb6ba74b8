// The settings dialog: eight pages that edit the working copy of the settings, and the
// buttons that make it live (OK, Update), close without it (Cancel, the close box) or make
// it live and end the clock. Every time the dialog becomes the clock's active window anew
// (first show, and each return from another window of the clock), every page reloads its
// controls and the whole working copy from the live settings, dropping uncommitted edits.
//
// The pages, in their order, each a class of its own (settings/*page.*): motion, display,
// hourly chime, elapsed-time chime, countdown, other, desktop, version. A new page is made in the
// constructor, added to the page list, and loads, refreshes, commits and stops itself
// through the SettingsPage calls; nothing else in the dialog changes for it. The pages
// write only the working copy; the commit makes it live and hands it to the clock window
// in one call.
#pragma once

#include "awaitedsave.h"
#include "services.h"
#include "settingsstore.h"
#include "sharedstate.h"

#include <QList>
#include <QWidget>

class QColorDialog;
class QFileDialog;
class QPushButton;
class QTabWidget;
class QTimer;

namespace ravix {

class ChimeController;
class SettingsPage;
class ClockWindow;

class SettingsDialog : public QWidget
{
    Q_OBJECT
public:
    // Owned by `owner`; the state, the services, the clock window and its chimes must
    // outlive the dialog. It deletes itself once closed.
    SettingsDialog(SharedState &state, const Services &services, ClockWindow &clock, ChimeController &chimes,
                   QWidget *owner);

    // What follows a commit once its settings are stored: nothing (Update), the dialog's
    // close (OK) or the clock's end (時計を終了).
    enum class AfterCommit
    {
        Stay,
        CloseDialog,
        EndClock
    };

    // The commit: copies the working copy into the live settings and hands them to the
    // clock window, which applies them at once and stores them with its place beside the
    // face. Once they are stored, the pages bring what they keep outside the settings into
    // line and `then` follows; a failed save is told in a message box instead, and the
    // dialog stays. Refused as a whole (nothing applied, nothing stored; false) while a
    // number field holds text that is not a whole number, which the user is told.
    bool commit(AfterCommit then);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void reload();
    void settingsStored(const StoreResult &result, bool liveChanged);
    void okClicked();       // OK
    void updateClicked();   // Update
    void cancelClicked();   // Cancel
    void endClockClicked(); // 時計を終了
    // The status of the page shown, refreshed when it changes.
    void refreshShownStatus();
    void stopTimers();
    bool refuseNotWhole();
    // Asks the pages' question before the commit, if one has one: true while the user is
    // asked (the commit follows a yes), false when the commit may go ahead now.
    bool askBeforeCommit(AfterCommit then);

    SharedState &m_state;
    Services m_services;
    ClockWindow &m_clock;
    QTabWidget *m_tabSheet = nullptr;
    QList<SettingsPage *> m_pages; // in their order on the dialog
    QFileDialog *m_fileDialog = nullptr;
    QColorDialog *m_colourDialog = nullptr;
    QTimer *m_timeTimer = nullptr; // single-shot, set to the next change of the status shown
    bool m_statusRuns = false;
    AwaitedSave m_commitSave;        // a commit's settings, being stored
    bool m_questionAnswered = false; // yes to the question before the commit that follows
    AfterCommit m_afterCommit = AfterCommit::Stay;
};

} // namespace ravix
