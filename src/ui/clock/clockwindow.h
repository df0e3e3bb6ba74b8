// The clock window: a small frameless window holding the face (Label1), with its pop-up
// menu, its tray icon and its three timers. Timer1 is the tick that renders the face and
// the date hint and keeps the window on the screen, Timer3 the drift step, Timer2 is left
// to the chimes. The window is closed only through its close step, which saves the
// settings with the window's position; closing it ends the program.
#pragma once

#include "services.h"
#include "settings.h"
#include "settingsstore.h"

#include <QColor>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFile;
class QLabel;
class QMenu;
class QTimer;

namespace ravix {

class TIconTray;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // Loads the settings from the store into the state and applies them (the window is
    // not shown yet). The state, the store and the services must outlive the window.
    TForm1(SharedState &state, SettingsStore &store, const Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    QLabel *Label1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QTimer *Timer1 = nullptr; // the tick: single-shot, rescheduled after every run
    QTimer *Timer2 = nullptr; // 2000 ms, stopped; the chimes own its handler
    QTimer *Timer3 = nullptr; // the drift step every MSP ms, asleep while it cannot move

    // A menu item (separators included) by its name, for example "SetIni", "AP03".
    QAction *menuAction(const QString &objectName) const;
    // The tray icon; nullptr once the close step has removed it.
    TIconTray *iconTray() const { return m_iconTray; }

    // Step 10 of the tick: the chimes, given the tick's readings of the time of day and
    // of the uptime. Not run while unset.
    std::function<void(const QDateTime &now, qint64 uptimeMs)> chimeStep;

    // What the settings' commit applies to the window (the tick picks up the rest).
    void applyToolMenuRule();    // N4..N13 shown by GAP1..GAP6
    void applyAppList();         // AP01..AP10: shown with their titles for registered programs
    void applyQuitWindowsRule(); // QuitWindows enabled by EW1
    void applyLabelLook();       // Label1's colours and font size
    void applyWindowStyle();     // kept above others by APTOP
    void applyMotionPeriod();    // Timer3 every MSP ms
    void setHintSwitch(bool on); // whether the window shows its date hint
    bool hintSwitch() const { return m_hintSwitch; }

    // Runs the tick now, unless it is stopped (drag, close); the tick reschedules itself.
    void tickNow();

    // The session is ending: saves the settings and the position now, as the close step
    // would, while the clock goes on running in case the end is cancelled.
    void commitSessionData();

    void Timer1Timer();
    void Timer3Timer();
    void Exit1Click();
    void Label1MouseDown(Qt::MouseButton button, int x, int y);
    void Label1MouseMove(int x, int y);
    void Label1MouseUp(Qt::MouseButton button, int x, int y);
    void Label1DblClick();

Q_SIGNALS:
    // A double-click on the face: the exit-Windows command.
    void exitWindowsRequested();
    // The close step has run; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormCloseQuery();
    void saveWithPosition();
    void buildMenu();
    void createIconTray();
    void setVisibleTracked(bool visible);
    void applyFrameColour();
    void setTaskbar(const QString &face);
    void setFace(const QString &face);
    void setDateHint(const QDate &date);
    void fitToLabel();
    void clampToScreen();
    void endDrag();
    // Starts or stops the drift timer as the settings want it; `restart` starts a running
    // one anew.
    void keepMotionTimer(bool restart);
    void traceFace(const QString &face);

    SharedState &m_state;
    SettingsStore &m_store;
    Services m_services;
    TIconTray *m_iconTray = nullptr;
    bool m_closeStepDone = false;
    bool m_hintSwitch = false;
    QString m_hintText;

    // What the tick set last, so that unchanged values are not set again.
    std::optional<QString> m_face;
    std::optional<QColor> m_frameColour;
    std::optional<bool> m_taskbarShown;
    std::optional<QString> m_title;
    std::optional<QString> m_trayHint; // the date last given to the tray
    QString m_trayHintStored;          // the tray's hint right after that
    struct DateHintKey
    {
        QDate date;
        qint32 YMD1, YMD2, YMD3;
        bool operator==(const DateHintKey &) const = default;
    };
    std::optional<DateHintKey> m_dateHintKey;
    QString m_dateHint;

    std::unique_ptr<QFile> m_faceTrace; // RAVIX_TRACE_FACE: one line per face change
};

} // namespace ravix
