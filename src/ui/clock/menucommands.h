// The commands of the clock's pop-up menu and of its programs submenu: the built-in
// tools, the registered programs (by the slot number their items carry as data), the
// program registration and exit dialogs and, once it is given, the settings dialog. The
// dialogs are owned by the clock window and shown without waiting, one at a time.
#pragma once

#include "launcher.h"
#include "services.h"
#include "settings.h"
#include "settingsstore.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace ravix {

class TForm3;
class TForm4;

class MenuCommands : public QObject
{
    Q_OBJECT
public:
    // `menu` holds the items by their names (SetIni, QuitWindows, AddApp, N4.., AP01..);
    // `applyAppList` brings the program items up to date with the state's list.
    MenuCommands(SharedState &state, SettingsStore &store, const Services &services, QWidget *window,
                 QMenu *menu, std::function<void()> applyAppList, QObject *parent = nullptr);

    // How the settings dialog is made; until it is given, its command does nothing.
    using DialogMaker = std::function<QWidget *(QWidget *owner)>;
    void setSettingsDialogMaker(DialogMaker make) { m_makeSettingsDialog = std::move(make); }

    // Which programs this system has; the tests give their own.
    ProgramTest isProgram = isRunnableProgram;

    void SetIniClick();
    void AddAppClick();
    void QuitWindowsClick();
    // A double-click on the face: the exit command while the exit-Windows switch is on.
    void Label1DblClick();
    void APexe(const QAction *item);
    void toolClick(const BuiltInTool &tool);

    // The dialogs last opened (nullptr once destroyed).
    QWidget *settingsDialog() const { return m_settingsDialog; }
    TForm3 *registrationDialog() const;
    TForm4 *exitDialog() const;

private:
    SharedState &m_state;
    SettingsStore &m_store;
    Services m_services;
    QWidget *m_window;
    std::function<void()> m_applyAppList;
    DialogMaker m_makeSettingsDialog;
    QPointer<QWidget> m_settingsDialog;
    QPointer<QWidget> m_registrationDialog;
    QPointer<QWidget> m_exitDialog;
};

} // namespace ravix
