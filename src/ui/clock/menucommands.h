// The commands of the clock's pop-up menu and of its programs submenu: the built-in
// tools, the registered programs (by the slot their items carry), the program
// registration and exit dialogs and, once it is given, the settings dialog. The dialogs
// are owned by the clock window and shown without waiting, one at a time.
#pragma once

#include "launcher.h"
#include "onedialog.h"
#include "services.h"
#include "sharedstate.h"
#include "storesaver.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace ravix {

class ClockMenu;
class RegistrationDialog;
class ExitDialog;

class MenuCommands : public QObject
{
    Q_OBJECT
public:
    // Made as a child of `window`, which owns the dialogs too; `menu` is the window's.
    // `isProgram` tells which programs this system has (the tests give their own).
    // `saver` stores the program list that the registration dialog edits.
    MenuCommands(SharedState &state, StoreSaver &saver, const Services &services, QWidget *window,
                 ClockMenu &menu, ProgramTest isProgram = isRunnableProgram);

    // How the settings dialog is made; until it is given, its command does nothing.
    using DialogMaker = std::function<QWidget *(QWidget *owner)>;
    void setSettingsDialogMaker(DialogMaker make) { m_makeSettingsDialog = std::move(make); }

    // A double-click on the face: the exit command while the exit-Windows switch is on.
    void faceDoubleClicked();

    // The settings asked for from outside the menu (the command line): the settings dialog
    // opens as from its menu item; while a dialog is open, that one comes to the front
    // instead, as one dialog is open at a time.
    void settingsAsked();

Q_SIGNALS:
    // A program of the menu could not be started: its command line, and why.
    void programNotStarted(const QString &commandLine, const QString &reason);

public:
    // Which dialog is open, if one is.
    const OneDialogGuard &dialogs() const { return *m_dialogs; }
    // The dialogs last opened (nullptr once destroyed).
    QWidget *settingsDialog() const { return m_settingsDialog; }
    RegistrationDialog *registrationDialog() const;
    ExitDialog *exitDialog() const;

private:
    void openSettings();
    void openRegistration();
    void openExitDialog();
    void runProgram(const QAction *item);
    void toolClick(const BuiltInTool &tool);
    // Every dialog of the menu has the close box as its only title-bar button.
    template<typename Dialog> Dialog *withCloseBoxOnly(Dialog *dialog);

    SharedState &m_state;
    StoreSaver &m_saver;
    Services m_services;
    QWidget *m_window;
    ClockMenu &m_menu;
    ProgramTest m_isProgram;
    DialogMaker m_makeSettingsDialog;
    OneDialogGuard *m_dialogs;
    QPointer<QWidget> m_settingsDialog;
    QPointer<QWidget> m_registrationDialog;
    QPointer<QWidget> m_exitDialog;
};

} // namespace ravix
