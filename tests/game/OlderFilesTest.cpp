// Start-up moves the programs older versions left beside ours into "old",
// with the system's mv, whatever characters the program folder holds.

#include "support/GameWindows.h"

#include "components/SysUtils.h"
#include "game/OlderFiles.h"
#include "game/TarnelKwols.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program folder whose name a shell would split, expand or glob.
constexpr const char* kHostileFolder = "Program Files 'quoted' \"dq\" $HOME; rm -rf x * `id`";

class ProgramFolder : public ::testing::Test {
protected:
    // Each test gets a fresh temporary root, and everything under it goes when the fixture is
    // destroyed, so tests share no files.
    QTemporaryDir root;
    QString folder;  // with the trailing "/"

    // A failed ASSERT here ends the test before its body runs, so no test works on a half-made
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QString::fromUtf8(kHostileFolder)));
        // The trailing "/" lets callers append relative names directly, and MoveOlderProgramFiles
        // receives the folder in this form.
        folder = root.path() + u'/' + QString::fromUtf8(kHostileFolder) + u'/';
    }

    // A failed ASSERT in this void helper returns only from the helper; gtest still marks the test
    // failed. The file is flushed and closed when f goes out of scope.
    void MakeFile(const QString& relative, const QByteArray& content = "older program\n")
    {
        QFile f(folder + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
        f.write(content);
    }

    // Hidden and system entries are listed too, so nothing left behind escapes the comparison. The
    // name sort is case-sensitive, which is why "TARNELKWOLS" comes before "old" and
    // "TarnelKwols-0.9BETA" before "earlier" in the expected lists.
    QStringList Entries(const QString& relative = {}) const
    {
        return QDir(folder + relative).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                                 QDir::Name);
    }
};

}  // namespace

TEST_F(ProgramFolder, MovesEachOlderNameIntoOldAndNothingElse)
{
    // Each older name holds its own name as content, so a swap between two moved entries shows up
    // when they are read back.
    for (const QString& name : OlderProgramNames()) MakeFile(name, name.toUtf8());
    // "*" and "keep me" would be moved if the folder or names reached a shell unquoted, through
    // globbing or word splitting.
    MakeFile(QStringLiteral("*"));
    MakeFile(QStringLiteral("keep me"));
    MoveOlderProgramFiles(folder);

    EXPECT_EQ(Entries(), (QStringList{"*", "keep me", "old"}));
    QStringList expected = OlderProgramNames();
    expected.sort();
    EXPECT_EQ(Entries(QStringLiteral("old")), expected);
    for (const QString& name : OlderProgramNames()) {
        QFile moved(folder + QStringLiteral("old/") + name);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), name.toUtf8()) << "the entry moved is the one of its own name";
    }
}

TEST_F(ProgramFolder, ExistingOldFolderIsUsedAsItIs)
{
    // An "old" folder that already exists keeps its contents, and the moved entry is added beside
    // them.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old")));
    MakeFile(QStringLiteral("old/earlier"));
    MakeFile(QStringLiteral("TarnelKwols-0.9BETA"));
    MoveOlderProgramFiles(folder);
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols-0.9BETA", "earlier"}));
}

TEST_F(ProgramFolder, PlainFileNamedOldLeavesEverythingInPlace)
{
    // When "old" is a plain file, nothing moves: "tarnelkwols" stays and the file keeps its bytes,
    // so "old" is never replaced.
    MakeFile(QStringLiteral("old"), "not a folder\n");
    MakeFile(QStringLiteral("tarnelkwols"));
    MoveOlderProgramFiles(folder);
    EXPECT_EQ(Entries(), (QStringList{"old", "tarnelkwols"}));
    QFile old(folder + QStringLiteral("old"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("not a folder\n"));
}

TEST_F(ProgramFolder, FolderIsMovedWholeWithItsContents)
{
    // The nested path checks that the whole tree moves with its folder, not just the top entry.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("tarnelkwolsprogect/src")));
    MakeFile(QStringLiteral("tarnelkwolsprogect/src/main.pas"));
    MoveOlderProgramFiles(folder);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("old/tarnelkwolsprogect/src/main.pas")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("tarnelkwolsprogect")));
}

TEST_F(ProgramFolder, NamesDifferingInCaseAreDistinct)
{
    MakeFile(QStringLiteral("tarnelkwols"), "lower\n");
    MakeFile(QStringLiteral("TarnelKwols"), "mixed\n");
    MakeFile(QStringLiteral("TARNELKWOLS"), "upper\n");
    MoveOlderProgramFiles(folder);
    // Only exact-case matches move: "tarnelkwols" and "TarnelKwols" are older names, and
    // "TARNELKWOLS" is not.
    EXPECT_EQ(Entries(), (QStringList{"TARNELKWOLS", "old"}));
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols", "tarnelkwols"}));
}

