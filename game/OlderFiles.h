#pragma once
// Older versions of the game left their programs beside ours under a few
// fixed names; start-up moves them into the "old" sub-folder.

#include <QString>
#include <QStringList>

// The names older versions used, in the order they are moved.
const QStringList& OlderProgramNames();

// Makes programFolder + "old" when it is no folder, then hands each older
// name that exists there to the system's mv, one argument per path. What
// "old" already holds under that name is kept under a numbered name.
// programFolder ends with "/". Nothing is reported.
void MoveOlderProgramFiles(const QString& programFolder);
