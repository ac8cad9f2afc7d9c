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
        if (FileExists(source)) RunProgram(QStringLiteral("mv"), {source, oldFolder + u'/' + name});
    }
}