TEST_F(ProgramFolder, SymbolicLinkMovesOnlyWhenItsTargetExists)
{
    MakeFile(QStringLiteral("target"));
    // The link's target exists, so the link moves as a link and "target" stays where it is.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("target"), folder + QStringLiteral("tarnelkwols")));
    // This link points at a name that is never created.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("missing"), folder + QStringLiteral("TarnelKwols")));
    MoveOlderProgramFiles(folder);
    const QFileInfo moved(folder + QStringLiteral("old/tarnelkwols"));
    EXPECT_TRUE(moved.isSymLink()) << "the link itself is moved";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("target")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("TarnelKwols")).isSymLink()) << "a dangling link stays";
}

TEST_F(ProgramFolder, NamesInTheCurrentFolderAreLeftAlone)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile stray(elsewhere.path() + QStringLiteral("/tarnelkwols"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QString before = QDir::currentPath();
    // The current folder holds an older name, so a move by relative name would touch it.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    MoveOlderProgramFiles(folder);
    // The working folder is restored before any check, so a failed expectation cannot leave later
    // tests running inside a folder that is about to be removed.
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/tarnelkwols")));
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/old")));
    // The program folder was empty, yet "old" now exists: the folder is made even when there is
    // nothing to move.
    EXPECT_EQ(Entries(), (QStringList{"old"}));
}

// What "old" already holds under a name is kept: it takes mv's next
// numbered name, the newly moved entry takes the name, and a folder moved
// onto a folder of its name is not put inside it.
struct EarlierCopyCase {
    const char* name;
    // Whether "old/<name>" is a folder before the move.
    bool earlierIsFolder;
    // Whether the entry beside "old" is a folder.
    bool newerIsFolder;
    int backupsBefore;  // numbered copies "old" holds already
    friend void PrintTo(const EarlierCopyCase& c, std::ostream* os) { *os << c.name; }
};

class EarlierCopyInOld : public ProgramFolder, public ::testing::WithParamInterface<EarlierCopyCase> {
protected:
    // A file with these bytes, or a folder holding one file with them.
    void MakeEntry(const QString& relative, bool folder, const QByteArray& content)
    {
        if (!folder) return MakeFile(relative, content);
        // this->folder names the member; the parameter folder shadows it here.
        ASSERT_TRUE(QDir(this->folder).mkpath(relative));
        MakeFile(relative + QStringLiteral("/content"), content);
    }

    QByteArray ContentOf(const QString& relative, bool folder) const
    {
        // A folder entry is read through its "content" file. A missing entry reads as "(missing)",
        // so the failing expectation shows what was found.
        QFile f(this->folder + relative + (folder ? QStringLiteral("/content") : QString()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

TEST_P(EarlierCopyInOld, IsKeptUnderANumberedName)
{
    const EarlierCopyCase& c = GetParam();
    const QString name = QStringLiteral("tarnelkwolsprogect");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old")));
    // numbered(3) gives "old/tarnelkwolsprogect.~3~", the numbered backup form of mv.
    const auto numbered = [&](int n) { return QStringLiteral("old/%1.~%2~").arg(name).arg(n); };
    // In the NextNumberAfterEarlierBackups case, backupsBefore is 2, so .~1~ and .~2~ exist and
    // the earlier copy must land at .~3~.
    for (int n = 1; n <= c.backupsBefore; ++n) MakeFile(numbered(n), "backup " + QByteArray::number(n));
    MakeEntry(QStringLiteral("old/") + name, c.earlierIsFolder, "earlier copy\n");
    MakeEntry(name, c.newerIsFolder, "newer copy\n");

    MoveOlderProgramFiles(folder);

    EXPECT_EQ(Entries(), (QStringList{"old"}));
    EXPECT_EQ(ContentOf(QStringLiteral("old/") + name, c.newerIsFolder), QByteArray("newer copy\n"));
    // With backupsBefore 0, the earlier copy is expected at ".~1~".
    EXPECT_EQ(ContentOf(numbered(c.backupsBefore + 1), c.earlierIsFolder), QByteArray("earlier copy\n"));
    for (int n = 1; n <= c.backupsBefore; ++n) {
        EXPECT_EQ(ContentOf(numbered(n), false), "backup " + QByteArray::number(n));
    }
    if (c.newerIsFolder) {
        // If the newer folder had been moved into the earlier one, this listing would show a
        // nested entry besides "content".
        EXPECT_EQ(Entries(QStringLiteral("old/") + name), (QStringList{"content"})) << "nothing nested";
    }
}

// The name generator turns each case's name into the test name, so names must stay letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EarlierCopyInOld,
                         ::testing::Values(EarlierCopyCase{"FileOverFile", false, false, 0},
                                           EarlierCopyCase{"FolderOverFolder", true, true, 0},
                                           EarlierCopyCase{"FileOverFolder", true, false, 0},
                                           EarlierCopyCase{"FolderOverFile", false, true, 0},
                                           EarlierCopyCase{"NextNumberAfterEarlierBackups", false, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramFolder, EachOlderNameKeepsItsEarlierCopy)
{
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old")));
    for (const QString& name : OlderProgramNames()) {
        MakeFile(QStringLiteral("old/") + name, "earlier " + name.toUtf8());
        MakeFile(name, "newer " + name.toUtf8());
    }
    MoveOlderProgramFiles(folder);
    for (const QString& name : OlderProgramNames()) {
        // Each older name has no earlier backups, so its earlier copy is expected at ".~1~".
        QFile newer(folder + QStringLiteral("old/") + name), earlier(folder + QStringLiteral("old/") + name + ".~1~");
        ASSERT_TRUE(newer.open(QIODevice::ReadOnly) && earlier.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(newer.readAll(), "newer " + name.toUtf8());
        EXPECT_EQ(earlier.readAll(), "earlier " + name.toUtf8());
    }
}

TEST_F(ProgramFolder, MainWindowCreationTidiesTheProgramFolder)
{
    MakeFile(QStringLiteral("TarnelKwols"));
    // Creating the windows with a folder makes it the application's location, and the tidying runs
    // as part of that creation.
    CreateGameWindows(folder);
    EXPECT_EQ(Application->Location(), folder);
    EXPECT_EQ(Entries(), (QStringList{"old"}));
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols"}));
}

// The running program's own file stays where it is, whatever older name it
// bears: moved into "old", the next start by the same path would fail. The
// other older names are moved as ever.
struct RunningProgramCase {
    const char* name;
    // Also the name the running file is matched by when identified is false.
    const char* ownName;  // the running program's entry
    bool viaLink;         // the entry is a link to the program's file
    // When true, device and inode are compared; when false, only name.
    bool identified;      // device and inode known; else only the file name
    // Expected top-level listing after the move, in Entries' case-sensitive order.
    QStringList stays;    // what is left beside "old"
    friend void PrintTo(const RunningProgramCase& c, std::ostream* os) { *os << c.name; }
};

class RunningProgram : public ProgramFolder, public ::testing::WithParamInterface<RunningProgramCase> {};

TEST_P(RunningProgram, OwnFileStaysAndTheOthersMove)
{
    const RunningProgramCase& c = GetParam();
    const QString own = QString::fromUtf8(c.ownName);
    for (const QString& name : OlderProgramNames())
        if (name != own) MakeFile(name, name.toUtf8());
    MakeFile(QStringLiteral("program"), "running program\n");
    // With a link, both the link and "program" exist. With a rename, only the own name holds the
    // program.
    if (c.viaLink)
        ASSERT_TRUE(QFile::link(folder + QStringLiteral("program"), folder + own));
    else
        ASSERT_TRUE(QFile::rename(folder + QStringLiteral("program"), folder + own));

    ProgramFile running;
    struct stat status {};
    // stat follows links, so in the link case the device and inode are those of "program". The
    // expected LinkToTheProgram listing keeps both the link and "program".
    ASSERT_EQ(::stat(QFile::encodeName(folder + own).constData(), &status), 0);
    running.identified = c.identified;
    if (c.identified) {
        running.device = status.st_dev;
        running.inode = status.st_ino;
    } else {
        running.name = own;
    }
    MoveOlderProgramFiles(folder, running);

    EXPECT_EQ(Entries(), c.stays);
    QFile kept(folder + own);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("running program\n"));
    QStringList moved = OlderProgramNames();
    // Every older name except the running one is expected in "old", sorted as Entries sorts.
    moved.removeAll(own);
    moved.sort();
    EXPECT_EQ(Entries(QStringLiteral("old")), moved);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RunningProgram,
    ::testing::Values(
        RunningProgramCase{"OwnNameIsTheFirstOlderName", "tarnelkwols", false, true, {"old", "tarnelkwols"}},
        RunningProgramCase{"OwnNameIsTheLastOlderName", "TarnelKwols-0.9BETA", false, true,
                           {"TarnelKwols-0.9BETA", "old"}},
        // Started through a link of an older name: the link stays too.
        RunningProgramCase{"LinkToTheProgram", "TarnelKwols", true, true, {"TarnelKwols", "old", "program"}},
        // Without /proc the name alone tells.
        RunningProgramCase{"OnlyTheFileNameKnown", "tarnelkwols", false, false, {"old", "tarnelkwols"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramFolder, AFileOfTheSameContentButNotTheProgramIsMoved)
{
    // A copy of the program is another file: only the running one stays.
    MakeFile(QStringLiteral("tarnelkwols"), "running program\n");
    MakeFile(QStringLiteral("TarnelKwols"), "running program\n");
    ProgramFile running;
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("tarnelkwols")).constData(), &status), 0);
    running.identified = true;
    running.device = status.st_dev;
    running.inode = status.st_ino;
    MoveOlderProgramFiles(folder, running);
    EXPECT_EQ(Entries(), (QStringList{"old", "tarnelkwols"}));
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols"}));
}

TEST(RunningProgramFile, IsTheFileThisProcessRuns)
{
    const ProgramFile running = RunningProgramFile();
    // The process's own executable must be identified by device and inode here, since it is
    // compared with a stat of applicationFilePath.
    ASSERT_TRUE(running.identified);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &status), 0);
    EXPECT_EQ(running.device, status.st_dev);
    EXPECT_EQ(running.inode, status.st_ino);
}
