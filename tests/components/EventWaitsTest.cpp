// Another program runs while our events go on; every wait has its bound, a
// child of its own session ends with everything it started, and the end of
// the application ends the waits.

#include "components/Application.h"
#include "components/EventWaits.h"
#include "components/SysUtils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// A process that still runs (a zombie does not).
bool Running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

TEST(RunWithEvents, ExitStatusesAndAMissingProgram)
{
    TApplication app;
    const ChildResult three = RunWithEvents(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")});
    EXPECT_EQ(three.end, ChildEnd::Exited);
    EXPECT_EQ(three.exitCode, 3);
    EXPECT_EQ(RunWithEvents(QStringLiteral("no-such-program-here"), {}).end, ChildEnd::NotStarted);
    const ChildResult killed = RunWithEvents(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")});
    EXPECT_EQ(killed.end, ChildEnd::Killed);
}

TEST(RunWithEvents, TimersTickWhileTheChildRuns)
{
    TApplication app;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    const ChildResult r = RunWithEvents(QStringLiteral("sleep"), {QStringLiteral("0.6")});
    EXPECT_EQ(r.end, ChildEnd::Exited);
    EXPECT_GE(ticks, 15);
}

// The limit ends the child and, with a session of its own, what it started.
TEST(RunWithEvents, TheTimeLimitEndsTheWholeSession)
{
    TApplication app;
    QTemporaryDir temp;
    const QString pidFile = temp.path() + QStringLiteral("/pid");
    ChildOptions options;
    options.timeLimitMs = 300;
    options.ownSession = true;
    QElapsedTimer t;
    t.start();
    const ChildResult r = RunWithEvents(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30 & echo $! > \"$1\"; wait"), QStringLiteral("sh"), pidFile},
        options);
    EXPECT_EQ(r.end, ChildEnd::TimedOut);
    EXPECT_LT(t.elapsed(), 3000);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t sleeper = pid_t(f.readAll().trimmed().toInt());
    ASSERT_GT(sleeper, 0);
    for (int i = 0; i < 40 && Running(sleeper); ++i) Sleep(50);
    EXPECT_FALSE(Running(sleeper)) << "the child's own child lives on";
}

// In a session of its own the child leads it and has no controlling
// terminal, so nothing in it can read from ours.
TEST(RunWithEvents, OwnSessionWithoutATerminal)
{
    TApplication app;
    QByteArray output;
    ChildOptions options;
    options.ownSession = true;
    options.output = [&](const QByteArray& bytes) { output += bytes; };
    ASSERT_EQ(RunWithEvents(QStringLiteral("cat"), {QStringLiteral("/proc/self/stat")}, options).end, ChildEnd::Exited);
    const QList<QByteArray> fields = output.mid(output.lastIndexOf(')') + 2).trimmed().split(' ');
    const QByteArray pid = output.left(output.indexOf(' '));
    ASSERT_GT(fields.size(), 4);
    EXPECT_EQ(fields[3], pid) << "session";
    EXPECT_EQ(fields[4], "0") << "controlling terminal";
}

// A file that the child writes holds the bound at most: the write past it
// ends the child with SIGXFSZ (which we ourselves ignore).
TEST(RunWithEvents, TheFileSizeBoundEndsTheChildAtTheBound)
{
    TApplication app;
    QTemporaryDir temp;
    const QString file = temp.path() + QStringLiteral("/out");
    ChildOptions options;
    options.fileSizeLimit = 10'000;
    const ChildResult r = RunWithEvents(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec head -c 1000000 /dev/zero > \"$1\""), QStringLiteral("sh"), file},
        options);
    EXPECT_EQ(r.end, ChildEnd::Killed);
    EXPECT_EQ(r.signal, SIGXFSZ);
    EXPECT_EQ(QFileInfo(file).size(), 10'000);
    // Without a bound the same child writes it all.
    EXPECT_EQ(RunWithEvents(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec head -c 1000000 /dev/zero > \"$1\""),
                                                  QStringLiteral("sh"), file})
                  .end,
              ChildEnd::Exited);
    EXPECT_EQ(QFileInfo(file).size(), 1'000'000);
}

// Every child, in a session of its own too, has asked the kernel to end it
// when we die, so a killed game leaves no child running.
TEST(RunWithEvents, EveryChildEndsWhenWeDie)
{
    TApplication app;
    const QString askKernel = QStringLiteral(
        "import ctypes, sys\n"
        "s = ctypes.c_int(0)\n"
        "ctypes.CDLL(None).prctl(2, ctypes.byref(s))\n"  // PR_GET_PDEATHSIG
        "print(s.value)\n");
    for (const bool ownSession : {false, true}) {
        QByteArray output;
        ChildOptions options;
        options.ownSession = ownSession;
        options.output = [&](const QByteArray& bytes) { output += bytes; };
        ASSERT_EQ(RunWithEvents(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), askKernel}, options).end,
                  ChildEnd::Exited);
        EXPECT_EQ(output.trimmed().toInt(), SIGKILL) << "own session: " << ownSession;
    }
}

// When the application is asked to end, a running child is ended at once,
// one that may finish is let finish, and no new one starts.
TEST(RunWithEvents, TheApplicationsEndStopsTheWait)
{
    TApplication app;
    QTimer::singleShot(100, [] { Application->Terminate(); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(RunWithEvents(QStringLiteral("sleep"), {QStringLiteral("30")}).end, ChildEnd::Stopped);
    EXPECT_LT(t.elapsed(), 3000);
    ChildOptions finish;
    finish.endWithApplication = false;
    finish.timeLimitMs = 5000;
    const ChildResult tidy = RunWithEvents(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; exit 4")}, finish);
    EXPECT_EQ(tidy.end, ChildEnd::Exited);
    EXPECT_EQ(tidy.exitCode, 4);
    EXPECT_EQ(RunWithEvents(QStringLiteral("true"), {}).end, ChildEnd::Stopped);
    t.restart();
    WaitWithEvents(5000);
    EXPECT_LT(t.elapsed(), 2500) << "the wait ran on after the application's end";
}

}  // namespace
