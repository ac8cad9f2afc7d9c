// Saving over what is not a plain file, and loading only regular files:
// real pipes, sockets, links, other owners, read-only folders and a
// file-size limit, through the game's own Save and Load.

#include "support/GameWindows.h"
#include "support/TestFiles.h"
#include "support/WatchedFifo.h"

#include "components/Classes.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <ostream>

#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Testing::ModalAnswer;
using Testing::ModalKind;

namespace {

constexpr uid_t kNobody = 65534;

struct stat StatOf(const QString& path, bool followLinks = true)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st), 0) << name.constData();
    return st;
}

// A Unix socket bound at the path, closed with the object.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        EXPECT_LT(size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~BoundSocket() { ::close(fd_); }

private:
    int fd_;
};

// Saves the lines as the user nobody, in a child forked at the statement
// (death test style "fast"), which must succeed.
void SaveAsNobody(const TStringList& lines, const QString& file)
{
    EXPECT_EXIT(
        {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(2);
            // The user's own cache folder, for a copy that cannot be kept
            // beside the file.
            char cache[] = "/tmp/tk-cache-XXXXXX";
            if (!::mkdtemp(cache)) std::_Exit(2);
            ::setenv("XDG_CACHE_HOME", cache, 1);
            int code = 0;
            try {
                lines.SaveToFile(file);
            } catch (const Exception&) {
                code = 1;
            }
            QDir(QString::fromLocal8Bit(cache)).removeRecursively();
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

class SpecialFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CreateGameWindows(dir.path() + u'/');
        frmops->P1Name->SetText(QStringLiteral("Saved now"));
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void SaveAs(const QString& name)
    {
        boxes.Then(ModalAnswer{TModalResult::OK, Path(name), 0});
        Form1->MenuItem14->Click();
    }
    void LoadFile(const QString& path)
    {
        boxes.Then(ModalAnswer{TModalResult::OK, path, 0});
        Form1->MenuItem15->Click();
    }
    std::vector<QString> Errors() const
    {
        std::vector<QString> texts;
        for (const auto& r : boxes.Seen())
            if (r.kind == ModalKind::Error) texts.push_back(r.text);
        return texts;
    }
    QString CannotCreate(const QString& name) const
    {
        return ErrorBoxText(QStringLiteral("Unable to create file ") + Quoted(Path(name)));
    }

    QTemporaryDir dir;
    ScriptedBoxes boxes;
};

bool HoldsTheSave(const QByteArray& bytes) { return bytes.contains("\nPlayerOneName=Saved now\n") && bytes.endsWith("Level=1\n"); }

}  // namespace

// ---- saving ----

// Replacing the file would have turned the link into a regular file and
// left the pipe behind; a pipe is no game file and is refused as such.
TEST_F(SpecialFile, SaveOverALinkToAPipeOrSocketLeavesBothAsTheyAre)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    const BoundSocket socket(Path("socket"));
    ASSERT_TRUE(QFile::link(Path("pipe"), Path("to-pipe.TKX")));
    ASSERT_TRUE(QFile::link(Path("socket"), Path("to-socket.TKX")));

    SaveAs(QStringLiteral("to-pipe"));
    SaveAs(QStringLiteral("to-socket"));
    EXPECT_EQ(Errors(), (std::vector<QString>{CannotCreate("to-pipe.TKX"), CannotCreate("to-socket.TKX")}));
    EXPECT_TRUE(S_ISLNK(StatOf(Path("to-pipe.TKX"), false).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(Path("to-socket.TKX"), false).st_mode));
    EXPECT_TRUE(S_ISFIFO(StatOf(Path("pipe")).st_mode));
    EXPECT_TRUE(S_ISSOCK(StatOf(Path("socket")).st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"old", "pipe", "socket", "to-pipe.TKX", "to-socket.TKX"}));
}

