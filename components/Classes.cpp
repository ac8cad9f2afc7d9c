#include "components/Classes.h"

#include "components/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A file descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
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

// Opens without waiting (a named pipe with no other end would hold the
// program in open() for good) and keeps the descriptor only for a regular
// file: a pipe, a device or a folder is no game file. -1 otherwise.
int OpenRegularFile(const QString& fileName, int flags)
{
    Descriptor fd(::open(QFile::encodeName(fileName).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // Blocking again, as files are.
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) return -1;
    return fd.Release();
}

// Whether a new file beside the old one may take its place: only when that
// keeps all the user has, a regular file with one name, owned by the one
// saving, in a folder that may be written. st is the file's (links
// followed).
bool MayReplaceBeside(const struct stat& st, const QString& folder)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
           ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

[[noreturn]] void CannotCreate(const QString& fileName)
{
    throw EFileError(QStringLiteral("Unable to create file ") + Quoted(fileName));
}

[[noreturn]] void CannotWrite(const QString& fileName, const QString& reason)
{
    throw EFileError(QStringLiteral("Unable to write file ") + Quoted(fileName) + QStringLiteral(": ") + reason);
}

// Gives the new file the old one's group, then its mode (a change of
// group clears the set-group-id bit). False where that cannot be done, as
// for a group the one saving is not in.
bool TakeModeAndGroup(int fd, const struct stat& old)
{
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0) return false;
    if (now.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0) return false;
    // The system may drop a bit it does not allow without saying so.
    return now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

// The lines go to a new file beside the old one, which takes its place
// only when every byte is on disk: a failed write never leaves a file
// short or empty. old is the file replaced, whose mode and group the new
// one takes; false when it cannot, and nothing was changed.
bool ReplaceBeside(const QString& fileName, const QString& target, const QByteArray& bytes,
                   const struct stat* old = nullptr)
{
    // Unbuffered, so that a failed write shows here, before commit(): a
    // buffered one may fail only inside commit(), which can still replace
    // the file.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) CannotCreate(fileName);
    // A short write is no error to Qt; the write of the rest tells why.
    qsizetype written = 0;
    qint64 n = 0;
    while (written < bytes.size() && (n = file.write(bytes.constData() + written, bytes.size() - written)) > 0)
        written += n;
    const bool whole = written == bytes.size();
    const bool kept = whole && (!old || TakeModeAndGroup(file.handle(), *old));
    if (!kept) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();  // only removes the new file
        if (!whole) CannotWrite(fileName, reason);
        return false;
    }
    if (!file.commit()) CannotWrite(fileName, file.errorString());
    return true;
}

