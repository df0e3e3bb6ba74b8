// The clock's pop-up menu, which its tray icon opens too: the items in their order with
// their names and captions, the built-in tools shown by their switches, the exit item
// enabled by its switch, an item for each registered program that carries the program's
// slot, the countdown item whose caption follows the countdown, and the checked item that
// lets the mouse through the clock or not. The code reaches an
// item by what it does; its name stays the item's objectName.
#pragma once

#include "launcher.h"
#include "settings.h"

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace ravix {

// The captions of the menu item STimer while the countdown is stopped and running.
inline constexpr char16_t kTimerStartText[] = u"タイマー　スタート";
inline constexpr char16_t kTimerStopText[] = u"タイマー　ストップ";
inline const QString kTimerStartCaption = QString::fromUtf16(kTimerStartText);
inline const QString kTimerStopCaption = QString::fromUtf16(kTimerStopText);

class ClockMenu : public QObject
{
    Q_OBJECT
public:
    // Makes the menu (PopupMenu1) as a child of `window`, every item as it is before the
    // settings are applied: tools shown, QuitWindows enabled, program items hidden.
    explicit ClockMenu(QWidget *window);

    QMenu *popupMenu() const { return m_menu; }

    QAction *settingsAction() const;     // SetIni: opens the settings dialog
    QAction *countdownAction() const;    // STimer: starts and stops the countdown
    QAction *endClockAction() const;     // Exit1: ends the clock
    QAction *exitSystemAction() const;   // QuitWindows: opens the exit dialog
    QAction *registrationAction() const; // AddApp: opens the program registration
    // ClickThroughItem, checked while the clock lets the mouse through: the way back to a
    // clock that no click reaches.
    QAction *clickThroughAction() const;
    QAction *toolAction(Tool tool) const;   // N4, N5, N11, N6, N8, N9
    QAction *programAction(int slot) const; // AP01..AP10: registered program slot 1..10
    // The slot 1..10 that a program item carries, 0 for every other item.
    static int programSlot(const QAction *item);

    // N4..N13 shown by the tool switches showNotepad .. showDefrag.
    void applyTools(const ClockSettings &settings);
    // ClickThroughItem checked by clickThrough.
    void applyClickThrough(const ClockSettings &settings);
    // QuitWindows enabled by exitCommandEnabled.
    void applyExitItem(const ClockSettings &settings);
    // AP01..AP10: shown with the title of a registered program, hidden for an empty slot.
    void applyPrograms(const AppList &apps);

public Q_SLOTS:
    // STimer's caption says what it does next: stop a running countdown, or start one.
    void showCountdown(bool running);

private:
    QMenu *m_menu;
    QList<QAction *> m_rows; // every item, separators included, in the menu's order
};

} // namespace ravix
