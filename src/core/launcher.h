// How the clock turns a command line from its menu into a program and its arguments.
// The whole text is the command line: nothing of it ever reaches a shell, so `;`, `$()`
// and globs in a registered path stay literal. The program is found at the beginning of
// the line the way the registered paths were written for: a quoted program is taken as
// it stands; an unquoted one that contains blanks is tried prefix by prefix at each
// blank, shortest first, and the first prefix naming a runnable program wins, so a path
// picked with the browse button works unquoted, blanks and all. A prefix longer than a path
// can be (PATH_MAX bytes, NAME_MAX for each name in it) names nothing, and the search ends
// there: however long the line, only its first few thousand characters are looked up.
#pragma once

#include "processstarter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

namespace ravix {

struct CommandLine
{
    QString program;
    QStringList arguments;
    bool operator==(const CommandLine &) const = default;
};

// Whether a candidate program (a path with a slash, or a bare name looked up on PATH)
// can be started.
using ProgramTest = std::function<bool(const QString &candidate)>;

// The test the clock uses: an executable regular file, or a program found on PATH.
bool isRunnableProgram(const QString &candidate);

// Why the clock's test refuses a candidate, as an errno value: ENOENT (nothing there, or no
// such program on PATH), EISDIR (a folder), EACCES (not an executable file); 0 when the
// test takes it.
int programProblem(const QString &candidate);

// The program and its arguments of a command line, or nothing when no program can be
// found in it (an empty line, an empty quoted name, or no prefix naming a program).
// The arguments after the program are split as QProcess::splitCommand splits them.
[[nodiscard]] std::optional<CommandLine> splitCommandLine(const QString &text, const ProgramTest &isProgram);

// The built-in tools of the programs submenu, in the order of their switches GAP1..GAP6.
enum class Tool
{
    Notepad,
    Explorer,
    ControlPanel,
    DriveSpace,
    ScanDisk,
    Defrag
};
constexpr int kToolCount = 6;

// Each tool has the command line of the classic tool, tried first, and then the desktop
// programs that do the same job here, tried in order. The disk defragmenter has no
// counterpart.
struct BuiltInTool
{
    Tool tool;
    const char *commandLine; // the classic tool's command line
    std::span<const char *const> alternatives;
};

// Every tool, in the order of Tool.
std::span<const BuiltInTool> builtInTools();
const BuiltInTool &builtInTool(Tool tool);

// The command line to start for a tool: the classic one when it names a program, else
// the first alternative that does, else nothing.
[[nodiscard]] std::optional<QString> toolCommandLine(const BuiltInTool &tool, const ProgramTest &isProgram);

// What came of a command line: whether it started a program and, when it did not, why
// (the system's words, in the user's language where the C library has them). An empty
// line starts nothing and is no failure.
struct [[nodiscard]] Launch
{
    bool failed = false;
    QString reason;
};

// Starts a command line from the clock's menu or link label: the program found at the
// beginning of the line, detached, never through a shell. A line in which no program can
// be found starts nothing; the reason is then that of the first prefix that names
// something the test refuses (a folder, a file that is not executable), or else that
// nothing of that name is there.
Launch LaunchCommandLine(ProcessStarter &processes, const QString &text,
                         const ProgramTest &isProgram = isRunnableProgram);

// The system's words for an errno value.
QString systemReason(int error);

} // namespace ravix
