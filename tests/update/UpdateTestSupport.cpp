/*
 * Test helpers that drive real outside tools and undo what they change: an FTP server script run
 * as a child process that reports its port as its first output line, a tmpfs mounted over a
 * folder, minisign key making, signing and checking, environment variables saved and later
 * restored, and a recursive folder listing to compare a tree before and after a run. Destructors
 * stop the server, unmount and restore the environment, so a failing test still cleans up. Setup
 * problems are reported with ADD_FAILURE, not by aborting, so an object may come back half ready
 * (port 0, not mounted).
 */
#include "update/UpdateTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

QString HostileName(bool withLineBreak)
{
    QString name = QStringLiteral("Tarnel Kwols 'single' \"double\" $HOME `touch pwned` ;ls * \\x");
    if (withLineBreak) name += QStringLiteral("\nsecond line");
    return name;
}

QString FtpServerPython() { return QStringLiteral("/usr/bin/python3"); }

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password, const QStringList& extra)
{
    // The server's stderr goes to the test's stderr, leaving stdout to carry only the port line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(FtpServerPython(),
                   QStringList{QStringLiteral(TK_TEST_SOURCE_DIR "/update/ftp_server.py"), root, user, password} + extra);
    if (!process_.waitForStarted(5000)) {
        ADD_FAILURE() << "the FTP server did not start";
        return;
    }
    if (!process_.waitForReadyRead(10000)) {
        ADD_FAILURE() << "the FTP server gave no port";
        return;
    }
    // toInt gives 0 for text that is not a number, so the check below also catches a garbled first
    // line.
    port_ = process_.readLine().trimmed().toInt();
    if (port_ <= 0) ADD_FAILURE() << "the FTP server gave no port";
}

FtpServer::~FtpServer()
{
    // Killing and then waiting means the server is gone before the test's folders are removed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(QFile::encodeName(folder))
{
    // For example, 65536 bytes gives "size=65536,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    // Without the privilege to mount, the call fails and mounted_ stays false, so the test can
    // skip.
    mounted_ = ::mount("tarnel-kwols-test", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount go through even while files on the disk are still open.
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
}

namespace {

QByteArray RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    // An empty input means the tool can never wait for a typed answer.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    p.waitForFinished(30000);
    // A crash yields -1, so only a normal exit with code 0 counts as success.
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are joined so a failure message shows whatever the tool printed.
    return p.readAllStandardOutput() + p.readAllStandardError();
}

}  // namespace

MinisignKeys::MinisignKeys(const QString& folder)
    : publicKeyFile(folder + QStringLiteral("/update.pub")), secretKeyFile(folder + QStringLiteral("/update.key"))
{
    int rc = 0;
    const QByteArray out =
        RunTool(QStringLiteral("minisign"), {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"),
                                             publicKeyFile, QStringLiteral("-s"), secretKeyFile},
                &rc);
    if (rc != 0) ADD_FAILURE() << "minisign -G failed: " << out.constData();
}

QString MinisignKeys::PublicKeyLine() const
{
    // The key is the second line, after minisign's comment line; a missing file yields an empty
    // string.
    const QList<QByteArray> lines = ReadFile(publicKeyFile).split('\n');
    return lines.size() > 1 ? QString::fromLatin1(lines[1]) : QString();
}

void Sign(const MinisignKeys& keys, const QString& file, const QString& signature, const QStringList& extra)
{
    int rc = 0;
    const QByteArray out = RunTool(QStringLiteral("minisign"), QStringList{QStringLiteral("-S"), QStringLiteral("-s"),
                                                                            keys.secretKeyFile, QStringLiteral("-m"),
                                                                            file, QStringLiteral("-x"), signature} +
                                                                   extra,
                                   &rc);
    if (rc != 0) ADD_FAILURE() << "minisign -S failed: " << out.constData();
}

bool MinisignAccepts(const MinisignKeys& keys, const QString& file, const QString& signature)
{
    int rc = 0;
    RunTool(QStringLiteral("minisign"), {QStringLiteral("-V"), QStringLiteral("-p"), keys.publicKeyFile,
                                         QStringLiteral("-m"), file, QStringLiteral("-x"), signature},
            &rc);
    // Only minisign's exit code is judged; its output is dropped.
    return rc == 0;
}

UpdaterEnvironment::UpdaterEnvironment(const QString& configFolder)
{
    Set("XDG_CONFIG_HOME", configFolder);
    // Qt takes the folder once per process; tests run in one process too.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder);
    // Unset so that the developer's own environment cannot steer the updater during a test.
    for (const char* v : {"TARNELKWOLS_UPDATE_WEB_HOST", "TARNELKWOLS_UPDATE_FTP_HOST", "TARNELKWOLS_UPDATE_FTP_PORT",
                          "TARNELKWOLS_UPDATE_FTP_FOLDER", "TARNELKWOLS_UPDATE_FTP_LOGIN",
                          "TARNELKWOLS_UPDATE_FTP_PASSWORD", "TARNELKWOLS_UPDATE_PUBLIC_KEY", "TARNELKWOLS_UPDATE_MAX_SIZE"})
        Unset(v);
}

UpdaterEnvironment::~UpdaterEnvironment()
{
    // Restoring in reverse means a variable saved twice ends with its first saved value, the one
    // from before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second.first)
            qputenv(it->first.constData(), it->second.second);
        else
            qunsetenv(it->first.constData());
    }
}

void UpdaterEnvironment::Save(const char* variable)
{
    // The flag tells an unset variable from one set to an empty value, so each is restored as it
    // was.
    saved_.push_back({QByteArray(variable), {qEnvironmentVariableIsSet(variable), qgetenv(variable)}});
}

void UpdaterEnvironment::Set(const char* variable, const QString& value)
{
    Save(variable);
    qputenv(variable, value.toUtf8());
}

void UpdaterEnvironment::Unset(const char* variable)
{
    Save(variable);
    qunsetenv(variable);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // On failure ASSERT_TRUE returns from this function at once, and nothing is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // An unreadable file reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QStringList FolderEntries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorting makes the listing independent of the order the file system returns.
    names.sort();
    return names;
}

QStringList FolderListing(const QString& folder)
{
    QStringList lines;
    for (const QString& name : FolderEntries(folder)) {
        const QString path = folder + u'/' + name;
        struct stat st {};
        // lstat describes a link itself rather than its target; an entry that vanished in the
        // meantime is skipped.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        // The mode is printed in octal, for example "100644" for a regular file with 0644.
        QString line = name + QStringLiteral(" %1 uid %2 ").arg(st.st_mode, 0, 8).arg(st.st_uid);
        if (S_ISLNK(st.st_mode)) {
            line += QStringLiteral("-> ") + QFile::symLinkTarget(path);
        } else if (S_ISREG(st.st_mode)) {
            line += QString::fromLatin1(QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256).toHex());
        } else if (S_ISDIR(st.st_mode)) {
            // A sub-folder's entries come before its own line, each prefixed with the sub-folder's
            // name.
            for (const QString& inner : FolderListing(path)) lines.append(name + u'/' + inner);
        }
        lines.append(line);
    }
    return lines;
}
