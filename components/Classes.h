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
    // cannot be read.
    void LoadFromFile(const QString& fileName);
    // Writes every line followed by LF into a new file that replaces the
    // named one in one step, once all of it is written. Raises "Unable to
    // create file "<name>"" when it cannot be created, and "Unable to write
    // file "<name>"" when the disk refuses the text (the old file stays).
    void SaveToFile(const QString& fileName) const;

    // Splits text the way LoadFromFile splits a file.
    void SetText(const QByteArray& bytes);
    QByteArray Text() const;  // every line followed by LF

    const QStringList& Lines() const { return lines_; }

private:
    void CheckIndex(int index) const;
    QStringList lines_;
};
