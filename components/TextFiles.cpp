#include "components/TextFiles.h"

#include "components/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

constexpr qsizetype kPiece = 64 * 1024;

QString Reason(int error) { return qt_error_string(error); }

[[noreturn]] void CannotOpen(const QString& fileName, const QString& reason = {})
{
    throw EFileError(QStringLiteral("Unable to open file ") + Quoted(fileName) +
                     (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

[[noreturn]] void CannotCreate(const QString& fileName)
{
    throw EFileError(QStringLiteral("Unable to create file ") + Quoted(fileName));
}

[[noreturn]] void CannotWrite(const QString& fileName, const QString& reason)
{
    throw EFileError(QStringLiteral("Unable to write file ") + Quoted(fileName) + QStringLiteral(": ") + reason);
}

// Opens without waiting (a named pipe with no other end would hold the
// program in open() for good) and keeps the descriptor only for a regular
// file: a pipe, a device or a folder is no file to read or write. -1
// otherwise.
int OpenRegularFile(const QByteArray& name, int flags, mode_t mode = 0)
{
    Descriptor fd(::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // Blocking again, as files are.
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) return -1;
    return fd.Release();
}

QByteArray ProcPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// Where the open file lies, as the system found it: every link followed,
// no "." or "..". Empty when the system does not say.
QByteArray PathOf(int fd)
{
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(ProcPath(fd).constData(), path.data(), size_t(path.size()));
    if (n <= 0 || n >= path.size() || path[0] != '/') return {};
    path.truncate(n);
    return path;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray BaseOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Moves size bytes from offset 0 with pread or pwrite, piece by piece;
// false with errno set when the system refuses. No progress sets
// errnoWhenStuck (a file that ends early, a full disk).
template <typename Transfer>
bool AllAt(qsizetype size, int errnoWhenStuck, Transfer transfer)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = transfer(done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = errnoWhenStuck;
            return false;
        }
        done += n;
    }
    return true;
}

bool WriteAt(int fd, const char* bytes, qsizetype size, off_t offset = 0)
{
    return AllAt(size, ENOSPC, [&](qsizetype at, size_t n) { return ::pwrite(fd, bytes + at, n, offset + off_t(at)); });
}

bool WriteAt(int fd, const QByteArray& bytes) { return WriteAt(fd, bytes.constData(), bytes.size()); }

// Copies every byte of from into to at the same offsets; size is set to
// the number copied. False with errno set; readFailed tells which side
// failed.
bool CopyBytes(int from, int to, off_t& size, bool& readFailed)
{
    QByteArray piece(kPiece, Qt::Uninitialized);
    size = 0;
    readFailed = false;
    for (;;) {
        const ssize_t n = ::pread(from, piece.data(), size_t(piece.size()), size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readFailed = true;
            return false;
        }
        if (n == 0) return true;
        if (!WriteAt(to, piece.constData(), n, size)) return false;
        size += n;
    }
}

// A file system that cannot sync a file (EINVAL) has nothing to sync;
// every other failure is one.
bool Sync(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// So that a new or removed name outlives a power cut; a folder that
// cannot be synced keeps the name all the same once the system writes it.
void SyncFolder(const QByteArray& folder)
{
    const Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) (void)::fsync(fd.Get());
}

// Whether a new file beside the old one may take its place: only when that
// keeps all the user has, a regular file with one name, owned by the one
// saving, in a folder that may be written.
bool MayReplaceBeside(const struct stat& st, const QByteArray& folder)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
           ::access(folder.constData(), W_OK) == 0;
}

// Whether the file at path and the one open at fd grant the same access
// by their lists; a file system without lists leaves it to the mode.
bool SameAccessList(const QByteArray& path, int fd)
{
    const acl_t old = ::acl_get_file(path.constData(), ACL_TYPE_ACCESS);
    if (!old) return errno == ENOTSUP || errno == ENOSYS;
    const acl_t now = ::acl_get_fd(fd);
    const bool same = now && ::acl_cmp(old, now) == 0;
    ::acl_free(old);
    if (now) ::acl_free(now);
    return same;
}

// Gives the new file at path (open at fd) everything that decides who may
// read and write the old one: its group, its mode (after the group, whose
// change clears the set-group-id bit), its access-control list and its
// extended attributes. False where any of them cannot be given, as for a
// group the one saving is not in; the system may also drop a bit it does
// not allow without saying so, so the result is checked.
bool TakeAccess(int fd, const QByteArray& path, const QByteArray& oldPath, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0) return false;
    if (::perm_copy_file(oldPath.constData(), path.constData(), nullptr) != 0) return false;
    if (::attr_copy_file(oldPath.constData(), path.constData(), nullptr, nullptr) != 0) return false;
    if (::fstat(fd, &now) != 0) return false;
    return now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777) && SameAccessList(oldPath, fd);
}

