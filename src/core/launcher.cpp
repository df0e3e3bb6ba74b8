#include "launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <array>

namespace ravix {

bool isRunnableProgram(const QString &candidate)
{
    if (candidate.isEmpty())
        return false;
    if (candidate.contains(u'/')) {
        const QFileInfo info(candidate);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(candidate).isEmpty();
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

std::optional<CommandLine> splitCommandLine(const QString &text, const ProgramTest &isProgram)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text.at(start)))
        ++start;
    if (start == text.size())
        return std::nullopt;

    if (text.at(start) == u'"') {
        // A quoted program is taken as written; an unterminated quote runs to the end.
        const qsizetype close = text.indexOf(u'"', start + 1);
        const qsizetype end = close < 0 ? text.size() : close;
        const QString program = text.mid(start + 1, end - start - 1);
        if (program.isEmpty())
            return std::nullopt;
        const QString rest = close < 0 ? QString() : text.mid(close + 1);
        return CommandLine{program, QProcess::splitCommand(rest)};
    }

    // Unquoted: every prefix ending at a blank, shortest first, then the whole line.
    for (qsizetype i = start; i <= text.size(); ++i) {
        if (i < text.size() && !isBlank(text.at(i)))
            continue;
        const QString prefix = text.mid(start, i - start);
        if (!prefix.isEmpty() && !isBlank(prefix.back()) && isProgram(prefix))
            return CommandLine{prefix, QProcess::splitCommand(text.mid(i))};
    }
    return std::nullopt;
}

namespace {

constexpr std::array<const char *, 9> kTextEditors = {
    "gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "xed", "pluma", "featherpad", "leafpad"};
constexpr std::array<const char *, 7> kFileManagers = {"nautilus", "thunar", "pcmanfm", "pcmanfm-qt",
                                                       "dolphin",  "nemo",   "caja"};
constexpr std::array<const char *, 6> kSettings = {"gnome-control-center", "xfce4-settings-manager",
                                                   "systemsettings",       "lxqt-config",
                                                   "cinnamon-settings",    "mate-control-center"};
constexpr std::array<const char *, 3> kDiskUsage = {"baobab", "filelight", "qdirstat"};
constexpr std::array<const char *, 3> kDiskCheck = {"gnome-disks", "partitionmanager", "gparted"};

constexpr std::array<BuiltInTool, kToolCount> kTools = {{
    {Tool::Notepad, "Notepad.exe", kTextEditors},
    {Tool::Explorer, "Explorer.exe", kFileManagers},
    {Tool::ControlPanel, "Control.exe", kSettings},
    {Tool::DriveSpace, "Drvspace.exe", kDiskUsage},
    {Tool::ScanDisk, "Scandskw.exe", kDiskCheck},
    {Tool::Defrag, "Defrag.exe", {}},
}};
static_assert([] {
    for (size_t i = 0; i < kTools.size(); ++i)
        if (kTools[i].tool != Tool(i))
            return false;
    return true;
}());

} // namespace

std::span<const BuiltInTool> builtInTools()
{
    return kTools;
}

const BuiltInTool &builtInTool(Tool tool)
{
    return kTools[size_t(tool)];
}

std::optional<QString> toolCommandLine(const BuiltInTool &tool, const ProgramTest &isProgram)
{
    const QString classic = QString::fromLatin1(tool.commandLine);
    if (splitCommandLine(classic, isProgram))
        return classic;
    for (const char *alternative : tool.alternatives) {
        const QString line = QString::fromLatin1(alternative);
        if (isProgram(line))
            return line;
    }
    return std::nullopt;
}

void LaunchCommandLine(ProcessStarter &processes, const QString &text, const ProgramTest &isProgram)
{
    if (const std::optional<CommandLine> line = splitCommandLine(text, isProgram))
        (void)processes.startDetached(line->program, line->arguments);
}

} // namespace ravix
