// How long a program takes from its start until the X server maps its first window:
// starts it RUNS times, each time waiting for the first map of a managed top-level window
// on the screen (with a window manager, the frame around the program's window), ends it
// again and prints the time in milliseconds and the CPU time the program had used by then
// (summed over its threads; unlike the time, it hardly moves with what else the machine
// runs), then the medians of both.
//
//   ravix_bench_firstmap RUNS COMMAND [ARGS...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

void drain(xcb_connection_t *c)
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(c))
        std::free(e);
}

// Waits up to `limit` for a map on the root window of a window that is not
// override-redirect (menus and tips are); true when one came.
bool waitForMap(xcb_connection_t *c, xcb_window_t root, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            bool mapped = false;
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                mapped = m->event == root && !m->override_redirect;
            }
            std::free(e);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(c))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, int(left.count()));
    }
}

// CPU time in ms that a process has used so far, summed over its threads.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = ::opendir(tasks.c_str());
    if (!dir)
        return 0;
    double ns = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double run = 0;
        if (stat >> run)
            ns += run;
    }
    ::closedir(dir);
    return ns / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void endChild(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::vector<double> times;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        drain(c);
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // What the program says is not part of the measurement.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execvp(argv[2], argv + 2);
            _exit(127);
        }
        const bool mapped = waitForMap(c, root, std::chrono::seconds(30));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double used = cpuMs(pid);
        endChild(pid);
        if (!mapped) {
            std::fprintf(stderr, "%s mapped no window within 30 s\n", argv[2]);
            return 1;
        }
        times.push_back(ms);
        cpu.push_back(used);
        std::printf("%.1f %.1f\n", ms, used);
        // The window manager unmaps and destroys the frame after the program has gone.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::printf("median %.1f %.1f\n", median(times), median(cpu));
    xcb_disconnect(c);
    return 0;
}
