#include "game/OlderFiles.h"

#include "components/SysUtils.h"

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

void MoveOlderProgramFiles(const QString& programFolder)
{
    const QString oldFolder = programFolder + QStringLiteral("old");
    if (!DirectoryExists(oldFolder)) CreateDir(oldFolder);  // a failure shows in mv
    for (const QString& name : OlderProgramNames()) {
        const QString source = programFolder + name;
        // An entry of that name already in "old" is kept under mv's next
        // numbered name (name.~1~, ...); with -T the destination is never a
        // folder to move into, so a folder does not end up nested.
        if (FileExists(source))
            RunProgram(QStringLiteral("mv"), {QStringLiteral("--backup=numbered"), QStringLiteral("-T"), source,
                                               oldFolder + u'/' + name});
    }
}
