#pragma once
// The update description "updates.txt" that the publisher puts on the
// update server: five lines, read by position.
//   0 "[TarnelKwolsUpdateFile]"   1 "Version=" n   2 "FileName=" name
//   3 "Message=" text             4 "[End]"        5... ignored

#include "components/Classes.h"

#include <QString>

// Its name, on the server and in the program folder.
inline constexpr char kUpdateDescriptionName[] = "updates.txt";

// The most of "updates.txt" that is read; a larger file does not match.
inline constexpr qint64 MaxUpdateDescriptionBytes = 64 * 1024;

// Loads program folder + "updates.txt" into the list. True when lines 0 and
// 4 are the header lines and the file is no larger than the cap above; lines 1, 2 and 3 then hold their values (the
// first occurrence of the key removed, wherever it stands). Raises the file
// error for a file that cannot be read and the list-index error for a
// missing line. fileNameIsText, when given, tells whether line 2 was valid
// UTF-8 in the file (it is read with bad bytes replaced).
bool ReadUpdateDescription(TStringList& description, bool* fileNameIsText = nullptr);

// A name that stands for a file directly inside the program folder and can
// be handed to the FTP client and the shell: not empty, not "." or "..",
// without "/" and without control characters (line breaks among them).
bool IsPlainFileName(const QString& name);