// A pipe that another program reads is still not written: the reader sees
// its end at once, and the game does not wait on it.
TEST_F(SpecialFile, SaveOverAPipeThatIsReadIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.TKX")).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(Path("pipe.TKX")).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SaveAs(QStringLiteral("pipe"));
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
    ::close(reader);
    EXPECT_EQ(Errors(), std::vector<QString>{CannotCreate("pipe.TKX")});
    EXPECT_TRUE(S_ISFIFO(StatOf(Path("pipe.TKX")).st_mode));
}

TEST_F(SpecialFile, SaveOverAHardLinkedFileWritesItForBothNames)
{
    WriteAll(Path("game.TKX"), "old\n");
    ASSERT_EQ(::link(QFile::encodeName(Path("game.TKX")).constData(), QFile::encodeName(Path("other name")).constData()), 0);
    const ino_t inode = StatOf(Path("game.TKX")).st_ino;
    SaveAs(QStringLiteral("game"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(HoldsTheSave(ReadAll(Path("other name"))));
    EXPECT_EQ(StatOf(Path("game.TKX")).st_ino, inode);
    EXPECT_EQ(StatOf(Path("game.TKX")).st_nlink, nlink_t(2));
}

TEST_F(SpecialFile, SaveOverALinkToAPlainFileReplacesTheFileAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    WriteAll(Path("real/game.TKX"), "old\n");
    ASSERT_TRUE(QFile::setPermissions(Path("real/game.TKX"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(Path("real/game.TKX"), Path("game.TKX")));
    SaveAs(QStringLiteral("game"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(S_ISLNK(StatOf(Path("game.TKX"), false).st_mode));
    EXPECT_TRUE(HoldsTheSave(ReadAll(Path("real/game.TKX"))));
    EXPECT_EQ(StatOf(Path("real/game.TKX")).st_mode & 0777, 0600u) << "the file keeps its mode";
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"game.TKX"});
}

// A link loop was silently replaced by a regular file. A link that
// cannot be resolved to a file, or to a place for a new one, is refused
// and stays; one that leads to a missing file in a folder that exists
// makes that file.
TEST_F(SpecialFile, SaveOntoALinkThatLeadsNowhereIsRefusedAndTheLinkStays)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    struct Link {
        const char* name;
        const char* target;
    };
    const Link links[] = {{"self.TKX", "self.TKX"},         {"a.TKX", "b.TKX"},
                          {"b.TKX", "a.TKX"},               {"lost.TKX", "no folder/g.TKX"},
                          {"loops", "loops"},               {"in-loop.TKX", "loops/g.TKX"},
                          {"new.TKX", "real/made.TKX"},     {"chain.TKX", "new.TKX"}};
    for (const Link& l : links) ASSERT_TRUE(QFile::link(QString::fromUtf8(l.target), Path(QString::fromUtf8(l.name))));

    for (const char* name : {"self", "a", "lost", "in-loop"}) SaveAs(QString::fromUtf8(name));
    EXPECT_EQ(Errors(), (std::vector<QString>{CannotCreate("self.TKX"), CannotCreate("a.TKX"), CannotCreate("lost.TKX"),
                                             CannotCreate("in-loop.TKX")}));
    SaveAs(QStringLiteral("chain"));
    EXPECT_EQ(Errors().size(), 4u);
    EXPECT_TRUE(HoldsTheSave(ReadAll(Path("real/made.TKX"))));

    for (const Link& l : links) {
        const QString name = Path(QString::fromUtf8(l.name));
        EXPECT_TRUE(S_ISLNK(StatOf(name, false).st_mode)) << l.name;
        EXPECT_EQ(QFile::symLinkTarget(name), QFileInfo(Path(QString::fromUtf8(l.target))).absoluteFilePath()) << l.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks), QStringList{});
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"made.TKX"});
}

