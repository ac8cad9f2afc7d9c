#pragma once
// The files that the updater writes in the program folder. None is ever
// written through a symbolic link that stands under its name, and nothing
// that the server sent takes the offered file's name before it was checked.
//
// Downloads land in a private folder of the run's own inside the program
// folder: made new (mode 0700) under a name nobody could have taken before,
// so no link can stand in it and nobody else can write into it. A checked
// file then moves over its final name in one step (rename, on the same
// file system), which replaces a link of that name rather than following it.

#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

// Runs chmod or rm with these arguments, handling events meanwhile; bounded
// to a few seconds, and let finish even while the application ends.
void RunFileTool(const QString& program, const QStringList& arguments);

// Made in the program folder by the constructor, removed with everything in
// it by the destructor, on every way out of a run. A run holds a lock on its
// folder while it lives (the system lets it go when the game dies, however
// it dies): the constructor first removes the folders of this kind that no
// live run holds. Raises the file-creation error, naming the program folder
// and the reason, when the folder cannot be made.
class PrivateFolder {
public:
    explicit PrivateFolder(const QString& programFolder);
    ~PrivateFolder();
    // The names that these folders take in the program folder start so.
    static const QString& Prefix();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Its name inside the program folder, and its whole path with "/".
    const QString& Name() const { return name_; }
    QString Path() const { return programFolder_ + name_ + u'/'; }

private:
    QString programFolder_, name_;
    int lock_ = -1;  // the folder, opened; its lock lives as long as it is open
};

// Writes a new file with these bytes (mode 0600). Whatever stands under the
// name is removed first (a link itself, never its target); a folder of that
// name stays and the creation fails. Raises "Unable to create file" or
// "Unable to write file" naming the path, and then leaves no file.
void WriteNewFile(const QString& path, const QByteArray& bytes);

// Renames `from` to `to` in one step; an entry under `to` (a link itself,
// not its target) is replaced. False when that cannot be done.
bool MoveInOneStep(const QString& from, const QString& to);

// Copies a regular file of at most maxBytes into a new file `to` (created
// as WriteNewFile does). Whatever stands under `from` is opened without
// waiting (a named pipe) and without following a link, and anything but a
// regular file is left as it is; so is a larger one, before a byte is
// copied. The file system clones it where it can; else it is copied in
// pieces, with betweenPieces called after each, so the game goes on (an
// error from it ends the copy, and leaves no file). A copy that fails
// leaves no file and gives the system's error number.
enum class Copied { Yes, NotARegularFile, TooLarge, Failed };
struct CopyResult {
    Copied result = Copied::Failed;
    int error = 0;  // errno, for Failed
};
CopyResult CopyToNewFile(const QString& from, const QString& to, qint64 maxBytes,
                         const std::function<void()>& betweenPieces);

// Which file a name stands for and what it held when last written: a file
// that changes, or another file under the name, no longer matches. The
// change time is the system's own: a rewrite that puts the modification
// time back still moves it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long changedNanoseconds = 0;
    mode_t mode = 0;
    bool operator==(const FileIdentity&) const = default;
    // The same file with the same bytes, whatever happened to its mode or
    // its name since (both move the change time).
    bool SameContentAs(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }
};
// The identity of a regular file under the name (a link is not followed);
// an empty identity for anything else.
FileIdentity IdentityOf(const QString& path);

enum class Installed { Started, NotPlaced, NotStarted };

// The mode of an installed program: only its owner may change it.
inline constexpr mode_t InstalledProgramMode = 0755;

// Moves the checked file, already made executable (identity: taken after
// that), over `target` in the program folder in one step and starts it
// from there in a session of its own, not waited for. The folder is locked
// meanwhile, so another instance of the game cannot put its own file under
// the name between the move and the start; and the started file must still
// be the one checked.
// NotPlaced: the target was not touched. NotStarted: the checked file is in
// place but could not be started.
Installed PlaceAndStart(const QString& checked, const FileIdentity& identity, const QString& programFolder,
                        const QString& target);