// Moves size bytes from offset 0 with pread or pwrite, piece by piece;
// false with errno set when the system refuses. No progress sets
// errnoWhenStuck (a file that ends early, a full disk). done counts the
// bytes moved, also when it fails.
template <typename Transfer>
bool AllAt(qsizetype size, qsizetype& done, int errnoWhenStuck, Transfer transfer)
{
    done = 0;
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

bool ReadAt(int fd, QByteArray& bytes)
{
    qsizetype done = 0;
    return AllAt(bytes.size(), done, EIO,
                 [&](qsizetype at, size_t n) { return ::pread(fd, bytes.data() + at, n, off_t(at)); });
}

bool WriteAt(int fd, const QByteArray& bytes, qsizetype& done)
{
    return AllAt(bytes.size(), done, ENOSPC,
                 [&](qsizetype at, size_t n) { return ::pwrite(fd, bytes.constData() + at, n, off_t(at)); });
}

// Writes into the file as it stands: its links, owner and mode stay. The
// new length is reserved before any byte changes, the old bytes that the
// text covers are kept, and the file is cut to its new length last: a
// write that fails puts the old bytes back, and the file is as it was.
void WriteInto(const QString& fileName, const QByteArray& bytes)
{
    // Read too, for the copy of the old bytes; a file we may only write is
    // covered by the reservation alone.
    bool readable = true;
    Descriptor fd(OpenRegularFile(fileName, O_RDWR));
    if (fd.Get() < 0) {
        readable = false;
        fd.Reset(OpenRegularFile(fileName, O_WRONLY));
    }
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) CannotCreate(fileName);
    const off_t oldSize = st.st_size;
    const off_t newSize = off_t(bytes.size());

    if (newSize > 0) {
        const int failure = ::posix_fallocate(fd.Get(), 0, newSize);
        // A file system that cannot reserve leaves the copy of the old
        // bytes to put things right.
        const bool cannotReserve = failure == EOPNOTSUPP || failure == ENOSYS || failure == EINVAL;
        if (failure != 0 && !(cannotReserve && readable)) {
            // Where the system reserves by writing, it may have grown the file.
            if (::fstat(fd.Get(), &st) == 0 && st.st_size != oldSize) (void)::ftruncate(fd.Get(), oldSize);
            CannotWrite(fileName, qt_error_string(failure));
        }
    }
    QByteArray old(readable ? qsizetype(std::min(oldSize, newSize)) : 0, Qt::Uninitialized);
    if (!ReadAt(fd.Get(), old)) CannotWrite(fileName, qt_error_string(errno));

    qsizetype written = 0;
    const auto fail = [&](int error) {
        qsizetype restored = 0;
        (void)WriteAt(fd.Get(), old.left(written), restored);
        (void)::ftruncate(fd.Get(), oldSize);
        (void)::fsync(fd.Get());
        CannotWrite(fileName, qt_error_string(error));
    };
    if (!WriteAt(fd.Get(), bytes, written)) fail(errno);
    if (newSize < oldSize && ::ftruncate(fd.Get(), newSize) != 0) fail(errno);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) fail(errno);
    if (::close(fd.Release()) != 0) CannotWrite(fileName, qt_error_string(errno));
}

// Where a name that is no file (stat failed) would be made: the name
// itself when nothing is there, or the end of the chain of links it
// starts, when that end is missing from a folder that exists. Empty for a
// loop, a chain too long, or anything else there.
QString WhereLinkLeads(const QString& fileName)
{
    QString path = fileName;
    // The system's own limit on links followed in one lookup.
    for (int links = 0; links <= 40; ++links) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return errno == ENOENT && (links == 0 || QFileInfo(QFileInfo(path).absolutePath()).isDir()) ? path : QString();
        if (!S_ISLNK(st.st_mode)) return {};
        const QString next = QFile::symLinkTarget(path);
        if (next.isEmpty()) return {};
        path = next;
    }
    return {};
}

}  // namespace

void TStringList::LoadFromFile(const QString& fileName)
{
    QFile file;
    const int fd = OpenRegularFile(fileName, O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        throw EFileError(QStringLiteral("Unable to open file ") + Quoted(fileName));
    }
    const auto tooLarge = [&fileName] {
        return EFileError(QStringLiteral("Unable to open file ") + Quoted(fileName) +
                          QStringLiteral(": the file is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024)));
    };
    if (file.size() > kMaxFileSize) throw tooLarge();
    // Read in pieces up to the bound: a file that grows while it is read
    // (or says it has no size) is cut off there, not read on.
    QByteArray bytes;
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    qint64 n = 0;
    while (bytes.size() <= kMaxFileSize && (n = file.read(piece.data(), piece.size())) > 0)
        bytes.append(piece.constData(), qsizetype(n));
    if (bytes.size() > kMaxFileSize) throw tooLarge();
    SetText(bytes);
}

void TStringList::SaveToFile(const QString& fileName) const
{
    const QByteArray bytes = Text();
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) {
        // A link to no file is made where it points, when that is a place
        // for a new file; a loop, or a link that leads nowhere, is refused
        // and stays.
        const QString target = WhereLinkLeads(fileName);
        if (target.isEmpty()) CannotCreate(fileName);
        ReplaceBeside(fileName, target, bytes);  // a new file: whole or not there
        return;
    }
    // A link is followed to the file it names, which is replaced or
    // written; the link stays.
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : fileName;
    // Where the new file cannot take the old one's mode and group, the old
    // file is written into instead.
    if (!MayReplaceBeside(st, QFileInfo(target).absolutePath()) || !ReplaceBeside(fileName, target, bytes, &st))
        WriteInto(fileName, bytes);
}
