#include "update/LocalFiles.h"

#include "components/EventWaits.h"
#include "components/SysUtils.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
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

const QString& PrivateFolder::Prefix()
{
    static const QString prefix = QStringLiteral(".tarnel-kwols-update-");
    return prefix;
}

namespace {

// Removes what a private folder holds (files only: nothing else is made
// there), given the folder opened.
void RemoveEntries(int folder)
{
    const int listed = ::dup(folder);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (::unlinkat(folder, entry->d_name, 0) != 0) ::unlinkat(folder, entry->d_name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// The private folders that a run left when the game was killed: no live
// run holds their lock. Another instance's live run keeps its own.
void RemoveStaleFolders(const QString& programFolder)
{
    const QByteArray prefix = Encoded(PrivateFolder::Prefix());
    const int parent = ::open(Encoded(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    const int listed = ::dup(parent);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0) ::close(listed);
        ::close(parent);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!QByteArray(entry->d_name).startsWith(prefix)) continue;
        const int folder = ::openat(parent, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            RemoveEntries(folder);
            ::unlinkat(parent, entry->d_name, AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::closedir(dir);
    ::close(parent);
}

}  // namespace

PrivateFolder::PrivateFolder(const QString& programFolder) : programFolder_(programFolder)
{
    RemoveStaleFolders(programFolder);
    for (;;) {
        QByteArray path = Encoded(programFolder + Prefix() + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(path.data())) {
            const int error = errno;
            throw EFileError(QStringLiteral("The program folder %1 cannot be written: %2")
                                 .arg(Quoted(programFolder), QString::fromLocal8Bit(std::strerror(error))));
        }
        lock_ = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        // Another instance may have taken it for a stale one before the
        // lock: then it is gone, and a new one is made.
        if (lock_ >= 0 && ::flock(lock_, LOCK_EX) == 0 && ::fstat(lock_, &st) == 0 && st.st_nlink > 0) {
            name_ = QFile::decodeName(path).mid(programFolder.size());
            return;
        }
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
        ::rmdir(path.constData());
    }
}

PrivateFolder::~PrivateFolder()
{
    RemoveEntries(lock_);
    ::rmdir(Encoded(Path()).constData());
    ::close(lock_);  // and with it the lock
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

namespace {

// How much is copied between two calls back; small enough that a slow disk
// still lets the game tick every few milliseconds.
constexpr size_t kCopyPiece = 1024 * 1024;

// Copies up to `count` bytes from in to out at their offsets, by the kernel
// where it can (no bytes through our memory), else by read and write.
// Returns the bytes copied (0 at the input's end), or -1 with errno set.
ssize_t CopyPiece(int in, int out, size_t count, bool& kernelCopies)
{
    if (kernelCopies) {
        for (;;) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, count, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            // Not between these two files (another file system, an older
            // kernel): copied by hand from here on.
            if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) return -1;
            kernelCopies = false;
            break;
        }
    }
    char buffer[64 * 1024];
    const size_t size = std::min(count, sizeof buffer);
    for (;;) {
        const ssize_t n = ::read(in, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n;
        return WriteAll(out, buffer, size_t(n)) ? n : -1;
    }
}

}  // namespace

CopyResult CopyToNewFile(const QString& from, const QString& to, qint64 maxBytes,
                         const std::function<void()>& betweenPieces)
{
    const QByteArray name = Encoded(from);
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0) return {Copied::Failed, errno};
    if (!S_ISREG(named.st_mode)) return {Copied::NotARegularFile};
    // Never waits, even when a pipe took the file's place meanwhile.
    const int in = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return errno == ELOOP ? CopyResult{Copied::NotARegularFile} : CopyResult{Copied::Failed, errno};
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != named.st_ino || st.st_dev != named.st_dev) {
        ::close(in);
        return {Copied::NotARegularFile};
    }
    if (st.st_size > maxBytes) {
        ::close(in);
        return {Copied::TooLarge};
    }
    const int out = CreateExclusively(to);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return {Copied::Failed, error};
    }
    // Whatever happens below, a copy that did not end well leaves no file.
    struct Files {
        int in, out;
        QByteArray to;
        bool kept = false;
        ~Files()
        {
            ::close(in);
            if (out >= 0) ::close(out);
            if (!kept) ::unlink(to.constData());
        }
    } files{in, out, Encoded(to)};

    qint64 copied = 0;
    if (::ioctl(out, FICLONE, in) == 0) {
        struct stat cloned {};
        if (::fstat(out, &cloned) != 0) return {Copied::Failed, errno};
        copied = cloned.st_size;
    } else {
        bool kernelCopies = true;
        for (;;) {
            // One byte past the bound tells a file that grew meanwhile.
            const qint64 left = maxBytes + 1 - copied;
            if (left <= 0) break;
            const ssize_t n = CopyPiece(in, out, size_t(std::min<qint64>(left, qint64(kCopyPiece))), kernelCopies);
            if (n < 0) return {Copied::Failed, errno};
            if (n == 0) break;
            copied += n;
            if (betweenPieces) betweenPieces();
        }
    }
    if (copied > maxBytes) return {Copied::TooLarge};
    const int closed = ::close(files.out);
    files.out = -1;
    if (closed != 0) return {Copied::Failed, errno};
    files.kept = true;
    return {Copied::Yes};
}

FileIdentity IdentityOf(const QString& path)
{
    struct stat st {};
    if (::lstat(Encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {st.st_dev,          st.st_ino,          st.st_size,           st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec, st.st_mode & 07777};
}

Installed PlaceAndStart(const QString& checked, const FileIdentity& identity, const QString& programFolder,
                        const QString& target)
{
    if (identity == FileIdentity{} || IdentityOf(checked) != identity || identity.mode != InstalledProgramMode)
        return Installed::NotPlaced;

    const int folder = ::open(Encoded(programFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return Installed::NotPlaced;
    while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) {
    }
    Installed result = Installed::NotPlaced;
    const QByteArray targetName = Encoded(target);
    // Checked again under the lock, to the change time.
    if (IdentityOf(checked) == identity && MoveInOneStep(checked, target)) {
        result = Installed::NotStarted;
        // The move itself sets the change time.
        const FileIdentity placed = IdentityOf(target);
        if (placed.SameContentAs(identity) && placed.mode == identity.mode) {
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
