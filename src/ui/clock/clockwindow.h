// The clock window: a small frameless window holding the face (Label1), with its pop-up
// menu, its tray icon and its timers. Timer1 is the tick that renders the face and the
// date hint and keeps the window on the screen, and tells the chimes; Timer3 is the
// drift step. The window is closed only through its close step, which saves the
// settings with the window's position; closing it ends the program.
#pragma once

#include "driftschedule.h"
#include "facelabel.h"
#include "monitors.h"
#include "motion.h"
#include "services.h"
#include "settingsstore.h"
#include "sharedstate.h"
#include "storesaver.h"
#include "windowmover.h"

#include <QColor>
#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QTimer;

namespace ravix {

class ClockMenu;
class ClosingSave;
class PointerWatch;
class TIconTray;

class ClockWindow : public QWidget
{
    Q_OBJECT
public:
    // Loads the settings from the store into the state and applies them (the window is
    // not shown yet). The state, the store and the services must outlive the window.
    ClockWindow(SharedState &state, SettingsStore &store, const Services &services,
                QWidget *parent = nullptr);
    ~ClockWindow() override;

    // The pop-up menu, which the face and the tray icon open.
    ClockMenu &clockMenu() const { return *m_menu; }

    // The face, for what watches what it shows.
    const FaceLabel &face() const { return *m_faceLabel; }

    // The settings dialog's commit has made new settings live: the window applies all of
    // them now (the face's look, the hints, the drift timer, the window style, the menu)
    // and runs its tick at once, so that the face, the hints, the taskbar entry, the
    // window's size and the chime schedule follow in this same turn of the event loop.
    // The settings are stored with the place where the window stood as the commit came (as
    // the close stores it), whatever the tick then does to it, and whether or not the clock
    // is hidden. The save runs beside the face; its outcome comes with the saver's
    // settingsStored, after the window has applied what another program had stored.
    void applyCommittedSettings();

    // What saves the live settings and the program list.
    StoreSaver &storeSaver() const { return *m_saver; }

    // The clock's motion: the settings dialog's preview goes on in its directions.
    const ClockMotion &motion() const { return m_motion; }
    // Whether the user is dragging the clock by its face: its tick and drift wait meanwhile.
    bool isDragged() const { return m_grab.has_value(); }

    void setHintSwitch(bool on); // whether the window shows its date hint
    bool hintSwitch() const { return m_hintSwitch; }

    // Runs the tick now, unless it is stopped (drag, close) or running; the tick
    // reschedules itself. For whatever changes what the tick shows or when it must run
    // next: activation, the screen, the clock's jumps, the settings, the countdown.
    void tickNow();

    // Another start of the program asked the running clock to show itself: a shown clock
    // comes to the front, back on the screen should the window manager have minimised it;
    // a hidden one stays hidden and opens its menu at the pointer.
    void bringToFront();

    // A program of the menu could not be started: the user is told, without waiting for a
    // click (the tray icon's message, or a box that blocks nothing where there is no tray),
    // and standard error has the whole command line.
    void tellProgramNotStarted(const QString &commandLine, const QString &reason);

    // The session is ending: saves the settings and the position now, as the close step
    // would, while the clock goes on running in case the end is cancelled. Nobody may be
    // there to read a box: a failed save is told on standard error.
    void commitSessionData();

    // A close that nobody watches (a termination signal, the end of the session): the
    // close step as from the menu, but a failed save is told on standard error instead of
    // in a box that would wait for a click.
    void closeUnwatched();

    // What the program ends with: 0, or 1 when the settings could not be saved at the end.
    int exitStatus() const { return m_saveFailed ? 1 : 0; }

    // What the close would store, kept up to date for an end that cannot wait for this
    // window (its display gone, or not answering), and the one save of the end, which the
    // close step claims too. It may outlive the window.
    std::shared_ptr<ClosingSave> closingSave() const { return m_closingSave; }

