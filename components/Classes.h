#pragma once
// Lists of text lines, read and written whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TStringList {
public:
    int Count() const { return int(lines_.size()); }
    void Add(const QString& line) { lines_.append(line); }
    void Clear() { lines_.clear(); }

    // Raises "List index (i) out of bounds" past the end.
    const QString& Strings(int index) const;
    void SetStrings(int index, const QString& line);

    // The file's lines, split at CR, LF or CR LF; a line break at the end
    // adds no empty line. Raises "Unable to open file "<name>"" when the file
    // cannot be opened or is no regular file (a pipe, a device, a folder),
    // with ": <reason>" when reading it fails, and "Unable to open file
    // "<name>": the file is larger than 16 MiB" for a file of more than
    // kMaxFileSize bytes, or one that grows past it while it is read; no
    // more than that is ever read.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    void LoadFromFile(const QString& fileName);
    // Writes every line followed by LF, as WriteWholeFile (TextFiles.h)
    // does: the file that was there is replaced only when the new one is
    // whole on disk and grants the same access, else written into with
    // its old content kept in a recovery copy until the new one is synced.
    // Raises "Unable to create file "<name>"" when it cannot be made or
    // opened, or is no regular file (nothing is ever put in place of a
    // pipe, device or socket); "Unable to write file "<name>": <reason>"
    // when the disk refuses the text or its sync, a file-size limit
    // included.
    void SaveToFile(const QString& fileName) const;

    // Splits text the way LoadFromFile splits a file.
    void SetText(const QByteArray& bytes);
    QByteArray Text() const;  // every line followed by LF

    const QStringList& Lines() const { return lines_; }

private:
    void CheckIndex(int index) const;
    QStringList lines_;
};
