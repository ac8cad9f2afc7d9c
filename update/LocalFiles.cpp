#include "update/LocalFiles.h"

#include "components/EventWaits.h"
#include "components/SysUtils.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// A new file that only we opened: never an existing one, never a link.
int CreateExclusively(const QString& path)
{
    const QByteArray name = Encoded(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(name.constData());
    return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

void RunFileTool(const QString& program, const QStringList& arguments)
{
    ChildOptions options;
    options.timeLimitMs = 10'000;
    options.endWithApplication = false;
    RunWithEvents(program, arguments, options);
}

PrivateFolder::PrivateFolder(const QString& programFolder) : programFolder_(programFolder)
{
    QByteArray path = Encoded(programFolder + QStringLiteral(".tarnel-kwols-update-XXXXXX"));
    if (!::mkdtemp(path.data()))
        throw EFileError(QStringLiteral("Unable to create folder \"%1\"").arg(QFile::decodeName(path)));
    name_ = QFile::decodeName(path).mid(programFolder.size());
}

PrivateFolder::~PrivateFolder()
{
    const QByteArray path = Encoded(Path());
    if (DIR* dir = ::opendir(path.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..") continue;
            if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0) ::unlinkat(::dirfd(dir), entry->d_name, AT_REMOVEDIR);
        }
        ::closedir(dir);
    }
    ::rmdir(path.constData());
}

void WriteNewFile(const QString& path, const QByteArray& bytes)
{
    const int fd = CreateExclusively(path);
    if (fd < 0) throw EFileError(QStringLiteral("Unable to create file \"%1\"").arg(path));
    const bool written = WriteAll(fd, bytes.constData(), size_t(bytes.size()));
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = !written ? writeError : errno;
        ::unlink(Encoded(path).constData());
        throw EFileError(
            QStringLiteral("Unable to write file \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
}

bool MoveInOneStep(const QString& from, const QString& to)
{
    return ::rename(Encoded(from).constData(), Encoded(to).constData()) == 0;
}

bool CopyToNewFile(const QString& from, const QString& to)
{
    const int in = ::open(Encoded(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    const int out = ok ? CreateExclusively(to) : -1;
    ok = ok && out >= 0;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(out, buffer, size_t(n));
    }
    ::close(in);
    if (out >= 0 && (::close(out) != 0 || !ok)) {
        ::unlink(Encoded(to).constData());
        return false;
    }
    return ok;
}

FileIdentity IdentityOf(const QString& path)
{
    struct stat st {};
    if (::lstat(Encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

Installed PlaceAndStart(const QString& checked, const FileIdentity& identity, const QString& programFolder,
                        const QString& target)
{
    struct stat st {};
    if (identity == FileIdentity{} || IdentityOf(checked) != identity ||
        ::lstat(Encoded(checked).constData(), &st) != 0 || (st.st_mode & 07777) != 0770)
        return Installed::NotPlaced;

    const int folder = ::open(Encoded(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return Installed::NotPlaced;
    while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) {
    }
    Installed result = Installed::NotPlaced;
    const QByteArray targetName = Encoded(target);
    if (MoveInOneStep(checked, target)) {
        result = Installed::NotStarted;
        if (IdentityOf(target) == identity) {
            posix_spawnattr_t attributes;
            ::posix_spawnattr_init(&attributes);
            sigset_t none;
            sigemptyset(&none);
            ::posix_spawnattr_setsigmask(&attributes, &none);
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
            char* argv[] = {const_cast<char*>(targetName.constData()), nullptr};
            pid_t pid = 0;
            if (::posix_spawn(&pid, targetName.constData(), nullptr, &attributes, argv, environ) == 0)
                result = Installed::Started;
            ::posix_spawnattr_destroy(&attributes);
        }
    }
    ::close(folder);  // and with it the lock
    return result;
}
