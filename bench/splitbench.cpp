// How long the menu takes to find the program in a registered command line that is as
// long as the path box allows (32,766 characters), with the clock's own program test
// (each prefix looked up on the disk or on PATH).
//
//   bench_split [REPEATS [LINE]]   for each line (or line LINE, 1 to 3): the best of
//                                  REPEATS splits (default 5), in CPU milliseconds of this
//                                  thread
//
// `valgrind --tool=callgrind --toggle-collect='ravix::splitCommandLine*' bench_split 1 LINE`
// counts the instructions of one split of that line.
#include "launcher.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace ravix;

namespace {

double threadCpuMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int only = argc > 2 ? atoi(argv[2]) : 0;
    const struct
    {
        const char *name;
        QString text;
    } lines[] = {
        {"\"a \" x 16383 (bare names, looked up on PATH)", QStringLiteral("a ").repeated(16383)},
        {"\"a/a \" x 8191 (paths)", QStringLiteral("a/a ").repeated(8191)},
        {"\"sh \" + \"a \" x 16381 (a program, then arguments)",
         QStringLiteral("sh ") + QStringLiteral("a ").repeated(16381)},
    };
    int number = 0;
    for (const auto &line : lines) {
        if (++number != only && only != 0)
            continue;
        double best = 1e300;
        bool found = false;
        for (int i = 0; i < repeats; ++i) {
            const double before = threadCpuMs();
            found = splitCommandLine(line.text, isRunnableProgram).has_value();
            best = std::min(best, threadCpuMs() - before);
        }
        std::printf("%-52s %9.3f ms CPU%s\n", line.name, best, found ? "" : " (no program)");
    }
    return 0;
}
