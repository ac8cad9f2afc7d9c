#include "game/OlderFiles.h"

#include "components/SysUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

const QStringList& OlderProgramNames()
{
    static const QStringList names = {
        QStringLiteral("tarnelkwols"),
        QStringLiteral("TarnelKwols"),
        QStringLiteral("tarnelkwolsprogect"),
        QStringLiteral("TarnelKwols-0.9BETA"),
    };
    return names;
}

ProgramFile RunningProgramFile()
{
    ProgramFile file;
    struct stat status {};
    if (::stat("/proc/self/exe", &status) == 0) {
        file.identified = true;
        file.device = status.st_dev;
        file.inode = status.st_ino;
    } else if (const QStringList arguments = QCoreApplication::arguments(); !arguments.isEmpty()) {
        file.name = QFileInfo(arguments.first()).fileName();
    }
    return file;
}

namespace {

// Whether the entry at path is the running program (a link to it counts).
bool IsRunningProgram(const QString& path, const QString& name, const ProgramFile& running)
{
    if (!running.identified) return !running.name.isEmpty() && name == running.name;
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && status.st_dev == running.device &&
           status.st_ino == running.inode;
}

}  // namespace

void MoveOlderProgramFiles(const QString& programFolder, const ProgramFile& running)
{
    const QString oldFolder = programFolder + QStringLiteral("old");
    if (!DirectoryExists(oldFolder)) CreateDir(oldFolder);  // a failure shows in mv
    for (const QString& name : OlderProgramNames()) {
        const QString source = programFolder + name;
        if (!FileExists(source) || IsRunningProgram(source, name, running)) continue;
        // An entry of that name already in "old" is kept under mv's next
        // numbered name (name.~1~, ...); with -T the destination is never a
        // folder to move into, so a folder does not end up nested.
        RunProgram(QStringLiteral("mv"),
                   {QStringLiteral("--backup=numbered"), QStringLiteral("-T"), source, oldFolder + u'/' + name});
    }
}
