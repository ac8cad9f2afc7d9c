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
    // cannot be read or is no regular file (a pipe, a device, a folder), and
    // "Unable to open file "<name>": the file is larger than 16 MiB" for a
    // file of more than kMaxFileSize bytes, or one that grows past it while
    // it is read; no more than that is ever read.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    void LoadFromFile(const QString& fileName);
    // Writes every line followed by LF. A new file, or a regular file with
    // one name, owned by us, in a folder we may write, is replaced in one
    // step once all of it is written (a failed write leaves the old file);
    // the new file has the old one's mode bits and group.
    // Any other regular file is written into, keeping its links, owner and
    // mode: its new length is reserved first and the old bytes are put back
    // when a write fails, so it is never left half written. Raises "Unable to create file "<name>"" when it cannot be made
    // or opened, or is no regular file (nothing is ever put in place of a
    // pipe, device or socket); "Unable to write file "<name>": <reason>"
    // when the disk refuses the text, a file-size limit included.
    void SaveToFile(const QString& fileName) const;

    // Splits text the way LoadFromFile splits a file.
    void SetText(const QByteArray& bytes);
    QByteArray Text() const;  // every line followed by LF

    const QStringList& Lines() const { return lines_; }

private:
    void CheckIndex(int index) const;
    QStringList lines_;
};
