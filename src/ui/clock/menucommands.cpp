#include "menucommands.h"

#include "exitdialog.h"
#include "launcher.h"
#include "onedialog.h"
#include "registrationdialog.h"

#include <QAction>
#include <QMenu>

namespace ravix {

MenuCommands::MenuCommands(SharedState &state, SettingsStore &store, const Services &services,
                           QWidget *window, QMenu *menu, std::function<void()> applyAppList, QObject *parent)
    : QObject(parent), m_state(state), m_store(store), m_services(services), m_window(window),
      m_applyAppList(std::move(applyAppList))
{
    setObjectName(QStringLiteral("MenuCommands"));
    const auto item = [menu](const QString &name) { return menu->findChild<QAction *>(name); };
    const auto onItem = [this, &item](const QString &name, auto handler) {
        if (QAction *action = item(name))
            connect(action, &QAction::triggered, this, handler);
    };
    onItem(QStringLiteral("SetIni"), [this] { SetIniClick(); });
    onItem(QStringLiteral("AddApp"), [this] { AddAppClick(); });
    onItem(QStringLiteral("QuitWindows"), [this] { QuitWindowsClick(); });
    for (const BuiltInTool &tool : builtInTools())
        onItem(QString::fromLatin1(tool.itemName), [this, &tool] { toolClick(tool); });
    for (int slot = 1; slot <= kAppSlotCount; ++slot) {
        const QAction *program = item(QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0')));
        onItem(QStringLiteral("AP%1").arg(slot, 2, 10, QLatin1Char('0')),
               [this, program] { APexe(program); });
    }
}

void MenuCommands::SetIniClick()
{
    if (!m_makeSettingsDialog)
        return;
    if (QWidget *dialog = openOneDialog(m_state.runtime, [this] { return m_makeSettingsDialog(m_window); }))
        m_settingsDialog = dialog;
}

void MenuCommands::AddAppClick()
{
    if (TForm3 *dialog = openOneDialog(
            m_state.runtime, [this] { return new TForm3(m_state, m_store, m_applyAppList, m_window); }))
        m_registrationDialog = dialog;
}

void MenuCommands::QuitWindowsClick()
{
    if (TForm4 *dialog = openOneDialog(
            m_state.runtime, [this] { return new TForm4(m_state.runtime, m_services.session(), m_window); }))
        m_exitDialog = dialog;
}

void MenuCommands::Label1DblClick()
{
    if (m_state.settings.EW1 != 0)
        QuitWindowsClick();
}

void MenuCommands::APexe(const QAction *item)
{
    bool ok = false;
    const int slot = item ? item->data().toInt(&ok) : 0;
    if (!ok || slot < 1 || slot > kAppSlotCount)
        return;
    LaunchCommandLine(m_services.processes(), m_state.apps[size_t(slot - 1)].path, isProgram);
}

void MenuCommands::toolClick(const BuiltInTool &tool)
{
    if (const std::optional<QString> line = toolCommandLine(tool, isProgram))
        LaunchCommandLine(m_services.processes(), *line, isProgram);
}

TForm3 *MenuCommands::registrationDialog() const
{
    return qobject_cast<TForm3 *>(m_registrationDialog.data());
}

TForm4 *MenuCommands::exitDialog() const
{
    return qobject_cast<TForm4 *>(m_exitDialog.data());
}

} // namespace ravix
