#include "update/UpdateDescription.h"

#include "components/Application.h"
#include "components/SysUtils.h"
#include "components/TextFiles.h"

#include <optional>

bool ReadUpdateDescription(TStringList& description)
{
    const QString path = Application->Location() + QLatin1String(kUpdateDescriptionName);
    // Five short lines; a server's endless file is no description.
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxUpdateDescriptionBytes);
    if (!bytes) {
        description.Clear();
        return false;
    }
    description.SetText(*bytes);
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
        if (c == u'/' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}