// The bytes go to a new file beside the old one, which takes its place
// only when every byte and the sync succeeded: a failed write never
// leaves the file short or empty. False, with nothing changed, when the
// new file cannot be made there or cannot take the old one's access.
bool ReplaceBeside(const QString& fileName, const QByteArray& target, const struct stat& old, const QByteArray& bytes)
{
    QByteArray temp = FolderOf(target) + "/." + BaseOf(target) + ".XXXXXX";
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) return false;
    const auto fail = [&](int error) {
        fd.Reset(-1);
        (void)::unlink(temp.constData());
        CannotWrite(fileName, Reason(error));
    };
    if (!TakeAccess(fd.Get(), temp, target, old)) {
        fd.Reset(-1);
        (void)::unlink(temp.constData());
        return false;
    }
    if (!WriteAt(fd.Get(), bytes) || !Sync(fd.Get())) fail(errno);
    if (::close(fd.Release()) != 0) fail(errno);
    if (::rename(temp.constData(), target.constData()) != 0) fail(errno);
    SyncFolder(FolderOf(target));
    return true;
}

// The name of a recovery copy of the file: its own name (cut to leave
// room, at a character's start) and a mark that no other file has.
QByteArray RecoveryName(const QByteArray& target)
{
    QByteArray base = BaseOf(target);
    qsizetype keep = std::min<qsizetype>(base.size(), 200);
    while (keep > 0 && keep < base.size() && (uchar(base[keep]) & 0xC0) == 0x80) --keep;
    base.truncate(keep);
    return base + ".recovery-XXXXXX";
}

// A synced copy of a file's whole content, made before the file is
// written into; removed with the object unless Keep() was called.
class RecoveryCopy {
public:
    ~RecoveryCopy()
    {
        if (!kept_ && !path_.isEmpty()) Remove();
    }

    // Copies the file open at fd (which lies at target) into its folder,
    // or where that cannot be written into the user's cache folder. On
    // failure errno is set, and readFailed tells whether the file itself
    // could not be read.
    bool Make(int fd, const QByteArray& target, bool& readFailed)
    {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QByteArrayList places{FolderOf(target)};
        if (!cache.isEmpty() && QDir().mkpath(cache)) places << QFile::encodeName(cache);
        int error = EACCES;
        for (const QByteArray& place : places) {
            QByteArray path = place + '/' + RecoveryName(target);
            Descriptor copy(::mkostemp(path.data(), O_CLOEXEC));
            if (copy.Get() < 0) {
                error = errno;
                continue;
            }
            off_t size = 0;
            if (CopyBytes(fd, copy.Get(), size, readFailed) && Sync(copy.Get())) {
                SyncFolder(place);
                fd_.Reset(copy.Release());
                path_ = path;
                size_ = size;
                return true;
            }
            error = errno;
            copy.Reset(-1);
            (void)::unlink(path.constData());
            if (readFailed) break;
        }
        errno = error;
        return false;
    }

    // Writes the old content back into the file and gives it its old
    // length, synced. A file system that writes anew (copy on write) may
    // lack the room for the old bytes while the new ones take it: the file
    // is then emptied and written again.
    bool PutBack(int fd) const
    {
        const auto put = [&] {
            off_t copied = 0;
            bool readFailed = false;
            return CopyBytes(fd_.Get(), fd, copied, readFailed) && copied == size_ && ::ftruncate(fd, size_) == 0 &&
                   Sync(fd);
        };
        return put() || (::ftruncate(fd, 0) == 0 && Sync(fd) && put());
    }

    void Remove()
    {
        fd_.Reset(-1);
        (void)::unlink(path_.constData());
        SyncFolder(FolderOf(path_));
        path_.clear();
    }

    void Keep() { kept_ = true; }
    QString Path() const { return QFile::decodeName(path_); }

private:
    Descriptor fd_;
    QByteArray path_;
    off_t size_ = 0;
    bool kept_ = false;
};

