// Keeps the game's pace honest: runs the real Timer1 with the game step and
// the window's repaint at fixed intervals and reports the tick periods and
// the CPU time they cost.
//
//   ticks [--ticks N] [--intervals 5,50,100] [--check]
//
// Both computer players play at their best so the rallies go on; a goal's
// box is answered at once and the next serve follows. The speed-up is
// undone after each step so the interval stays the one measured. With
// --check the exit code is 1 when a mean period is more than 2% off its
// interval or a 99th-percentile gap exceeds 1.5 intervals.

#include "components/Application.h"
#include "game/About.h"
#include "game/TarnelKwols.h"
#include "game/Windows.h"
#include "game/uHelp.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"
#include "update/update.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

double ThreadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double ProcessCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Times every repaint of a window: Qt paints the dirty widgets into the
// window's back buffer and flushes it to the screen on an update request.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest) return QApplication::notify(receiver, event);
        const double start = ThreadCpuMicroseconds();
        const bool result = QApplication::notify(receiver, event);
        repaintCpu += ThreadCpuMicroseconds() - start;
        ++repaints;
        return result;
    }
    double repaintCpu = 0;
    long repaints = 0;
};

struct Result {
    int interval;
    int ticks;
    double meanPeriod, p99Gap, maxGap;
    double stepCpuPerTick, repaintCpuPerTick, processCpuPerTick;
    long repaints;
    int serves;
};

Result Measure(TimedApplication& app, int interval, int ticks)
{
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> at;
    at.reserve(size_t(ticks) + 1);
    double stepCpu = 0;
    int serves = 0;

    Form1->MenuItem4Click(nullptr);  // New Game: ball in the middle, counts at 0
    Form1->Timer1->SetInterval(interval);
    Form1->Timer1->OnTimer = [&](TObject*) {
        at.push_back(Clock::now());
        const double start = ThreadCpuMicroseconds();
        Form1->Timer1Timer(Form1->Timer1);
        if (!Form1->Timer1->Enabled() && int(at.size()) <= ticks) {  // a goal: serve again
            Form1->BtnStartClick(nullptr);
            ++serves;
        }
        Form1->Timer1->SetInterval(interval);
        stepCpu += ThreadCpuMicroseconds() - start;
        if (int(at.size()) > ticks) {
            Form1->Timer1->SetEnabled(false);
            QCoreApplication::exit(0);
        }
    };
    app.repaintCpu = 0;
    app.repaints = 0;
    const double processStart = ProcessCpuMicroseconds();
    Form1->BtnStartClick(nullptr);
    QApplication::exec();
    const double processCpu = ProcessCpuMicroseconds() - processStart;

    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count());
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / double(gaps.size());
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[std::min(sorted.size() - 1, size_t(0.99 * double(sorted.size())))];
    const double n = double(gaps.size());
    return {interval,         int(gaps.size()),   mean,
            p99,              sorted.back(),      stepCpu / n,
            app.repaintCpu / n, processCpu / n,   app.repaints,
            serves};
}

std::vector<int> ParseIntervals(const char* text)
{
    std::vector<int> intervals;
    for (const QString& part : QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts))
        intervals.push_back(part.toInt());
    return intervals;
}

}  // namespace

int main(int argc, char* argv[])
{
    int ticks = 2000;
    bool check = false;
    std::vector<int> intervals{5, 50, 100};
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--ticks" && i + 1 < argc) ticks = std::max(10, atoi(argv[++i]));
        else if (arg == "--intervals" && i + 1 < argc) intervals = ParseIntervals(argv[++i]);
        else if (arg == "--check") check = true;
        else {
            std::fprintf(stderr, "usage: %s [--ticks N] [--intervals 5,50,100] [--check]\n", argv[0]);
            return 2;
        }
    }

    qputenv("QT_NO_GLIB", "1");  // the event loop the program runs
    TimedApplication qtApplication(argc, argv);
    TApplication application;
    Testing::SetModalResponder([](const Testing::ModalRequest&) { return Testing::ModalAnswer{}; });
    Application->Initialize();
    CreateGameWindows(*Application);
    frmops->P1Auto->SetChecked(true);
    frmops->P2Auto->SetChecked(true);
    frmops->P1IQ->SetPosition(4);
    frmops->P2IQ->SetPosition(4);
    Form1->MenuItem10Click(nullptr);  // Expert: serves with a vertical speed
    Form1->Show();
    QCoreApplication::processEvents();

    std::printf("platform %s, %d ticks per interval\n", qPrintable(QGuiApplication::platformName()), ticks);
    std::printf("%8s %7s %10s %9s %9s %11s %13s %13s %9s %7s\n", "interval", "ticks", "mean ms", "p99 ms",
                "max ms", "step us", "repaint us", "process us", "repaints", "serves");
    bool ok = true;
    for (int interval : intervals) {
        if (interval <= 0) continue;
        const Result r = Measure(qtApplication, interval, ticks);
        const bool paced = std::abs(r.meanPeriod - interval) <= 0.02 * interval && r.p99Gap <= 1.5 * interval;
        ok = ok && paced;
        std::printf("%8d %7d %10.3f %9.3f %9.3f %11.1f %13.1f %13.1f %9ld %7d %s\n", r.interval, r.ticks,
                    r.meanPeriod, r.p99Gap, r.maxGap, r.stepCpuPerTick, r.repaintCpuPerTick, r.processCpuPerTick,
                    r.repaints, r.serves, paced ? "ok" : "OFF PACE");
        std::fflush(stdout);
    }
    std::printf("step, repaint and process: CPU time per tick\n");
    return check && !ok ? 1 : 0;
}
