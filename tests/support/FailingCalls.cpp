// Preloaded into a test program (LD_PRELOAD), fails one chosen kind of
// call on the files whose path matches a pattern, as a failing disk or a
// file system that reports errors late would. Inert unless TK_FAIL_CALL
// is set. Read at every call, so a test changes them as it goes:
//   TK_FAIL_CALL   write (write, pwrite), sync (fsync, fdatasync),
//                  reserve (posix_fallocate), cut (ftruncate),
//                  read (read, pread), rename (its source),
//                  xattr (setxattr, fsetxattr: attributes and access lists)
//   TK_FAIL_FILE   fnmatch() pattern of the file's full path
//   TK_FAIL_NTH    the first matching call that fails, from 1 (1)
//   TK_FAIL_TIMES  how many fail from there; 0 for all (1)
//   TK_FAIL_ERRNO  the error number given (EIO)
//   TK_FAIL_RUN    a new value starts the count again
//   TK_FAIL_SIGNAL a signal that ends the program at that call instead,
//                  as a kill or a power cut would (SIGKILL: 9)
// A failing write writes the first half of its bytes before it fails, so
// the file has changed when the error comes.

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long matched;
char run[64];

long Number(const char* name, long otherwise)
{
    const char* text = getenv(name);
    return text && *text ? strtol(text, NULL, 10) : otherwise;
}

int MatchesPath(const char* call, const char* path)
{
    const char* chosen = getenv("TK_FAIL_CALL");
    const char* pattern = getenv("TK_FAIL_FILE");
    if (!chosen || strcmp(chosen, call) != 0 || !pattern || !path) return 0;
    return fnmatch(pattern, path, 0) == 0;
}

/* Whether this call fails; sets errno when it does. */
int Fails(const char* call, const char* path)
{
    const char* now = getenv("TK_FAIL_RUN");
    if (!now) now = "";
    if (strncmp(now, run, sizeof run) != 0) {
        snprintf(run, sizeof run, "%s", now);
        matched = 0;
    }
    if (!MatchesPath(call, path)) return 0;
    const long n = ++matched, first = Number("TK_FAIL_NTH", 1), times = Number("TK_FAIL_TIMES", 1);
    if (n < first || (times > 0 && n >= first + times)) return 0;
    if (const long signal = Number("TK_FAIL_SIGNAL", 0)) raise(int(signal));
    errno = int(Number("TK_FAIL_ERRNO", EIO));
    return 1;
}

int FdFails(const char* call, int fd)
{
    if (!getenv("TK_FAIL_CALL")) return 0;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return Fails(call, path);
}

#define REAL(name) (reinterpret_cast<decltype(&::name)>(dlsym(RTLD_NEXT, #name)))

ssize_t FailingPwrite(int fd, const void* bytes, size_t n, off_t at);

}  // namespace

extern "C" {

// Lets a test see that the calls are in place.
int tk_failing_calls_loaded() { return 1; }

ssize_t write(int fd, const void* bytes, size_t n)
{
    if (FdFails("write", fd)) {
        const int error = errno;
        if (n > 1) REAL(write)(fd, bytes, n / 2);
        errno = error;
        return -1;
    }
    return REAL(write)(fd, bytes, n);
}

ssize_t pwrite(int fd, const void* bytes, size_t n, off_t at)
{
    if (FdFails("write", fd)) return FailingPwrite(fd, bytes, n, at);
    return REAL(pwrite)(fd, bytes, n, at);
}

ssize_t pwrite64(int fd, const void* bytes, size_t n, off_t at)
{
    if (FdFails("write", fd)) return FailingPwrite(fd, bytes, n, at);
    return REAL(pwrite64)(fd, bytes, n, at);
}

ssize_t read(int fd, void* bytes, size_t n)
{
    return FdFails("read", fd) ? -1 : REAL(read)(fd, bytes, n);
}

ssize_t pread(int fd, void* bytes, size_t n, off_t at)
{
    return FdFails("read", fd) ? -1 : REAL(pread)(fd, bytes, n, at);
}

ssize_t pread64(int fd, void* bytes, size_t n, off_t at)
{
    return FdFails("read", fd) ? -1 : REAL(pread64)(fd, bytes, n, at);
}

int fsync(int fd) { return FdFails("sync", fd) ? -1 : REAL(fsync)(fd); }

int fdatasync(int fd) { return FdFails("sync", fd) ? -1 : REAL(fdatasync)(fd); }

int ftruncate(int fd, off_t size) { return FdFails("cut", fd) ? -1 : REAL(ftruncate)(fd, size); }

int ftruncate64(int fd, off_t size) { return FdFails("cut", fd) ? -1 : REAL(ftruncate64)(fd, size); }

int posix_fallocate(int fd, off_t at, off_t n)
{
    return FdFails("reserve", fd) ? errno : REAL(posix_fallocate)(fd, at, n);
}

int posix_fallocate64(int fd, off_t at, off_t n)
{
    return FdFails("reserve", fd) ? errno : REAL(posix_fallocate64)(fd, at, n);
}

int setxattr(const char* path, const char* name, const void* value, size_t size, int flags)
{
    if (getenv("TK_FAIL_CALL") && Fails("xattr", path)) return -1;
    return REAL(setxattr)(path, name, value, size, flags);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    return FdFails("xattr", fd) ? -1 : REAL(fsetxattr)(fd, name, value, size, flags);
}

int rename(const char* from, const char* to)
{
    if (getenv("TK_FAIL_CALL") && Fails("rename", from)) return -1;
    return REAL(rename)(from, to);
}

}  // extern "C"

namespace {

ssize_t FailingPwrite(int fd, const void* bytes, size_t n, off_t at)
{
    const int error = errno;
    if (n > 1) REAL(pwrite)(fd, bytes, n / 2, at);
    errno = error;
    return -1;
}

}  // namespace
