#include "update/FetchScript.h"

#include "components/Application.h"
#include "components/SysUtils.h"
#include "update/UpdateDescription.h"
#include "update/UpdateSettings.h"

namespace {

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

void RequireSendable(const char* setting, const QString& value)
{
    // A line break would end the FTP command and start another.
    if (HasControlCharacter(value))
        throw Exception(QStringLiteral("The updater setting %1 holds a control character").arg(QLatin1String(setting)));
}

// One word for the FTP client's command reader: it splits at blanks and
// tabs and reads \x as x, so a backslash before each of those (and before
// '"' and '\') keeps the value whole and literal.
QString FtpWord(const QString& value)
{
    QString word;
    for (const QChar c : value) {
        if (c == u' ' || c == u'\t' || c == u'"' || c == u'\\') word += u'\\';
        word += c;
    }
    return word;
}

// The here-document is expanded by the shell: '\', '$' and '`' would be
// read there before the FTP client sees the line.
QString HereDocText(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'$' || c == u'`') out += u'\\';
        out += c;
    }
    return out;
}

QString FtpArgument(const QString& value) { return HereDocText(FtpWord(value)); }

// One word for the shell, outside the here-document.
QString ShellWord(const QString& value)
{
    QString quoted = value;
    quoted.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
}

// The client's "user" command; it reaches the script through the
// environment only, never through a file or a command line.
QByteArray AccountCommand()
{
    const QString login = UpdateFtpLogin();
    const QString password = UpdateFtpPassword();
    if (login.isEmpty()) return {};
    QString command = QStringLiteral("user ") + FtpWord(login);
    // With no password given the client asks for one on its input: an empty
    // line answers it, and is an empty command to it otherwise.
    command += password.isEmpty() ? QStringLiteral("\n") : u' ' + FtpWord(password);
    return command.toUtf8();
}

}  // namespace

TStringList FetchScriptLines(const QString& fileName)
{
    RequireSendable("UpdateFtpFolder", UpdateFtpFolder());
    RequireSendable("UpdateFtpLogin", UpdateFtpLogin());
    RequireSendable("UpdateFtpPassword", UpdateFtpPassword());
    // exec: the shell reads no more of the script once the client runs, so
    // a download that lands over "update.sh" is never run as its rest.
    // -n: no ~/.netrc, the account comes below; -g: no globbing, so a name
    // with "*" never stands for other files.
    QString start = QStringLiteral("exec ftp -n -g -- ") + ShellWord(UpdateFtpHost());
    if (const QString port = UpdateFtpPort(); !port.isEmpty()) start += u' ' + ShellWord(port);
    start += QStringLiteral(" <<_end");

    TStringList lines;
    lines.Add(start);
    lines.Add(QStringLiteral("${") + QLatin1String(FetchAccountVariable) + u'}');
    lines.Add(QStringLiteral("cd ") + FtpArgument(UpdateFtpFolder()));
    // "passive" alone toggles, and the client starts in passive mode.
    lines.Add(QStringLiteral("passive on"));
    // The local name is taken in the program folder, where the script runs:
    // "./" keeps a name beginning with "|" or "-" a file name.
    lines.Add(QStringLiteral("get ") + FtpArgument(fileName) + u' ' + FtpArgument(QStringLiteral("./") + fileName));
    lines.Add(QStringLiteral("quit _end"));
    return lines;
}

void FetchFromUpdateServer(const QString& fileName)
{
    if (!IsPlainFileName(fileName)) return;
    const QString folder = Application->Location();
    const QString script = folder + QStringLiteral("update.sh");
    const TStringList lines = FetchScriptLines(fileName);
    try {
        lines.SaveToFile(script);
    } catch (const EFileError&) {
        // A script that was created but not written whole goes too.
        RunProgram(QStringLiteral("rm"), {QStringLiteral("-f"), script});
        throw;
    }
    RunProgram(QStringLiteral("chmod"), {QStringLiteral("0770"), script});
    RunOptions options;
    options.workingFolder = folder;
    options.environment.append({QByteArray(FetchAccountVariable), AccountCommand()});
    RunProgram(QStringLiteral("/bin/sh"), {script}, options);
    RunProgram(QStringLiteral("rm"), {QStringLiteral("-f"), script});
}