// Writes into the file as it stands (open as where, at target): its links,
// owner and access stay. Its whole content is kept in a recovery copy
// first; the new bytes are written and synced, the file is cut to their
// length and synced again, and the copy is removed. A write that fails
// puts the old bytes back from the copy, and the file is as it was; where
// the system refuses even that, the copy stays and the error names it.
void WriteInto(const QString& fileName, int where, const QByteArray& target, const QByteArray& bytes)
{
    Descriptor fd(::open(ProcPath(where).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const Descriptor writeOnly(::open(ProcPath(where).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (writeOnly.Get() < 0) CannotCreate(fileName);
    }
    const QString unreadable =
        QStringLiteral("the file may be written but not read, so what it holds could not be kept safe while it is "
                       "written; it was left as it was");
    if (fd.Get() < 0) CannotWrite(fileName, unreadable);

    RecoveryCopy copy;
    bool readFailed = false;
    if (!copy.Make(fd.Get(), target, readFailed)) CannotWrite(fileName, readFailed ? unreadable : Reason(errno));

    const auto fail = [&](int error) {
        if (copy.PutBack(fd.Get())) CannotWrite(fileName, Reason(error));
        copy.Keep();
        CannotWrite(fileName, Reason(error) + QStringLiteral("; what the file held before is kept in ") +
                                  Quoted(copy.Path()));
    };
    const off_t newSize = off_t(bytes.size());
    if (newSize > 0) {
        // The new length is reserved where the file system can; where it
        // cannot, the copy puts things right.
        const int failure = ::posix_fallocate(fd.Get(), 0, newSize);
        if (failure != 0 && failure != EOPNOTSUPP && failure != ENOSYS && failure != EINVAL) fail(failure);
    }
    if (!WriteAt(fd.Get(), bytes) || !Sync(fd.Get())) fail(errno);
    if (::ftruncate(fd.Get(), newSize) != 0 || !Sync(fd.Get())) fail(errno);
    // The content is on disk: what closing says no longer changes it.
    fd.Reset(-1);
}

// A missing file, made where the name leads (a link to no file is
// followed to the place it names) and written; removed again when that
// fails. False, with nothing made, when a file is there after all.
bool WriteNewFile(const QString& fileName, const QByteArray& name, const QByteArray& bytes)
{
    Descriptor fd(OpenRegularFile(name, O_WRONLY | O_CREAT, 0666));
    if (fd.Get() < 0) CannotCreate(fileName);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) CannotCreate(fileName);
    if (st.st_size != 0) return false;
    const QByteArray made = PathOf(fd.Get());
    const auto fail = [&](int error) {
        fd.Reset(-1);
        if (!made.isEmpty()) (void)::unlink(made.constData());
        CannotWrite(fileName, Reason(error));
    };
    if (!WriteAt(fd.Get(), bytes) || !Sync(fd.Get())) fail(errno);
    if (::close(fd.Release()) != 0) fail(errno);
    if (!made.isEmpty()) SyncFolder(FolderOf(made));
    return true;
}

}  // namespace

std::optional<QByteArray> ReadWholeFile(const QString& fileName, qint64 maxBytes)
{
    const Descriptor fd(OpenRegularFile(QFile::encodeName(fileName), O_RDONLY));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) CannotOpen(fileName);
    if (st.st_size > maxBytes) return std::nullopt;
    // Read in pieces up to the bound: a file that grows while it is read
    // (or says it has no size) is cut off there, not read on.
    QByteArray bytes;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd.Get(), piece.data(), size_t(piece.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) CannotOpen(fileName, Reason(errno));
        if (n == 0) return bytes;
        bytes.append(piece.constData(), n);
        if (bytes.size() > maxBytes) return std::nullopt;
    }
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The system follows the links, the protection of links in shared
        // folders included; a loop or a link into a missing folder fails.
        const Descriptor where(::open(name.constData(), O_PATH | O_CLOEXEC));
        if (where.Get() < 0) {
            if (errno != ENOENT) CannotCreate(fileName);
            if (WriteNewFile(fileName, name, bytes)) return;
            continue;  // made meanwhile by someone else: written as a file that is there
        }
        struct stat st {};
        if (::fstat(where.Get(), &st) != 0 || !S_ISREG(st.st_mode)) CannotCreate(fileName);
        const QByteArray target = PathOf(where.Get());
        if (target.isEmpty()) CannotCreate(fileName);
        if (!MayReplaceBeside(st, FolderOf(target)) || !ReplaceBeside(fileName, target, st, bytes))
            WriteInto(fileName, where.Get(), target, bytes);
        return;
    }
    CannotCreate(fileName);
}
