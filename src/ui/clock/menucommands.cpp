/*
 * Wires the actions of the clock's menu to what they start. Triggered actions arrive by signal and
 * take one of two paths: the dialog commands go through the shared guard, which runs the given
 * maker, while registered programs and built-in tools end in LaunchCommandLine, whose failures
 * leave as programNotStarted. The program list in the shared state feeds both the menu and
 * runProgram, so the menu is refilled after a registration or a store that changed the list.
 */
#include "menucommands.h"

#include "clockmenu.h"
#include "exitdialog.h"
#include "launcher.h"
#include "registrationdialog.h"
#include "windowsystem.h"

#include <QAction>

namespace ravix {

MenuCommands::MenuCommands(SharedState &state, StoreSaver &saver, const Services &services, QWidget *window,
                           ClockMenu &menu, ProgramTest isProgram)
    : QObject(window), m_state(state), m_saver(saver), m_services(services), m_window(window), m_menu(menu),
      m_isProgram(std::move(isProgram)), m_dialogs(new OneDialogGuard(this))
{
    // A save of the list stores what another program registered meanwhile: the menu shows it.
    connect(&m_saver, &StoreSaver::appListStored, this, [this](const StoreResult &, bool liveChanged) {
        if (liveChanged)
            m_menu.applyPrograms(m_state.apps);
    });
    setObjectName(QStringLiteral("MenuCommands"));
    connect(m_menu.settingsAction(), &QAction::triggered, this, &MenuCommands::openSettings);
    connect(m_menu.registrationAction(), &QAction::triggered, this, &MenuCommands::openRegistration);
    connect(m_menu.exitSystemAction(), &QAction::triggered, this, &MenuCommands::openExitDialog);
    // The lambda holds a reference to the list's element, not a copy, so the list must outlive
    // this connection.
    for (const BuiltInTool &tool : builtInTools())
        connect(m_menu.toolAction(tool.tool), &QAction::triggered, this, [this, &tool] { toolClick(tool); });
    // Slots count from 1, as 0 stands for an item without a program.
    for (int slot = 1; slot <= kAppSlotCount; ++slot) {
        const QAction *program = m_menu.programAction(slot);
        connect(program, &QAction::triggered, this, [this, program] { runProgram(program); });
    }
}

template<typename Dialog> Dialog *MenuCommands::withCloseBoxOnly(Dialog *dialog)
{
    // A maker may give nullptr, which is passed on untouched to the guard.
    if (dialog)
        m_services.windowSystem().keepCloseBoxOnly(dialog);
    return dialog;
}

void MenuCommands::openSettings()
{
    if (!m_makeSettingsDialog)
        return;
    if (QWidget *dialog =
            m_dialogs->open([this] { return withCloseBoxOnly(m_makeSettingsDialog(m_window)); }))
        m_settingsDialog = dialog;
}

void MenuCommands::openRegistration()
{
    RegistrationDialog *dialog = m_dialogs->open(
        [this] { return withCloseBoxOnly(new RegistrationDialog(m_state, m_saver, m_window)); });
    if (!dialog)
        return;
    // Kept in a QPointer, which turns null by itself when the dialog is destroyed.
    m_registrationDialog = dialog;
    // The list the dialog registered shows in the menu at once.
    connect(dialog, &RegistrationDialog::appListChanged, this,
            [this] { m_menu.applyPrograms(m_state.apps); });
}

void MenuCommands::openExitDialog()
{
    if (ExitDialog *dialog = m_dialogs->open(
            [this] { return withCloseBoxOnly(new ExitDialog(m_services.session(), m_window)); }))
        m_exitDialog = dialog;
}

void MenuCommands::faceDoubleClicked()
{
    if (m_state.settings.exitCommandEnabled != 0)
        openExitDialog();
}

void MenuCommands::settingsAsked()
{
    // Opens the settings only when the guard has no dialog to raise.
    if (!m_dialogs->bringToFront())
        openSettings();
}

void MenuCommands::runProgram(const QAction *item)
{
    const int slot = ClockMenu::programSlot(item);
    if (slot == 0)
        return;
    // Slot 1 is the list's element 0. The command line is read at the click, so a list edited
    // since the menu was made is launched as it is now.
    const QString &line = m_state.apps[size_t(slot - 1)].path;
    if (const Launch launch = LaunchCommandLine(m_services.processes(), line, m_isProgram); launch.failed)
        Q_EMIT programNotStarted(line, launch.reason);
}

void MenuCommands::toolClick(const BuiltInTool &tool)
{
    // A tool this system has no counterpart of starts nothing, silently.
    if (const std::optional<QString> line = toolCommandLine(tool, m_isProgram))
        if (const Launch launch = LaunchCommandLine(m_services.processes(), *line, m_isProgram);
            launch.failed)
            Q_EMIT programNotStarted(*line, launch.reason);
}

RegistrationDialog *MenuCommands::registrationDialog() const
{
    // A destroyed dialog leaves a null pointer here, and the cast of null gives null.
    return qobject_cast<RegistrationDialog *>(m_registrationDialog.data());
}

ExitDialog *MenuCommands::exitDialog() const
{
    return qobject_cast<ExitDialog *>(m_exitDialog.data());
}

} // namespace ravix
