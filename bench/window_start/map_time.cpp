// One start of a window program, timed from outside: watches the X root for
// the first top-level window mapped, starts the program pinned to one core,
// and prints the milliseconds from its start to that MapNotify; after the
// window has idled for a while, its memory (PSS and RSS in kB, from
// /proc/<pid>/smaps_rollup). Then it ends the program it started.
//
//   map_time CORE IDLE_MS PROGRAM [ARGS...]
//   prints: map_ms pss_kb rss_kb
#include <X11/Xlib.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long SmapsField(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string name;
    long kb = -1;
    std::string unit;
    while (in >> name) {
        if (name == field + ":") {
            in >> kb;
            return kb;
        }
        std::getline(in, unit);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: map_time CORE IDLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int core = std::atoi(argv[1]);
    const int idleMs = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_time: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Without a window manager every top-level window is a child of the root.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0) {
        if (!XPending(display)) {
            // A program that ends, or maps nothing in ten seconds, is no run.
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid || NowMs() - start > 10000) {
                kill(pid, SIGKILL);
                std::fprintf(stderr, "map_time: %s mapped no window\n", argv[3]);
                return 1;
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Menus and tooltips are override-redirect; the main window is not.
        if (event.type == MapNotify && !event.xmap.override_redirect)
            mapped = NowMs() - start;
    }
    usleep(static_cast<useconds_t>(idleMs) * 1000);
    const long pss = SmapsField(pid, "Pss");
    const long rss = SmapsField(pid, "Rss");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("%.2f %ld %ld\n", mapped, pss, rss);
    XCloseDisplay(display);
    return 0;
}
