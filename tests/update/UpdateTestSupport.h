#pragma once
// Real things for the updater's tests: folders with names that a shell or
// the FTP client would read as syntax, a loopback FTP server, minisign keys
// and signatures, and the updater's settings for one test.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

#include <ostream>

// Test failures show text as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A name with blanks, both quotes, "$", a backquoted command, ";", "*" and
// a backslash; with a line break too when asked.
QString HostileName(bool withLineBreak);

// The python with pyftpdlib (the Debian one, whatever PATH says).
QString FtpServerPython();

// pyftpdlib on 127.0.0.1 at a free port for one account; stopped with the
// object, on every way out of a test.
class FtpServer {
public:
    // extra: the server script's options for a poor or hostile server
    // ("--stall", "--cut", "--swap", "--esc", "--slow").
    FtpServer(const QString& root, const QString& user, const QString& password, const QStringList& extra = {});
    ~FtpServer();
    int Port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// A minisign key pair without a password, made by the real tool.
struct MinisignKeys {
    explicit MinisignKeys(const QString& folder);
    QString publicKeyFile, secretKeyFile;
    QString PublicKeyLine() const;  // the base64 line of the .pub file
};

// Signs with `minisign -S`; extra arguments such as "-l" or "-t" pass on.
void Sign(const MinisignKeys& keys, const QString& file, const QString& signature, const QStringList& extra = {});
// The tool's own verdict, as the independent judge of ours.
bool MinisignAccepts(const MinisignKeys& keys, const QString& file, const QString& signature);

// Sets the updater's environment variables (and an empty configuration
// folder, so no settings file of the user counts) and restores them.
class UpdaterEnvironment {
public:
    explicit UpdaterEnvironment(const QString& configFolder);
    ~UpdaterEnvironment();
    void Set(const char* variable, const QString& value);
    void Unset(const char* variable);

private:
    std::vector<std::pair<QByteArray, std::pair<bool, QByteArray>>> saved_;
    void Save(const char* variable);
};

// A small tmpfs mounted over a folder for one test (a disk that fills up);
// unmounted with the object. Mounted() is false where the test may not
// mount (not root, no capability), and the test then skips.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    bool Mounted() const { return mounted_; }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    QByteArray folder_;
    bool mounted_ = false;
};

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// The names in a folder, "." and ".." left out.
QStringList FolderEntries(const QString& folder);
// Every entry of a folder and of its sub-folders, one line each: name, type
// and mode, and a hash of a file's bytes or a link's target; what a run
// must leave exactly as it found it.
QStringList FolderListing(const QString& folder);
