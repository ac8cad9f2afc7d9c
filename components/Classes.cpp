#include "components/Classes.h"

#include "components/SysUtils.h"

#include <QFile>
#include <QSaveFile>

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
}

const QString& TStringList::Strings(int index) const
{
    CheckIndex(index);
    return lines_[index];
}

void TStringList::SetStrings(int index, const QString& line)
{
    CheckIndex(index);
    lines_[index] = line;
}

void TStringList::SetText(const QByteArray& bytes)
{
    lines_.clear();
    const QString text = QString::fromUtf8(bytes);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
        lines_.append(text.mid(start, end - start));
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
        start = end + 1;
    }
}

QByteArray TStringList::Text() const
{
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

void TStringList::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Unable to open file ") + Quoted(fileName));
    SetText(file.readAll());
}

void TStringList::SaveToFile(const QString& fileName) const
{
    // The lines go to a new file beside the old one, which takes its place
    // only when every byte is on disk: a failed write never leaves a file
    // short or empty.
    // Unbuffered, so that a short write shows here: a buffered one that
    // fails in commit() was seen to replace the file all the same.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(QStringLiteral("Unable to create file ") + Quoted(fileName));
    const QByteArray bytes = Text();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();  // only removes the new file
        throw EFileError(QStringLiteral("Unable to write file ") + Quoted(fileName) + QStringLiteral(": ") + reason);
    }
    if (!file.commit())
        throw EFileError(QStringLiteral("Unable to write file ") + Quoted(fileName) + QStringLiteral(": ") + file.errorString());
}