// Root saving over a player's file leaves it the player's, not root's.
TEST_F(SpecialFile, SaveOverAnotherUsersFileKeepsItsOwner)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can save over another user's file";
    WriteAll(Path("game.TKX"), "old\n");
    ASSERT_EQ(::chown(QFile::encodeName(Path("game.TKX")).constData(), kNobody, kNobody), 0);
    SaveAs(QStringLiteral("game"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StatOf(Path("game.TKX")).st_uid, kNobody);
    EXPECT_TRUE(HoldsTheSave(ReadAll(Path("game.TKX"))));
}

// A writable file in a folder that cannot be written was refused: no new
// file could be made beside it. Root may write any folder, so the saving
// is done by another user, in a child process.
TEST(SpecialFileDeathTest, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user and give them the folder";
    // The child forked at the statement saves into the parent's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString folder = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/game.TKX");
    WriteAll(file, "old\n");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    TStringList lines;
    lines.Add(QStringLiteral("[General]"));
    lines.Add(QStringLiteral("GameTime=5"));
    SaveAsNobody(lines, file);
    EXPECT_EQ(ReadAll(file), QByteArray("[General]\nGameTime=5\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"game.TKX"});
}

struct ModeCase {
    mode_t mode;
    bool groupGames;  // of group "games" rather than the saver's
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << std::oct << c.mode << (c.groupGames ? " games" : ""); }

class ReplacedFile : public ::testing::TestWithParam<ModeCase> {};

// The new file that takes the old one's place came back 0644 (0444 saved
// by root, set-group-id and sticky bits dropped) and of the saver's group,
// so the group lost its access. It has the old file's mode and group.
TEST_P(ReplacedFile, KeepsTheModeBitsAndGroup)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file the group games";
    const group* games = ::getgrnam("games");
    if (!games) GTEST_SKIP() << "no group games";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CreateGameWindows(dir.path() + u'/');
    const QString file = dir.filePath(QStringLiteral("game.TKX"));
    WriteAll(file, "old\n");
    const QByteArray name = QFile::encodeName(file);
    if (GetParam().groupGames) {
        ASSERT_EQ(::chown(name.constData(), uid_t(-1), games->gr_gid), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), GetParam().mode), 0);
    const struct stat before = StatOf(file);

    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("game")), 0});
    Form1->MenuItem14->Click();
    EXPECT_TRUE(boxes.Messages().empty());
    const struct stat after = StatOf(file);
    EXPECT_TRUE(ReadAll(file).startsWith("[General]\n"));
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file";
    EXPECT_EQ(after.st_mode & 07777, GetParam().mode);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFile,
                         ::testing::Values(ModeCase{0444, false}, ModeCase{0600, false}, ModeCase{0640, true},
                                           ModeCase{02664, true}, ModeCase{01644, false}, ModeCase{06775, true}));

// A user outside the file's group cannot give a new file that group: the
// old file is written into instead, and keeps its group and mode.
TEST(ReplacedFileDeathTest, GroupTheSaverIsNotInIsKeptByWritingInPlace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    const group* games = ::getgrnam("games");
    if (!games) GTEST_SKIP() << "no group games";
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chown(folder.constData(), kNobody, kNobody), 0);
    const QString file = dir.filePath(QStringLiteral("game.TKX"));
    WriteAll(file, "old\n");
    const QByteArray name = QFile::encodeName(file);
    ASSERT_EQ(::chown(name.constData(), kNobody, games->gr_gid), 0);
    ASSERT_EQ(::chmod(name.constData(), 0664), 0);
    const ino_t inode = StatOf(file).st_ino;
    TStringList lines;
    lines.Add(QStringLiteral("[General]"));
    SaveAsNobody(lines, file);
    EXPECT_EQ(ReadAll(file), QByteArray("[General]\n"));
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_gid, games->gr_gid);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0664u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"game.TKX"});
}

