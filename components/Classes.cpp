#include "components/Classes.h"

#include "components/SysUtils.h"
#include "components/TextFiles.h"

#include <optional>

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
    const std::optional<QByteArray> bytes = ReadWholeFile(fileName, kMaxFileSize);
    if (!bytes)
        throw EFileError(QStringLiteral("Unable to open file ") + Quoted(fileName) +
                         QStringLiteral(": the file is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024)));
    SetText(*bytes);
}

void TStringList::SaveToFile(const QString& fileName) const { WriteWholeFile(fileName, Text()); }
