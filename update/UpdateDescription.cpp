/*
 * Loads the update description from the application's folder into a TStringList, with a byte
 * bound. It checks the fixed first and fifth lines, then passes the three value lines through
 * StringReplace with their key prefixes. LineBytes re-splits the raw bytes to report whether the
 * file-name line is valid UTF-8 on its own. IsPlainFileName screens a name before it is joined to
 * a folder path.
 */
#include "update/UpdateDescription.h"

#include "components/Application.h"
#include "components/SysUtils.h"
#include "components/TextFiles.h"

#include <optional>

namespace {

// Line `index` of the text as TStringList::SetText splits it (at LF, CR or
// CR LF), as bytes; empty when there is no such line.
QByteArray LineBytes(const QByteArray& text, int index)
{
    qsizetype start = 0;
    for (int line = 0; start < text.size(); ++line) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        if (line == index) return text.mid(start, end - start);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return {};
}

}  // namespace

bool ReadUpdateDescription(TStringList& description, bool* fileNameIsText)
{
    const QString path = Application->Location() + QLatin1String(kUpdateDescriptionName);
    // Five short lines; a server's endless file is no description.
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxUpdateDescriptionBytes);
    if (!bytes) {
        description.Clear();
        return false;
    }
    description.SetText(*bytes);
    // This is set before the header checks, so it is filled even when the description is then
    // refused.
    if (fileNameIsText) *fileNameIsText = LineBytes(*bytes, 2).isValidUtf8();
    // On a bad first or fifth line, false is returned with the lines already loaded; only an
    // unreadable or oversize file clears them.
    if (description.Strings(0) != QLatin1String("[TarnelKwolsUpdateFile]")) return false;
    if (description.Strings(4) != QLatin1String("[End]")) return false;
    description.SetStrings(1, StringReplace(description.Strings(1), QStringLiteral("Version="), QString()));
    description.SetStrings(2, StringReplace(description.Strings(2), QStringLiteral("FileName="), QString()));
    description.SetStrings(3, StringReplace(description.Strings(3), QStringLiteral("Message="), QString()));
    return true;
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        // With no '/' and not "." or "..", the name can only refer to an entry directly inside the
        // folder it is appended to; "../x" fails on its '/'.
        if (c == u'/' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}
