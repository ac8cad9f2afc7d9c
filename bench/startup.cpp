// How long the game takes to show its main window, and how much memory it
// holds then, next to a minimal Qt window program (bench/minimal_window).
//
//   startup [--runs N] [--check] [--verbose] [--game PATH] [--minimal PATH]
//
// Needs an X server ($DISPLAY), normally Xvfb. Both programs are copied into
// a fresh temporary folder and started from there, one after the other
// (the pair's order swaps each time), N times each after one unmeasured
// start of each. A run lasts from just before the process is spawned until
// the X server reports its main window mapped: a MapNotify on the root
// window for a window whose _NET_WM_PID is the child's. At that moment the
// child's VmRSS is read, then the child is killed. The game tidies its
// program folder at start-up (it makes "old" and moves older programs into
// it), which is why it never runs from the build folder here.
//
// Prints the medians of both programs and the median of the per-pair
// ratios. With --check the exit code is 1 when the start-up ratio is above
// 1.15 or the memory ratio above 1.2.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kMaxTimeRatio = 1.15;
constexpr double kMaxMemoryRatio = 1.2;
constexpr int kTimeoutMs = 30000;

struct Sample {
    double ms;
    long rssKb;
    double cpuMs;  // on-CPU time of all its threads by then
};

bool childOutput = false;

// A window may be gone before its property is read; that is no error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = long(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Less disturbed by other load on the machine than the wall-clock time.
double CpuMs(pid_t pid)
{
    double ns = 0;
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        if (schedstat >> runNs) ns += runNs;
    }
    return ns / 1e6;
}

void EndChild(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Starts the program and waits for the X server to map its window.
std::optional<Sample> StartOnce(Display* display, Atom pidAtom, const fs::path& program)
{
    // Events left from the previous run (its windows' unmapping) go first.
    XSync(display, False);
    while (XPending(display)) {
        XEvent stale;
        XNextEvent(display, &stale);
    }

    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!childOutput) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    const Clock::time_point deadline = start + std::chrono::milliseconds(kTimeoutMs);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect) continue;
            const Clock::time_point mapped = Clock::now();
            if (WindowPid(display, event.xmap.window, pidAtom) != pid) continue;
            const long rss = ResidentKb(pid);
            const double cpu = CpuMs(pid);
            EndChild(pid);
            return Sample{std::chrono::duration<double, std::milli>(mapped - start).count(), rss, cpu};
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before showing a window\n", path.c_str());
            return std::nullopt;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            std::fprintf(stderr, "%s showed no window in %d ms\n", path.c_str(), kTimeoutMs);
            EndChild(pid);
            return std::nullopt;
        }
        // Wakes on the X server's next event; the short bound only notices
        // a child that died without a window.
        poll(&fd, 1, int(std::min<long long>(left, 250)));
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A private copy of each program in a folder of its own, removed at the end.
class ProgramFolder {
public:
    ProgramFolder()
    {
        std::string name = (fs::temp_directory_path() / "tk-startup-XXXXXX").string();
        if (!mkdtemp(name.data())) throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        folder_ = name;
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path Copy(const fs::path& program, const char* name) const
    {
        const fs::path copy = folder_ / name;
        fs::copy_file(program, copy);
        return copy;
    }

private:
    fs::path folder_;
};

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 15;
    bool check = false, verbose = false;
    fs::path game = TK_GAME_PROGRAM, minimal = TK_MINIMAL_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--game" && i + 1 < argc) game = argv[++i];
        else if (arg == "--minimal" && i + 1 < argc) minimal = argv[++i];
        else if (arg == "--check") check = true;
        else if (arg == "--verbose") verbose = childOutput = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--check] [--verbose] [--game PATH] [--minimal PATH]\n",
                         argv[0]);
            return 2;
        }
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display; run it under xvfb-run\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    setenv("QT_QPA_PLATFORM", "xcb", 1);  // a test environment may ask for offscreen

    ProgramFolder folder;
    // The game's copy bears its own name: an older program's name would be
    // moved into "old" by its first start.
    const fs::path programs[2] = {folder.Copy(game, "tarnel-kwols"), folder.Copy(minimal, "minimal-window")};
    const char* names[2] = {"game", "minimal"};

    for (const fs::path& p : programs)  // unmeasured: loads the libraries into the page cache
        if (!StartOnce(display, pidAtom, p)) return 2;

    std::vector<Sample> samples[2];
    std::vector<double> timeRatios, memoryRatios, cpuRatios;
    for (int run = 0; run < runs; ++run) {
        Sample pair[2];
        for (int k = 0; k < 2; ++k) {
            const int which = (run + k) % 2;  // game first, then minimal first, ...
            const std::optional<Sample> s = StartOnce(display, pidAtom, programs[which]);
            if (!s) return 2;
            pair[which] = *s;
            samples[which].push_back(*s);
        }
        timeRatios.push_back(pair[0].ms / pair[1].ms);
        memoryRatios.push_back(double(pair[0].rssKb) / double(pair[1].rssKb));
        cpuRatios.push_back(pair[0].cpuMs / pair[1].cpuMs);
        if (verbose)
            std::printf("run %2d: game %7.1f ms %7ld kB %6.1f cpu ms   minimal %7.1f ms %7ld kB %6.1f cpu ms\n",
                        run + 1, pair[0].ms, pair[0].rssKb, pair[0].cpuMs, pair[1].ms, pair[1].rssKb, pair[1].cpuMs);
    }
    XCloseDisplay(display);

    std::printf("%d starts of each, to the main window's MapNotify\n", runs);
    std::printf("%-8s %12s %12s %12s\n", "", "median ms", "median kB", "median cpu");
    for (int k = 0; k < 2; ++k) {
        std::vector<double> ms, kb, cpu;
        for (const Sample& s : samples[k]) {
            ms.push_back(s.ms);
            kb.push_back(double(s.rssKb));
            cpu.push_back(s.cpuMs);
        }
        std::printf("%-8s %12.1f %12.0f %12.1f\n", names[k], Median(ms), Median(kb), Median(cpu));
    }
    const double timeRatio = Median(timeRatios), memoryRatio = Median(memoryRatios);
    const bool ok = timeRatio <= kMaxTimeRatio && memoryRatio <= kMaxMemoryRatio;
    std::printf("ratio game/minimal (median of pairs): start-up %.3f (goal <= %.2f), memory %.3f (goal <= %.2f) %s\n",
                timeRatio, kMaxTimeRatio, memoryRatio, kMaxMemoryRatio, ok ? "ok" : "ABOVE GOAL");
    std::printf("on-CPU time ratio (not judged; less swayed by other load): %.3f\n", Median(cpuRatios));
    return check && !ok ? 1 : 0;
}