    // The first show runs the first tick, which gives the window its face, its size and
    // its place and then shows it (a hidden clock stays hidden): the window never appears
    // where it is not to stand.
    void setVisible(bool visible) override;

Q_SIGNALS:
    // Every tick, with its readings of the time of day and of the uptime, once the face
    // is up to date and before the window is kept on the screen.
    void ticked(const QDateTime &now, qint64 uptimeMs);
    // A double-click on the face: the exit-Windows command.
    void exitWindowsRequested();
    // The close step has stopped the window's timers; parts with timers of their own
    // stop theirs.
    void timersStopped();
    // The close step has run; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tick (Timer1), the drift step (Timer3), and the menu's "ポラベルの終了", which
    // closes the window through its close step.
    void tick();
    void driftStep();
    void endClock();
    void loadAndApply();
    // Applies the live settings that the tick does not read by itself.
    void applySettings();
    void runCloseStep();
    // Saves with the window's position; a failure is shown in a box, or told on standard
    // error when nobody watches. False when the save failed.
    bool saveWithPosition(bool watched);
    // The close step's save, the one of the end: as saveWithPosition, unless the end's
    // save was made already without the window.
    bool saveAtTheEnd(bool watched);
    void tellFailedSave(bool watched, const StoreResult &failed);
    void createIconTray();
    void applyLabelLook();   // the face's colours and font size
    void applyWindowStyle(); // kept above others by stayOnTop
    // The desk's look: opacity, a clear background, the outline, click-through, fading.
    void applyDeskLook();
    // The window made anew with or without an alpha channel, with the face's new look.
    void remakeWindow(const FaceLabel::Look &look);
    // The opacity by the settings and the pointer over the clock.
    void applyOpacity();
    // The menu's ClickThroughItem: the mouse let through or taken again, stored.
    void setClickThrough(bool through);
    void applyMotionPeriod(); // the drift timer every motionPeriodMs
    void restoreTrayHint();   // the tray icon's own hint instead of the date
    // The face's mouse events: the pointer in the face's pixels and on the screen.
    void facePressed(Qt::MouseButton button, QPoint onFace);
    void faceDragged(QPoint onScreen);
    void faceReleased(QPoint onScreen);
    void faceDoubleClicked();
    void setVisibleTracked(bool visible);
    // Hides the window, or shows it, by what the face shows.
    void hideIfHidden();
    void showIfShown();
    void applyFrameColour();
    void setTaskbar(const QString &face, const QTime &timeOfDay);
    // Whether the clock has a taskbar entry by Ibar: 1 gives it one, 0 takes it away, any
    // other value leaves the one it has (made at creation, or the last one given).
    bool keepsTaskbarEntry() const;
    void setFace(const QString &face);
    void setDateHint(const QDate &date);
    void fitToLabel();
    void clampToScreen();
    // The place that a save stores: the commit's and the close's.
    QPoint placeToStore();
    // Where the clock stands now: the area it keeps to (its own monitor's work area, or a
    // stand-in one's while the user's place lies on no monitor, narrowed to where the
    // window manager held it), empty without a monitor; and the place it goes on from,
    // its own last one, or the user's once it has come back to its own monitor.
    struct Standing
    {
        QRect area;
        QPoint from;
    };
    Standing standing(QSize size);
    // Where the window of `size` is to stand, pulled inside its area; nothing without a
    // monitor.
    std::optional<QPoint> placeInArea(QSize size);
    // On whose behalf the clock moves itself: the user's on its own monitor.
    WindowMover::Whose whose() const;
    // The window manager held the window short of where its step sent it: the area the
    // clock stands in ends there. True when it did.
    bool learnHeldEdges();
    void endDrag();
    // Starts or stops the drift timer as the settings and the drag want it; `restart`
    // starts a running one anew.
    void keepMotionTimer(bool restart);

    SharedState &m_state;
    SettingsStore &m_store;
    StoreSaver *m_saver = nullptr;
    Services m_services;
    std::shared_ptr<ClosingSave> m_closingSave;
    FaceLabel *m_faceLabel = nullptr; // the face
    ClockMenu *m_menu = nullptr;      // PopupMenu1
    QTimer *m_tickTimer = nullptr;    // the tick: single-shot, rescheduled after every run
    QTimer *m_driftTimer = nullptr;   // the drift step every motionPeriodMs, asleep while it cannot move
    WindowMover *m_mover = nullptr;   // where the window stands, and how it is moved
    PointerWatch *m_pointerWatch = nullptr; // whether the pointer is over the clock
    std::optional<qreal> m_opacity;         // as last given to the window
    DriftSchedule m_drift;
    HomeMonitor m_home;              // the monitor the user's place belongs to
    bool m_away = false;             // standing in while the user's place lies on no monitor
    bool m_cameHome = false;         // back on its own monitor, not yet moved from the user's place
    std::optional<QRect> m_heldArea; // where the window manager held the window, until the screen changes
    // While a drag of the face lasts: where the pointer grabbed the window, in its pixels.
    std::optional<QPoint> m_grab;
    ClockMotion m_motion; // the drift's steps and the directions it travels in
    TIconTray *m_iconTray = nullptr;
    bool m_closeStepDone = false;
    bool m_ticked = false;      // the first tick has run
    bool m_closeWatched = true; // whether a failed save at the close is shown in a box
    bool m_saveFailed = false;  // the close step's save failed
    bool m_hintSwitch = false;
    bool m_hiddenInTaskbar = false; // hidden (FaceShows::Hidden), iconified to keep its taskbar entry
    QString m_hintText;

    // What the tick set last, so that unchanged values are not set again.
    std::optional<QString> m_face;
    std::optional<QColor> m_frameColour;
    std::optional<bool> m_taskbarShown;
    bool m_hasTaskbarEntry = true; // as keepsTaskbarEntry() last found it; a new window has one
    std::optional<QString> m_title;
    int m_titleSecond = -1;            // the second of the time of day whose face the title took
    std::optional<QString> m_trayHint; // the date last given to the tray
    QString m_trayHintStored;          // the tray's hint right after that
    struct DateHintKey
    {
        QDate date;
        qint32 hintShowsYear, hintShowsEraYear, hintShowsWeekday;
        bool operator==(const DateHintKey &) const = default;
    };
    std::optional<DateHintKey> m_dateHintKey;
    QString m_dateHint;
};

} // namespace ravix
