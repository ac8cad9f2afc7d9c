#include "update/FetchScript.h"

#include "components/Application.h"
#include "components/EventWaits.h"
#include "components/SysUtils.h"
#include "update/LocalFiles.h"
#include "update/UpdateDescription.h"
#include "update/UpdateSettings.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <csignal>
#include <cstdio>

namespace {

int stallSeconds = FtpStallSeconds;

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

// What the client prints passes on as text: the server's replies may hold
// escape sequences or other control characters meant for a terminal, and
// each is shown as "\xHH" instead, a direction control as "\uHHHH". Line
// by line; a CR before a line's end (the client's own line ends) is dropped.
// A server that floods its replies gets ClientOutputBound bytes of our
// output, and one line that the rest was left out; every line is still read
// for what it tells of the transfer.
class ClientOutput {
public:
    // The file's name on the server and its local path, as the script
    // hands them to "size" and "get".
    ClientOutput(const QString& remoteName, const QString& localPath)
        : remoteName_(remoteName), localPath_(localPath)
    {
    }

    void Add(const QByteArray& bytes)
    {
        pending_ += decoder_(bytes);
        for (qsizetype end; (end = pending_.indexOf(u'\n')) >= 0 || pending_.size() > kLongestLine;) {
            const qsizetype cut = end >= 0 ? end : kLongestLine;
            Line(pending_.left(cut));
            pending_.remove(0, end >= 0 ? cut + 1 : cut);
        }
    }
    void Finish()
    {
        pending_ += decoder_(QByteArray());
        if (!pending_.isEmpty()) Line(pending_);
        pending_.clear();
    }
    // The client's own word that it gave a stalled transfer up.
    bool TransferAborted() const { return aborted_; }
    const QString& Refusal() const { return refusal_; }

    // What the client said of the transfer, into the outcome.
    void Report(FetchOutcome& outcome) const
    {
        outcome.received = received_;
        outcome.announced = announced_;
        const bool arrivedShort = announced_ >= 0 && received_ >= 0 && received_ < announced_;
        const bool sizeUnknown = announced_ < 0 || received_ < 0;
        if (!writeError_.isEmpty()) {
            outcome.fault = TransferFault::NotWritten;
            outcome.writeError = writeError_;
        } else if (closedDuringTransfer_ && (sizeUnknown || arrivedShort)) {
            outcome.fault = TransferFault::CutOff;
        } else if (arrivedShort) {
            outcome.fault = TransferFault::Short;
        }
    }

private:
    static constexpr qsizetype kLongestLine = 4096;

    void Line(QString line)
    {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.contains(QLatin1String("transfer aborted"))) aborted_ = true;
        NoteTransfer(line);
        QString shown;
        for (const QChar c : line) {
            if (c.category() == QChar::Other_Control && c != u'\t')
                shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else if (IsDirectionControl(c))
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                shown += c;
        }
        NoteRefusal(shown);
        Pass(shown.toUtf8() + '\n');
    }

    void Pass(const QByteArray& bytes)
    {
        if (passed_ < 0) return;  // the rest is left out
        if (passed_ + bytes.size() > ClientOutputBound) {
            passed_ = -1;
            Write("[The rest of the FTP client's output was left out.]\n");
            return;
        }
        passed_ += bytes.size();
        Write(bytes);
    }
    static void Write(const QByteArray& bytes)
    {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }

    // The client's words on the one transfer of the script: the size the
    // server announced ("NAME<tab>SIZE", its answer to "size"), the start
    // ("local: PATH remote: NAME", then "150"), its local errors ("ftp:
    // Writing `PATH': REASON"), a failed reply (421: the server closed the
    // connection) before the closing "226", and the count
    // ("N bytes received in ...").
    void NoteTransfer(const QString& line)
    {
        static const QRegularExpression count(QStringLiteral("^([0-9]+) bytes received in "));
        static const QRegularExpression localError(QStringLiteral("^ftp: (?:Writing|Can't access|Can't open) `(.*)': (.+)$"));
        if (!started_) {
            const QString sizeLine = remoteName_ + u'\t';
            if (line.startsWith(sizeLine)) {
                bool ok = false;
                const qint64 size = line.mid(sizeLine.size()).toLongLong(&ok);
                if (ok && size >= 0) announced_ = size;
            }
            if (line.startsWith(QLatin1String("local: ")) && line.endsWith(QLatin1String(" remote: ") + remoteName_))
                started_ = true;
            return;
        }
        static const QRegularExpression failedReply(QStringLiteral("^[45][0-9][0-9] "));
        if (line.startsWith(QLatin1String("150 ")) || line.startsWith(QLatin1String("125 "))) sending_ = true;
        if (line.startsWith(QLatin1String("226 ")) || line.startsWith(QLatin1String("250 "))) ended_ = true;
        // Once the data flows, a failed closing reply (421 when the server
        // closed the connection) ends it before its end.
        if (sending_ && !ended_ && failedReply.match(line).hasMatch()) closedDuringTransfer_ = true;
        if (const auto m = localError.match(line); m.hasMatch() && m.captured(1) == localPath_ && writeError_.isEmpty())
            writeError_ = m.captured(2);
        if (const auto m = count.match(line); m.hasMatch() && received_ < 0) received_ = m.captured(1).toLongLong();
    }