struct LimitCase {
    const char* name;
    int oldSize;      // bytes of the file there before; 0 for none
    bool hardLinked;  // written in place rather than replaced
    bool otherOwner;  // another user's file, written in place by root
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class FileSizeLimitDeathTest : public ::testing::TestWithParam<LimitCase> {};

// Under a file-size limit the system killed the program (SIGXFSZ, exit
// 153) and the running game was lost. Now the write fails like any other,
// the error box says so, and the game goes on. A file written in place
// was cut to a part of the new game; now it is as it was, byte for byte.
TEST_P(FileSizeLimitDeathTest, WriteOverTheLimitIsReportedAndTheGameGoesOn)
{
    const LimitCase& c = GetParam();
    if (c.otherOwner && ::geteuid() != 0) GTEST_SKIP() << "only root can save over another user's file";
    // The child forked at the statement saves into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.TKX"));
    QByteArray old;
    for (int i = 0; old.size() < c.oldSize; ++i) old += QByteArray::number(i) + ' ';
    old.truncate(c.oldSize);
    if (c.oldSize > 0) WriteAll(file, old);
    if (c.hardLinked) {
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("second")).constData()), 0);
    }
    if (c.otherOwner) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kNobody, kNobody), 0);
    }
    EXPECT_EXIT(
        {
            CreateGameWindows(dir.path() + u'/');
            ScriptedBoxes boxes;
            frmops->P1Name->SetText(QString(4000, u'x'));
            rlimit small {};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 1024;
            ::setrlimit(RLIMIT_FSIZE, &small);
            boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("game")), 0});
            Form1->MenuItem14->Click();
            // A program the game starts is killed over the limit as usual.
            if (RunProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("kill -s XFSZ $$")}) != -1)
                std::_Exit(4);
            for (const auto& r : boxes.Seen()) {
                if (r.kind == ModalKind::Error &&
                    r.text.startsWith(QStringLiteral("Unable to write file \"%1\": ").arg(file)) &&
                    r.text.contains(QStringLiteral("File too large")))
                    std::_Exit(3);
            }
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(3), "");
    if (c.oldSize == 0) {
        EXPECT_FALSE(QFile::exists(file));
    } else {
        EXPECT_EQ(ReadAll(file), old);
        EXPECT_EQ(StatOf(file).st_nlink, nlink_t(c.hardLinked ? 2 : 1));
    }
}

// Old files shorter than the limit fail at the reservation; one longer
// than it fails while being written, after 1024 bytes.
INSTANTIATE_TEST_SUITE_P(Files, FileSizeLimitDeathTest,
                         ::testing::Values(LimitCase{"NewFile", 0, false, false},
                                           LimitCase{"OwnFile", 700, false, false},
                                           LimitCase{"HardLinkedFile", 700, true, false},
                                           LimitCase{"HardLinkedFileOverTheLimit", 6000, true, false},
                                           LimitCase{"OtherUsersFile", 700, false, true},
                                           LimitCase{"OtherUsersFileOverTheLimit", 6000, false, true}));

// A small file system of its own, filled up; root alone may mount one.
class FullDisk : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
        ASSERT_TRUE(dir.isValid());
        disk = dir.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkdir(disk));
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted) {
            EXPECT_EQ(::umount2(QFile::encodeName(disk).constData(), MNT_DETACH), 0);
        }
    }
    // Writes a file until the disk takes no more.
    void Fill()
    {
        const int fd = ::open(QFile::encodeName(disk + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(512, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {}
        while (::write(fd, block.constData(), 1) > 0) {}
        ::close(fd);
    }
    QTemporaryDir dir;
    QString disk;
    bool mounted = false;
};

// A full disk cut a file that is written in place to what fitted.
TEST_P(FullDisk, SaveThatDoesNotFitLeavesTheFileAsItWas)
{
    const bool hardLinked = GetParam();
    CreateGameWindows(dir.path() + u'/');
    ScriptedBoxes boxes;
    const QString file = disk + QStringLiteral("/game.TKX");
    boxes.Then(ModalAnswer{TModalResult::OK, file, 0});
    Form1->MenuItem14->Click();
    const QByteArray old = ReadAll(file);
    ASSERT_TRUE(HoldsTheSave(old) || old.contains("PlayerOneName=Player 1\n"));
    if (hardLinked) {
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(disk + "/second").constData()), 0);
    }
    Fill();

    frmops->P1Name->SetText(QString(20000, u'x'));
    boxes.Then(ModalAnswer{TModalResult::OK, file, 0});
    Form1->MenuItem14->Click();
    std::vector<QString> errors;
    for (const auto& r : boxes.Seen())
        if (r.kind == ModalKind::Error) errors.push_back(r.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Unable to write file \"%1\": No space left on device").arg(file)))
        << errors[0].toStdString();
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(StatOf(file).st_nlink, nlink_t(hardLinked ? 2 : 1));
    QStringList expected{"filler", "game.TKX"};
    if (hardLinked) expected << "second";
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, FullDisk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "HardLinked" : "OneName");
                         });

