#pragma once
// Waiting without freezing the program: while another program runs, or a
// pause lasts, the event loop goes on, so windows repaint, timers tick and
// input is handled. A modal box opened meanwhile holds the wait until it is
// dismissed. When the application is asked to terminate, a wait ends at once.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

struct ChildOptions {
    QString workingFolder;
    // Added to (or replacing those of) our environment, for this child only.
    QList<QPair<QByteArray, QByteArray>> environment;
    // The child is ended after this long; 0 means no limit.
    int timeLimitMs = 0;
    // A session of its own: no controlling terminal, so nothing it runs can
    // ask for input on ours; it and everything it started end together.
    bool ownSession = false;
    // Ended at once when the application terminates. When false the child
    // may finish (within its time limit), waited for without events.
    bool endWithApplication = true;
    // The most bytes a file that it writes may hold (0: no bound). A write
    // past it ends the child at once with SIGXFSZ; the file keeps exactly
    // the bound.
    qint64 fileSizeLimit = 0;
    // Receives its standard output and error; unset, they go to ours.
    std::function<void(const QByteArray&)> output;
};

enum class ChildEnd {
    Exited,      // it ended by itself: exitCode holds its status
    NotStarted,  // it could not be started
    TimedOut,    // ended when its time limit passed
    Stopped,     // ended (or never started) because the application terminates
    Killed,      // ended by a signal that we did not send
};

struct ChildResult {
    ChildEnd end = ChildEnd::NotStarted;
    int exitCode = -1;
    int signal = 0;  // the signal that ended it, when Killed
};

// Starts a program found on the search path with exactly these arguments,
// no shell in between, its standard input empty, and handles events until
// it ends. The child asks the kernel to end it when we die (SIGKILL, also
// in a session of its own): a game that is killed leaves no child running.
// That covers the child alone, not what it starts; a script execs its last
// program for that. (A program with file capabilities, such as ping, may lose
// the request at its exec; its own bound ends it then.)
ChildResult RunWithEvents(const QString& program, const QStringList& arguments, const ChildOptions& options = {});

// Handles events for this long; returns early when the application
// terminates.
void WaitWithEvents(int milliseconds);