    // The first sign that the server would not serve us: an error reply
    // before the login succeeded (a refused login among them), a lost or
    // stalled control connection (421, also the client's own), or the
    // client's own error about the connection.
    void NoteRefusal(const QString& line)
    {
        static const QRegularExpression errorReply(QStringLiteral("^[45][0-9][0-9][ -]"));
        if (line.startsWith(QLatin1String("230 "))) loggedIn_ = true;
        if (!refusal_.isEmpty()) return;
        if ((!loggedIn_ && errorReply.match(line).hasMatch()) || line.startsWith(QLatin1String("421")) ||
            line.startsWith(QLatin1String("ftp: ")))
            refusal_ = line;
    }

    const QString remoteName_, localPath_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString pending_;
    qsizetype passed_ = 0;  // -1 once the rest is left out
    bool aborted_ = false;
    bool loggedIn_ = false;
    QString refusal_;
    bool started_ = false, sending_ = false, ended_ = false, closedDuringTransfer_ = false;
    qint64 announced_ = -1, received_ = -1;
    QString writeError_;
};

}  // namespace

TStringList FetchScriptLines(const QString& fileName, const QString& localPath)
{
    RequireSendable("UpdateFtpFolder", UpdateFtpFolder());
    RequireSendable("UpdateFtpLogin", UpdateFtpLogin());
    RequireSendable("UpdateFtpPassword", UpdateFtpPassword());
    // exec: the shell reads no more of the script once the client runs, so
    // a download that lands over "update.sh" is never run as its rest.
    // -n: no ~/.netrc, the account comes below; -g: no globbing, so a name
    // with "*" never stands for other files.
    // -q: a connection that stalls is given up. -v: the server's replies
    // come with their codes, so a refusal is told by its code.
    // The shell ends in the client: the request to end it with the game
    // (made before the exec) is the client's.
    QString start = QStringLiteral("exec ftp -v -n -g -q %1 -- ").arg(stallSeconds) + ShellWord(UpdateFtpHost());
    if (const QString port = UpdateFtpPort(); !port.isEmpty()) start += u' ' + ShellWord(port);
    start += QStringLiteral(" <<_end");

    TStringList lines;
    lines.Add(start);
    lines.Add(QStringLiteral("${") + QLatin1String(FetchAccountVariable) + u'}');
    lines.Add(QStringLiteral("cd ") + FtpArgument(UpdateFtpFolder()));
    // "passive" alone toggles, and the client starts in passive mode.
    lines.Add(QStringLiteral("passive on"));
    // The size, asked in binary mode (as the transfer is made), shows a
    // transfer that ends short; a server that does not answer it still
    // serves the file.
    lines.Add(QStringLiteral("binary"));
    lines.Add(QStringLiteral("size ") + FtpArgument(fileName));
    // The local path is taken in the program folder, where the script runs:
    // "./" keeps a name beginning with "|" or "-" a file name.
    lines.Add(QStringLiteral("get ") + FtpArgument(fileName) + u' ' + FtpArgument(QStringLiteral("./") + localPath));
    lines.Add(QStringLiteral("quit _end"));
    return lines;
}

FetchOutcome FetchFromUpdateServer(const QString& fileName, const QString& localPath, int timeLimitMs,
                                   qint64 sizeLimit)
{
    if (!IsPlainFileName(fileName)) return {};
    const QString folder = Application->Location();
    const QString script = folder + QLatin1String(kFetchScriptName);
    WriteNewFile(script, FetchScriptLines(fileName, localPath).Text());
    // Nobody but the user may change what runs as the user.
    RunFileTool(QStringLiteral("chmod"), {QStringLiteral("0700"), script});
    ClientOutput output(fileName, QStringLiteral("./") + localPath);
    ChildOptions options;
    options.workingFolder = folder;
    options.environment.append({QByteArray(FetchAccountVariable), AccountCommand()});
    options.timeLimitMs = timeLimitMs;
    // The bound holds for every file the client writes; it writes one.
    options.fileSizeLimit = sizeLimit;
    // No controlling terminal: a client asking for a password reads the
    // script, never the terminal that started the game.
    options.ownSession = true;
    options.output = [&output](const QByteArray& bytes) { output.Add(bytes); };
    const ChildResult run = RunWithEvents(QStringLiteral("/bin/sh"), {script}, options);
    output.Finish();
    RunFileTool(QStringLiteral("rm"), {QStringLiteral("-f"), script});
    FetchOutcome outcome;
    outcome.refusal = output.Refusal();
    output.Report(outcome);
    if (run.end == ChildEnd::Stopped)
        outcome.end = FetchEnd::Stopped;
    else if (run.end == ChildEnd::Killed && run.signal == SIGXFSZ)
        outcome.end = FetchEnd::TooLarge;
    else if (run.end == ChildEnd::TimedOut || output.TransferAborted())
        outcome.end = FetchEnd::Unfinished;
    return outcome;
}

void Testing::SetFtpStallSeconds(int seconds) { stallSeconds = seconds; }
