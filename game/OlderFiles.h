#pragma once
// Older versions of the game left their programs beside ours under a few
// fixed names; start-up moves them into the "old" sub-folder.

#include <QString>
#include <QStringList>

#include <sys/types.h>

// The names older versions used, in the order they are moved.
const QStringList& OlderProgramNames();

// The running program's own file: by device and inode when the system
// names it (/proc/self/exe), else only by its file name.
struct ProgramFile {
    bool identified = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString name;
};
ProgramFile RunningProgramFile();

// Makes programFolder + "old" when it is no folder, then hands each older
// name that exists there to the system's mv, one argument per path. What
// "old" already holds under that name is kept under a numbered name. The
// running program's own file is never moved, whatever it is called: a
// program that moved itself could not be started again by the same path.
// programFolder ends with "/". Nothing is reported.
void MoveOlderProgramFiles(const QString& programFolder, const ProgramFile& running = RunningProgramFile());
