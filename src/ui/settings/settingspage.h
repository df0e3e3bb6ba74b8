// One page of the settings dialog, and what every page is handed. A page builds its own
// controls, loads them from the live settings at each activation of the dialog, and
// writes the working copy from its handlers; the dialog runs the activation over all
// pages and commits the working copy.
//
// An activation runs in three steps, the first and the last over the pages in the
// dialog's page order:
//   1. loadControls(live): the page sets its option buttons, check boxes, track bars and
//      edits from the live settings. A button or box that changes raises its handler as
//      a user action would, which writes the working copy; a track bar raises nothing.
//   2. The dialog copies the whole live settings into the working copy.
//   3. loadShown(live): the page sets what it shows from the working copy (now equal to
//      the live settings) and from the live colours: file labels, previews, enabling.
// At the end every field of the working copy equals its live twin and every control
// shows the live value.
//
// Status: a page that shows the running clock (times, a countdown) refreshes it in
// refreshStatus, which the dialog calls while that page is the one shown, at once when
// it is shown and then again after the time the page returns.
#pragma once

#include "motion.h"
#include "services.h"
#include "sharedstate.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

class QFileDialog;

namespace ravix {

class ChimeController;

// What the dialog hands each page.
struct SettingsPageContext
{
    SharedState &state;             // the live settings, the working copy and the countdown
    const Services &services;       // sound, clock, link opening ...
    ChimeController &chimes;        // the try buttons' sounds
    const ClockMotion &clockMotion; // where the clock travels, which the motion preview follows
    QFileDialog *fileDialog;        // the one open-file dialog (*.WAV) of every page, which
                                    // starts each time from the file chosen last
};

class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    // `name` is the page's object name, "TabSheet1" ...
    SettingsPage(const SettingsPageContext &context, const QString &name, QWidget *parent = nullptr);

    // The activation's first and last steps (see above).
    virtual void loadControls(const ClockSettings &live);
    virtual void loadShown(const ClockSettings &live);

    // Refreshes the status the page shows and returns the milliseconds until it changes
    // next, or nothing when the page shows no status.
    virtual std::optional<int> refreshStatus(const QDateTime &now, qint64 uptimeMs);

    // Part of the commit, once the settings are live and stored: what the page keeps outside
    // the settings is made to agree with it. False when that failed; the user has been told.
    virtual bool commitOutsideSettings();
    // Before the commit: a question that the user must answer yes to for the commit to go
    // ahead (a choice that takes a way back away), asked over the dialog; empty for none.
    virtual QString commitQuestion() const;

    // The dialog closes: whatever the page runs stops.
    virtual void stop();

    // The edit box that edits a number field of the working copy ("WAh", "Th" ...), so
    // that the commit can point at a value that is not a whole number; nullptr when the
    // field is not on this page.
    virtual QWidget *editFor(const QString &field) const;

Q_SIGNALS:
    // The status the page shows has changed outside its schedule (a countdown started
    // from the menu): the dialog refreshes it now.
    void statusChanged();

protected:
    PendingSettings &pending() const { return m_context.state.pending; }
    const SettingsPageContext &context() const { return m_context; }

    // The error box over the dialog, named for the tests.
    void tellError(const QString &name, const QString &text, const QString &details = {});

private:
    SettingsPageContext m_context;
};

// Tells the user over `over` that a number field holds `text`, which is not a whole number.
void tellNotWhole(QWidget *over, const QString &text);

} // namespace ravix
