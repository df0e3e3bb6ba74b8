#include "launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

namespace ravix {

int programProblem(const QString &candidate)
{
    if (candidate.isEmpty())
        return ENOENT;
    if (!candidate.contains(u'/'))
        return QStandardPaths::findExecutable(candidate).isEmpty() ? ENOENT : 0;
    const QFileInfo info(candidate);
    if (!info.exists())
        return ENOENT;
    if (info.isDir())
        return EISDIR;
    return info.isFile() && info.isExecutable() ? 0 : EACCES;
}

bool isRunnableProgram(const QString &candidate)
{
    return programProblem(candidate) == 0;
}

QString systemReason(int error)
{
    char buffer[256];
    // The GNU strerror_r, which may return a text of its own instead of filling the buffer.
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// No path on this system is longer than PATH_MAX bytes with its closing zero, nor any name
// in it longer than NAME_MAX bytes. A prefix past either limit names no program, and no
// longer prefix can, as each holds it whole.
constexpr qsizetype kMaxPathBytes = PATH_MAX - 1;
constexpr qsizetype kMaxNameBytes = NAME_MAX;

// The character's share of the path's bytes (file names are UTF-8): a surrogate is half of
// a four-byte character.
qsizetype utf8Bytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    return c.isSurrogate() ? 2 : 3;
}

qsizetype firstNonBlank(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text.at(start)))
        ++start;
    return start;
}

// Calls `visit(prefix, end)` for every prefix of the unquoted line from `start` that ends
// at a blank, shortest first, then for the whole line, as long as a path can be and
// `visit` asks for more. The limits keep a long line from being looked up prefix by
// prefix: only the prefixes within them are copied and tried.
template<typename Visit> void forEachCandidate(const QString &text, qsizetype start, Visit &&visit)
{
    qsizetype pathBytes = 0;
    qsizetype nameBytes = 0;
    for (qsizetype i = start;; ++i) {
        const bool end = i == text.size();
        if (i > start && (end || isBlank(text.at(i))) && !isBlank(text.at(i - 1)) &&
            !visit(text.mid(start, i - start), i))
            return;
        if (end)
            return;
        // Every longer prefix holds the character at i.
        const QChar c = text.at(i);
        pathBytes += utf8Bytes(c);
        nameBytes = c == u'/' ? 0 : nameBytes + utf8Bytes(c);
        if (pathBytes > kMaxPathBytes || nameBytes > kMaxNameBytes)
            return;
    }
}

} // namespace

std::optional<CommandLine> splitCommandLine(const QString &text, const ProgramTest &isProgram)
{
    const qsizetype start = firstNonBlank(text);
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

    std::optional<CommandLine> found;
    forEachCandidate(text, start, [&](const QString &prefix, qsizetype end) {
        if (!isProgram(prefix))
            return true;
        found = CommandLine{prefix, QProcess::splitCommand(text.mid(end))};
        return false;
    });
    return found;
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

Launch LaunchCommandLine(ProcessStarter &processes, const QString &text, const ProgramTest &isProgram)
{
    const qsizetype start = firstNonBlank(text);
    if (start == text.size())
        return {};
    if (const std::optional<CommandLine> line = splitCommandLine(text, isProgram)) {
        const ProcessStart started = processes.startDetached(line->program, line->arguments);
        return {!started, started.error};
    }
    // A quoted name is taken as written: only an empty one comes here, which names nothing.
    int problem = ENOENT;
    if (text.at(start) != u'"')
        forEachCandidate(text, start, [&problem](const QString &prefix, qsizetype) {
            const int found = programProblem(prefix);
            if (found == ENOENT || found == 0)
                return true;
            problem = found;
            return false;
        });
    return {true, systemReason(problem)};
}

} // namespace ravix
