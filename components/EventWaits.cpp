/*
 * Runs another program, or pauses, while the event loop keeps turning. RunWithEvents sets up a
 * QProcess, spins processEvents until the child stops running, a single-shot deadline fires or the
 * application terminates, then ends whatever still runs through EndChild and turns the outcome
 * into a ChildResult. WaitWithEvents spins the same way around a single-shot timer. Both read
 * termination through ApplicationEnding, so a null Application never ends a wait early.
 */
#include "components/EventWaits.h"

#include "components/Application.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool ApplicationEnding() { return Application && Application->Terminated(); }

// Asks the child (its whole session, when it has one) to end, then makes it.
void EndChild(QProcess& process, bool ownSession)
{
    const pid_t pid = pid_t(process.processId());
    // processId is 0 once the child is gone; kill with -0 would signal our own process group, so
    // this guard also keeps us from ending ourselves.
    if (process.state() == QProcess::NotRunning || pid <= 0) return;
    // A negative pid addresses the process group that the child leads after setsid, so the signal
    // reaches what it started in that group.
    if (ownSession)
        ::kill(-pid, SIGTERM);
    else
        process.terminate();
    // SIGTERM gets one second, then SIGKILL one more, so ending a child here takes at most about
    // two seconds.
    if (process.waitForFinished(1000)) return;
    if (ownSession)
        ::kill(-pid, SIGKILL);
    else
        process.kill();
    process.waitForFinished(1000);
}

}  // namespace

ChildResult RunWithEvents(const QString& program, const QStringList& arguments, const ChildOptions& options)
{
    if (ApplicationEnding() && options.endWithApplication) return {ChildEnd::Stopped, -1};

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!options.workingFolder.isEmpty()) process.setWorkingDirectory(options.workingFolder);
    if (!options.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : options.environment)
            environment.insert(QString::fromLocal8Bit(name), QString::fromLocal8Bit(value));
        process.setProcessEnvironment(environment);
    }
    // Runs in the child between fork and exec: async-signal-safe calls only.
    const pid_t parent = ::getpid();
    // Captured by value, since the modifier runs in the forked child.
    const bool ownSession = options.ownSession;
    const qint64 sizeLimit = options.fileSizeLimit;
    process.setChildProcessModifier([parent, ownSession, sizeLimit] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);  // we died before the request
        if (ownSession) ::setsid();
        // We ignore the file-size signal; the child gets it back as usual.
        struct sigaction usual {};
        // An ignored disposition would survive exec, so the default is restored; that default is
        // what ends the child at the size limit.
        usual.sa_handler = SIG_DFL;
        ::sigaction(SIGXFSZ, &usual, nullptr);
        if (sizeLimit > 0) {
            // Soft and hard limits are equal, so the child cannot raise its bound.
            const rlimit limit{rlim_t(sizeLimit), rlim_t(sizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    if (options.output) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [&] { options.output(process.readAllStandardOutput()); });
    } else {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    process.start();
    if (!process.waitForStarted(-1)) return {ChildEnd::NotStarted, -1};

    QElapsedTimer elapsed;
    elapsed.start();
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Ended here: a modal box opened meanwhile may hold the loop below.
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        timedOut = true;
        EndChild(process, options.ownSession);
    });
    if (options.timeLimitMs > 0) deadline.start(options.timeLimitMs);
    // Each pass sleeps until an event comes: the child's end, the deadline,
    // input, a timer of the game.
    while (process.state() != QProcess::NotRunning && !timedOut && !ApplicationEnding())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    deadline.stop();

    bool stopped = false;
    if (process.state() != QProcess::NotRunning) {
        if (!options.endWithApplication) {
            // Without endWithApplication the remaining time is waited for without events: with a
            // 5000 ms limit and 3200 ms gone, up to 1800 ms; with no limit, left is -1 and the
            // wait has no bound.
            const qint64 left = options.timeLimitMs > 0 ? options.timeLimitMs - elapsed.elapsed() : -1;
            if (left != 0 && !process.waitForFinished(left < 0 ? -1 : int(std::max<qint64>(left, 1))))
                timedOut = true;
        } else {
            stopped = true;
        }
        EndChild(process, options.ownSession);
    }
    // Collects what was written after the last readyRead signal, including output from just before
    // a kill.
    if (options.output) options.output(process.readAllStandardOutput());
    // Ends caused here are reported before the exit status is read, so a SIGTERM or SIGKILL sent
    // by EndChild is never reported as Killed.
    if (timedOut) return {ChildEnd::TimedOut, -1};
    if (stopped) return {ChildEnd::Stopped, -1};
    // After a crash Qt's exit code holds the signal's number.
    if (process.exitStatus() != QProcess::NormalExit) return {ChildEnd::Killed, -1, process.exitCode()};
    return {ChildEnd::Exited, process.exitCode()};
}

void WaitWithEvents(int milliseconds)
{
    bool due = false;
    QTimer timer;
    timer.setSingleShot(true);
    // PreciseTimer keeps the pause close to the milliseconds asked for, where a coarse timer may
    // be off by several percent.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&due] { due = true; });
    timer.start(milliseconds);
    while (!due && !ApplicationEnding())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
