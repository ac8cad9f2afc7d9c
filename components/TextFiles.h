#pragma once
// Whole files read within a bound, and written so that a failure never
// costs the file that was there.

#include <QByteArray>
#include <QString>

#include <optional>

// The file's bytes; nullopt for a file larger than maxBytes, or one that
// grows past it while it is read (no more than that is read). Raises
// "Unable to open file "<name>"" for a file that cannot be opened or is no
// regular file (a pipe, a device, a folder), and "Unable to open file
// "<name>": <reason>" when a read fails.
std::optional<QByteArray> ReadWholeFile(const QString& fileName, qint64 maxBytes);

// Makes the bytes the file's whole content. The system follows every link:
// to the file that is there, or to where a missing one is made.
// - A missing file is made (mode 0666 less the umask) and written; when
//   that fails it is removed again.
// - A regular file with one name, owned by us, in a folder we may write,
//   whose mode, group, access-control list and extended attributes a new
//   file can take, is replaced by a new file written and synced beside it.
// - Any other regular file is written into, keeping its links, owner and
//   access: its whole content is first kept in a synced recovery copy (in
//   its folder when that may be written, else in the user's cache folder),
//   which puts it back when the write fails and is removed once the new
//   content is synced. Where even that cannot be done, the copy stays and
//   the error names it. A file that may be written but not read is not
//   written at all.
// Raises "Unable to create file "<name>"" when the file cannot be made or
// opened, or is no regular file, and "Unable to write file "<name>":
// <reason>" when the system refuses the bytes or their sync.
void WriteWholeFile(const QString& fileName, const QByteArray& bytes);