// ---- loading ----

// A pipe held the whole program in open(); /dev/zero was read until memory
// ran out. What is not a regular file is refused like an unreadable one.
TEST_F(SpecialFile, LoadRefusesWhatIsNotARegularFile)
{
    const WatchedFifo fifo(Path("pipe.TKX"));
    const BoundSocket socket(Path("socket.TKX"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.TKX"));
    const QString paths[] = {fifo.Path(), QStringLiteral("/dev/zero"), Path("socket.TKX"), Path("folder.TKX")};
    for (const QString& path : paths) LoadFile(path);

    std::vector<QString> expected;
    for (const QString& path : paths) expected.push_back(ErrorBoxText(QStringLiteral("Unable to open file ") + Quoted(path)));
    EXPECT_EQ(Errors(), expected);
    EXPECT_FALSE(fifo.Opened()) << "the pipe was opened to be read";
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Saved now")) << "nothing was applied";
}

// A 300 MB file took 1.6 to 1.9 GB of memory to load, one that grew while
// it was read more. At most 16 MiB is read: a larger file, or one that
// goes on past that (as /proc/self/pagemap does, its size said to be 0),
// is refused with one message and nothing changes. 16 MiB itself loads.
TEST_F(SpecialFile, LoadReadsAtMost16MiB)
{
    constexpr qint64 limit = 16 * 1024 * 1024;
    const auto sparse = [this](const QString& name, qint64 size) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return Path(name);
    };
    const QString paths[] = {sparse("300MB.TKX", 300'000'000), sparse("over.TKX", limit + 1),
                             QStringLiteral("/proc/self/pagemap")};
    for (const QString& path : paths) LoadFile(path);
    std::vector<QString> expected;
    for (const QString& path : paths)
        expected.push_back(ErrorBoxText(QStringLiteral("Unable to open file ") + Quoted(path) +
                                        QStringLiteral(": the file is larger than 16 MiB")));
    EXPECT_EQ(Errors(), expected);
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Saved now")) << "nothing was applied";

    // A game padded with lines after line 22 to the bound exactly.
    SaveAs(QStringLiteral("game"));
    QByteArray game = ReadAll(Path("game.TKX"));
    game += QByteArray(limit - game.size() - 1, 'p') + '\n';
    ASSERT_EQ(game.size(), limit);
    WriteAll(Path("padded.TKX"), game);
    frmops->P1Name->SetText(QStringLiteral("changed"));
    LoadFile(Path("padded.TKX"));
    EXPECT_EQ(Errors().size(), std::size(paths));
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Saved now"));
}

TEST_F(SpecialFile, LoadFollowsALinkToARegularFile)
{
    SaveAs(QStringLiteral("game"));
    ASSERT_TRUE(QFile::link(Path("game.TKX"), Path("link.TKX")));
    frmops->P1Name->SetText(QStringLiteral("changed"));
    LoadFile(Path("link.TKX"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Saved now"));
}
