// Saving and loading when the system fails a call late (a write, a sync,
// a reservation, the cut to length, a read), on files with access lists
// and extended attributes, through links and on a nearly full
// copy-on-write disk: the old file stays whole, or its content is kept in
// a named recovery copy, and one box says what went wrong. The failures
// come from the FailingCalls library, preloaded into this program.

#include "support/GameWindows.h"
#include "support/TestFiles.h"

#include "components/Classes.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/GameFile.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using Testing::ModalAnswer;
using Testing::ModalKind;

namespace {

constexpr uid_t kNobody = 65534;

// Output of a real command; the test fails when it does not end with 0.
QString Command(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct stat StatOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Sets the failure that the preloaded calls make, for one object's life.
class Failure {
public:
    Failure(const char* call, const QString& pattern, int nth = 1, int times = 1, int error = EIO)
    {
        static int runs = 0;
        ::setenv("TK_FAIL_RUN", QByteArray::number(++runs).constData(), 1);
        ::setenv("TK_FAIL_FILE", QFile::encodeName(pattern).constData(), 1);
        ::setenv("TK_FAIL_NTH", QByteArray::number(nth).constData(), 1);
        ::setenv("TK_FAIL_TIMES", QByteArray::number(times).constData(), 1);
        ::setenv("TK_FAIL_ERRNO", QByteArray::number(error).constData(), 1);
        ::setenv("TK_FAIL_CALL", call, 1);
    }
    ~Failure()
    {
        for (const char* name : {"TK_FAIL_CALL", "TK_FAIL_FILE", "TK_FAIL_NTH", "TK_FAIL_TIMES", "TK_FAIL_ERRNO"})
            ::unsetenv(name);
    }
    Failure(const Failure&) = delete;
    Failure& operator=(const Failure&) = delete;
};

// A game window set up in a folder of its own, with its own cache folder
// for recovery copies.
class DiskFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::dlsym(RTLD_DEFAULT, "tk_failing_calls_loaded"), nullptr)
            << "run with LD_PRELOAD of the FailingCalls library, as ctest does";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(cache.isValid());
        ::setenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()).constData(), 1);
        CreateGameWindows(dir.path() + u'/');
    }
    void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Game() const { return Path(QStringLiteral("game.TKX")); }
    void SaveAs(const QString& path)
    {
        boxes.Then(ModalAnswer{TModalResult::OK, path, 0});
        Form1->MenuItem14->Click();
    }
    void Save() { SaveAs(Path(QStringLiteral("game"))); }
    void LoadFile(const QString& path)
    {
        boxes.Then(ModalAnswer{TModalResult::OK, path, 0});
        Form1->MenuItem15->Click();
    }
    // Gives player 1 a name that makes the game file this long.
    static void NameForSize(qsizetype size, char filler)
    {
        const qsizetype others = GameFileLines().Text().size() - frmops->P1Name->Text().toUtf8().size();
        frmops->P1Name->SetText(QString(size - others, QChar::fromLatin1(filler)));
        ASSERT_EQ(GameFileLines().Text().size(), size);
    }
    // A saved game of this many bytes.
    QByteArray SaveGameOf(qsizetype size, char filler)
    {
        NameForSize(size, filler);
        Save();
        return ReadAll(Game());
    }
    std::vector<QString> Errors() const
    {
        std::vector<QString> texts;
        for (const auto& r : boxes.Seen())
            if (r.kind == ModalKind::Error) texts.push_back(r.text);
        return texts;
    }
    // Every file in the folder and the cache, by name.
    QStringList Files() const
    {
        QStringList names;
        for (const QString& root : {dir.path(), cache.path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) names << it.next().mid(root.size() + 1);
        }
        names.sort();
        return names;
    }
    QString WriteError(const QString& reason) const
    {
        return ErrorBoxText(QStringLiteral("Unable to write file ") + Quoted(Game()) + QStringLiteral(": ") + reason);
    }

    QTemporaryDir dir;
    QTemporaryDir cache;
    ScriptedBoxes boxes;
};

// ---- writing in place ----

enum class Length { Shorter, Equal, Longer };

struct InPlaceCase {
    const char* point;
    const char* call;  // that fails, on the game file
    int nth;           // the first call of that kind that fails
    Length length;     // of the new text against the old
};

void PrintTo(const InPlaceCase& c, std::ostream* os)
{
    *os << c.point << (c.length == Length::Shorter ? " shorter" : c.length == Length::Equal ? " equal" : " longer");
}

class InPlace : public DiskFailure, public ::testing::WithParamInterface<InPlaceCase> {};

// A hard-linked game is written in place. A sync that failed after the
// file was cut left the old head and NUL bytes; a failure while the new
// text was written left a mix of both games. Whatever fails, the old file
// comes back byte for byte, with both names, and no copy is left.
TEST_P(InPlace, FailureAnywherePutsTheOldFileBackByteForByte)
{
    const InPlaceCase& c = GetParam();
    const QByteArray old = SaveGameOf(4411, 'o');
    ASSERT_EQ(::link(QFile::encodeName(Game()).constData(), QFile::encodeName(Path("second")).constData()), 0);
    const ino_t inode = StatOf(Game()).st_ino;
    NameForSize(c.length == Length::Shorter ? 500 : c.length == Length::Equal ? old.size() : 9000, 'n');
    {
        const Failure failure(c.call, Game(), c.nth);
        Save();
    }
    EXPECT_EQ(Errors(), std::vector<QString>{WriteError(QStringLiteral("Input/output error"))});
    EXPECT_EQ(ReadAll(Game()), old);
    EXPECT_EQ(StatOf(Game()).st_ino, inode);
    EXPECT_EQ(StatOf(Game()).st_nlink, nlink_t(2));
    EXPECT_EQ(Files(), (QStringList{"game.TKX", "second"}));

    // The same save with nothing failing writes the new game.
    Save();
    EXPECT_EQ(ReadAll(Path("second")), GameFileLines().Text());
    EXPECT_EQ(Files(), (QStringList{"game.TKX", "second"}));
}

std::vector<InPlaceCase> InPlaceCases()
{
    const InPlaceCase points[] = {{"Reservation", "reserve", 1, {}}, {"MidWrite", "write", 1, {}},
                                  {"Sync", "sync", 1, {}},           {"Cut", "cut", 1, {}},
                                  {"SyncAfterTheCut", "sync", 2, {}}};
    std::vector<InPlaceCase> cases;
    for (const InPlaceCase& p : points)
        for (const Length l : {Length::Shorter, Length::Equal, Length::Longer})
            cases.push_back({p.point, p.call, p.nth, l});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Points, InPlace, ::testing::ValuesIn(InPlaceCases()),
                         [](const ::testing::TestParamInfo<InPlaceCase>& info) {
                             const Length l = info.param.length;
                             return std::string(info.param.point) +
                                    (l == Length::Shorter ? "Shorter" : l == Length::Equal ? "Equal" : "Longer");
                         });

struct KeptCase {
    const char* call;  // that fails on the game file, each time from the first
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.call; }

class NothingPutsItBack : public DiskFailure, public ::testing::WithParamInterface<KeptCase> {};

// Where the system refuses the old bytes too, the recovery copy stays and
// the box names it: it holds the old game byte for byte.
TEST_P(NothingPutsItBack, TheRecoveryCopyStaysAndTheBoxNamesIt)
{
    const QByteArray old = SaveGameOf(4411, 'o');
    ASSERT_EQ(::link(QFile::encodeName(Game()).constData(), QFile::encodeName(Path("second")).constData()), 0);
    frmops->P1Name->SetText(QStringLiteral("new"));
    {
        const Failure failure(GetParam().call, Game(), 1, 0);
        Save();
    }
    ASSERT_EQ(Errors().size(), 1u);
    const QString prefix = QStringLiteral("Unable to write file ") + Quoted(Game()) +
                           QStringLiteral(": Input/output error; what the file held before is kept in \"");
    ASSERT_TRUE(Errors()[0].startsWith(prefix)) << Errors()[0].toStdString();
    const QString copy = Errors()[0].mid(prefix.size()).section(u'"', 0, 0);
    EXPECT_EQ(QFileInfo(copy).absolutePath(), dir.path()) << "kept beside the file";
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("game.TKX.recovery-")));
    EXPECT_EQ(ReadAll(copy), old);
    EXPECT_EQ(StatOf(copy).st_mode & 0777, 0600u) << "only the one saving may read it";
}

INSTANTIATE_TEST_SUITE_P(Calls, NothingPutsItBack, ::testing::Values(KeptCase{"write"}, KeptCase{"sync"}),
                         [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.call); });

struct CopyCase {
    const char* name;
    const char* call;  // that fails on recovery copies
    int times;         // 1: the copy beside the file; 0: in the cache too
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class RecoveryCopy : public DiskFailure, public ::testing::WithParamInterface<CopyCase> {};

// A copy that cannot be made beside the file is made in the cache
// folder; where it cannot be made at all, the file is not touched.
TEST_P(RecoveryCopy, ThatCannotBeMadeBesideTheFileIsMadeInTheCacheOrNothingIsWritten)
{
    const CopyCase& c = GetParam();
    const QByteArray old = SaveGameOf(700, 'o');
    ASSERT_EQ(::link(QFile::encodeName(Game()).constData(), QFile::encodeName(Path("second")).constData()), 0);
    frmops->P1Name->SetText(QStringLiteral("new"));
    {
        const Failure failure(c.call, QStringLiteral("*/game.TKX.recovery-*"), 1, c.times);
        Save();
    }
    if (c.times == 1) {
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(ReadAll(Game()), GameFileLines().Text());
    } else {
        EXPECT_EQ(Errors(), std::vector<QString>{WriteError(QStringLiteral("Input/output error"))});
        EXPECT_EQ(ReadAll(Game()), old);
    }
    EXPECT_EQ(Files(), (QStringList{"game.TKX", "second"}));
}

INSTANTIATE_TEST_SUITE_P(Places, RecoveryCopy,
                         ::testing::Values(CopyCase{"WriteBeside", "write", 1}, CopyCase{"SyncBeside", "sync", 1},
                                           CopyCase{"WriteAnywhere", "write", 0}, CopyCase{"SyncAnywhere", "sync", 0}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

const QString kUnreadable = QStringLiteral(
    "the file may be written but not read, so what it holds could not be kept safe while it is written; it was left as "
    "it was");

// A file whose old content cannot be read was written over all the same
// (or refused with "Bad file descriptor"). It is refused, in words a
// player understands, and stays as it was.
TEST_F(DiskFailure, FileWhoseContentCannotBeReadIsNotWrittenInPlace)
{
    const QByteArray old = SaveGameOf(700, 'o');
    ASSERT_EQ(::link(QFile::encodeName(Game()).constData(), QFile::encodeName(Path("second")).constData()), 0);
    frmops->P1Name->SetText(QStringLiteral("new"));
    {
        const Failure failure("read", Game());
        Save();
    }
    EXPECT_EQ(Errors(), std::vector<QString>{WriteError(kUnreadable)});
    EXPECT_EQ(ReadAll(Game()), old);
    EXPECT_EQ(Files(), (QStringList{"game.TKX", "second"}));
}

// The same for a file that its permissions let be written but not read,
// saved by a user without root's powers.
TEST(DiskFailureDeathTest, WriteOnlyFileIsRefusedAndStaysAsItWas)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.TKX"));
    WriteAll(file, "old game\n");
    const QByteArray name = QFile::encodeName(file);
    ASSERT_EQ(::link(name.constData(), QFile::encodeName(dir.filePath("second")).constData()), 0);
    ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0200), 0);
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kNobody, kNobody), 0);
    EXPECT_EXIT(
        {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(2);
            TStringList lines;
            lines.Add(QStringLiteral("[General]"));
            const QString refusal =
                QStringLiteral("Unable to write file ") + Quoted(file) + QStringLiteral(": ") + kUnreadable;
            try {
                lines.SaveToFile(file);
            } catch (const Exception& e) {
                std::_Exit(e.Message() == refusal ? 3 : 4);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    EXPECT_EQ(ReadAll(file), QByteArray("old game\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"game.TKX", "second"}));
}

// A game killed while it writes in place (a kill, a power cut) leaves
// its earlier content in the recovery copy beside the file.
TEST(DiskFailureDeathTest, KilledWhileWritingInPlaceLeavesTheRecoveryCopy)
{
    ASSERT_NE(::dlsym(RTLD_DEFAULT, "tk_failing_calls_loaded"), nullptr) << "run with LD_PRELOAD, as ctest does";
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("game.TKX"));
    QByteArray old;
    for (int i = 0; old.size() < 4411; ++i) old += "old line " + QByteArray::number(i) + '\n';
    WriteAll(file, old);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("second")).constData()), 0);
    EXPECT_EXIT(
        {
            const Failure failure("write", file);
            ::setenv("TK_FAIL_SIGNAL", "9", 1);
            TStringList lines;
            lines.Add(QStringLiteral("[General]"));
            try {
                lines.SaveToFile(file);
            } catch (const Exception&) {
            }
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("game.TKX.recovery-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(u' ').toStdString();
    EXPECT_EQ(ReadAll(dir.filePath(copies[0])), old);
}

// ---- replacing beside ----

struct BesideCase {
    const char* call;  // that fails on the new file
    Length length;
};

void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.call; }

class ReplaceBeside : public DiskFailure, public ::testing::WithParamInterface<BesideCase> {};

// A sync that failed (EIO, as NFS gives for a full quota) was ignored and
// the new file took the old one's place, empty. The new file takes it
// only when every byte and the sync succeeded; else it is gone and the
// old file untouched.
TEST_P(ReplaceBeside, FailureLeavesTheOldFileAndNoNewOne)
{
    const BesideCase& c = GetParam();
    const QByteArray old = SaveGameOf(4411, 'o');
    const ino_t inode = StatOf(Game()).st_ino;
    NameForSize(c.length == Length::Shorter ? 500 : c.length == Length::Equal ? old.size() : 9000, 'n');
    {
        const Failure failure(c.call, dir.path() + QStringLiteral("/.game.TKX.*"));
        Save();
    }
    EXPECT_EQ(Errors(), std::vector<QString>{WriteError(QStringLiteral("Input/output error"))});
    EXPECT_EQ(ReadAll(Game()), old);
    EXPECT_EQ(StatOf(Game()).st_ino, inode);
    EXPECT_EQ(Files(), QStringList{"game.TKX"});
}

INSTANTIATE_TEST_SUITE_P(Calls, ReplaceBeside,
                         ::testing::Values(BesideCase{"write", Length::Shorter}, BesideCase{"write", Length::Longer},
                                           BesideCase{"sync", Length::Shorter}, BesideCase{"sync", Length::Equal},
                                           BesideCase{"sync", Length::Longer}, BesideCase{"rename", Length::Longer}),
                         [](const ::testing::TestParamInfo<BesideCase>& info) {
                             const Length l = info.param.length;
                             return std::string(info.param.call) +
                                    (l == Length::Shorter ? "Shorter" : l == Length::Equal ? "Equal" : "Longer");
                         });

// A new file whose write or sync fails is not left behind.
TEST_F(DiskFailure, NewFileThatFailsIsRemoved)
{
    for (const char* call : {"write", "sync"}) {
        const Failure failure(call, Game());
        Save();
    }
    EXPECT_EQ(Errors(), std::vector<QString>(2, WriteError(QStringLiteral("Input/output error"))));
    EXPECT_EQ(Files(), QStringList{});
}

// ---- who may read and write ----

struct AccessCase {
    const char* name;
    const char* setup;  // shell commands run on the file as $1
    bool replaced;      // by a new file; else written in place
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class KeptAccess : public DiskFailure, public ::testing::WithParamInterface<AccessCase> {};

// A replaced file lost its access-control list (group games gained read
// and write, user nobody lost both) and its user.* attributes. The new
// file has them all, as getfacl and getfattr show; where they cannot be
// given, the file is written in place and keeps them.
TEST_P(KeptAccess, GetfaclAndGetfattrShowTheSameAfterTheSave)
{
    if (!::getgrnam("games")) GTEST_SKIP() << "no group games";
    const AccessCase& c = GetParam();
    SaveGameOf(700, 'o');
    Command(QStringLiteral("sh"), {QStringLiteral("-ec"), QString::fromUtf8(c.setup), QStringLiteral("sh"), Game()});
    const auto access = [this] {
        return Command(QStringLiteral("getfacl"), {QStringLiteral("-cp"), Game()}) +
               Command(QStringLiteral("getfattr"), {QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("-"),
                                                 QStringLiteral("--absolute-names"), Game()});
    };
    const QString before = access();
    const ino_t inode = StatOf(Game()).st_ino;
    frmops->P1Name->SetText(QStringLiteral("new"));
    {
        // Setting an attribute on the new file fails in the rows that say so.
        const Failure failure(c.replaced ? "none" : "xattr", dir.path() + QStringLiteral("/.game.TKX.*"), 1, 0);
        Save();
    }
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(ReadAll(Game()), GameFileLines().Text());
    EXPECT_EQ(StatOf(Game()).st_ino != inode, c.replaced);
    EXPECT_EQ(access(), before);
    EXPECT_EQ(Files(), QStringList{"game.TKX"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptAccess,
    ::testing::Values(
        AccessCase{"UserAndMask", "chgrp games \"$1\"; chmod 640 \"$1\"; setfacl -m u:nobody:rw,g::-,m::rw \"$1\"",
                   true},
        AccessCase{"UserAttribute", "setfattr -n user.origin -v 'saved at home' \"$1\"", true},
        AccessCase{"BothWithAFolderDefault",
                   "setfacl -d -m g:games:rwx \"$(dirname \"$1\")\"; setfacl -m u:nobody:r \"$1\";"
                   " setfattr -n user.origin -v x \"$1\"",
                   true},
        AccessCase{"FolderDefaultOnly", "setfacl -d -m u:nobody:rw \"$(dirname \"$1\")\"; setfacl -b \"$1\"", true},
        AccessCase{"AttributeThatCannotBeGiven", "setfattr -n user.origin -v x \"$1\"", false},
        AccessCase{"ListThatCannotBeGiven", "setfacl -m u:nobody:rw \"$1\"", false}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// ---- links ----

struct LinkCase {
    const char* name;
    const char* setup;  // shell commands run in the folder
    const char* saved;  // the name saved, without .TKX
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class FollowedLink : public DiskFailure, public ::testing::WithParamInterface<LinkCase> {};

// A dangling link was followed by joining texts: through a linked folder
// its ".." went to the wrong place. The file is made, or written, where
// the system's own lookup (realpath -m) says, and the link stays.
TEST_P(FollowedLink, SaveLandsWhereRealpathSays)
{
    const LinkCase& c = GetParam();
    Command(QStringLiteral("sh"), {QStringLiteral("-ec"), QStringLiteral("cd \"$1\"; ") + QString::fromUtf8(c.setup),
                               QStringLiteral("sh"), dir.path()});
    const QString saved = Path(QString::fromUtf8(c.saved) + QStringLiteral(".TKX"));
    const QString where = Command(QStringLiteral("realpath"), {QStringLiteral("-m"), saved}).trimmed();
    frmops->P1Name->SetText(QStringLiteral("Saved now"));
    SaveAs(Path(QString::fromUtf8(c.saved)));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(ReadAll(where), GameFileLines().Text()) << where.toStdString();
    EXPECT_TRUE(QFileInfo(saved).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(
    Links, FollowedLink,
    ::testing::Values(
        LinkCase{"DanglingThroughALinkedFolder",
                 "mkdir -p x real/deep; ln -s ../real/deep x/sub; ln -s ../new.TKX real/deep/dang.TKX", "x/sub/dang"},
        LinkCase{"ExistingThroughALinkedFolder",
                 "mkdir -p x real/deep; ln -s ../real/deep x/sub; echo old >real/there.TKX;"
                 " ln -s ../there.TKX real/deep/there.TKX",
                 "x/sub/there"},
        LinkCase{"ChainOfRelativeLinks",
                 "mkdir -p a/b c; ln -s ../../c/next.TKX a/b/first.TKX; ln -s a/b/first.TKX g.TKX",
                 "g"},
        LinkCase{"DotDotAfterALinkedFolder", "mkdir -p real/deep up; ln -s real/deep in; ln -s ../../up/g.TKX l.TKX;"
                                             " mv l.TKX real/deep/; ln -s in/l.TKX top.TKX",
                 "top"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The system's protection of links in shared, sticky folders holds for a
// save as for any program: a link of another user there is not followed.
TEST_F(DiskFailure, LinkOfAnotherUserInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
    if (ReadAll(QStringLiteral("/proc/sys/fs/protected_symlinks")).trimmed() != "1")
        GTEST_SKIP() << "fs.protected_symlinks is off on this machine";
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shared")).constData(), 01777), 0);
    ASSERT_TRUE(QFile::link(Path("made.TKX"), Path("shared/game.TKX")));
    ASSERT_EQ(::lchown(QFile::encodeName(Path("shared/game.TKX")).constData(), kNobody, kNobody), 0);
    SaveAs(Path("shared/game"));
    EXPECT_EQ(Errors(), std::vector<QString>{ErrorBoxText(QStringLiteral("Unable to create file ") +
                                                          Quoted(Path("shared/game.TKX")))});
    EXPECT_FALSE(QFile::exists(Path("made.TKX")));
}

// ---- reading ----

// A read error in the middle of a load was taken as the file's end
// (/proc/self/mem gave "List index (0) out of bounds"; one after line 22
// loaded the file as if whole). It is "Unable to open file" with the
// reason, and nothing changes.
TEST_F(DiskFailure, ReadErrorIsReportedAndNothingIsApplied)
{
    frmops->P1Name->SetText(QStringLiteral("Saved now"));
    Save();
    frmops->P1Name->SetText(QStringLiteral("changed"));
    LoadFile(QStringLiteral("/proc/self/mem"));
    for (const int nth : {1, 2}) {
        const Failure failure("read", Game(), nth);
        LoadFile(Game());
    }
    const QString reason = QStringLiteral(": Input/output error");
    EXPECT_EQ(Errors(), (std::vector<QString>{
                            ErrorBoxText(QStringLiteral("Unable to open file \"/proc/self/mem\"") + reason),
                            ErrorBoxText(QStringLiteral("Unable to open file ") + Quoted(Game()) + reason),
                            ErrorBoxText(QStringLiteral("Unable to open file ") + Quoted(Game()) + reason)}));
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("changed"));
    LoadFile(Game());
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Saved now")) << "the file itself loads";
}

// ---- a nearly full copy-on-write disk ----

// On btrfs nearly full the reservation succeeds, yet the overwrite and
// the old code's restore ran out of space: the file was left half new,
// half old, and loaded without error. Now it is whole, or its content is
// in the recovery copy that the box names.
TEST_F(DiskFailure, NearlyFullBtrfsKeepsTheOldGameWholeOrInANamedCopy)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make and mount a file system";
    QProcess mkfs;
    mkfs.start(QStringLiteral("mkfs.btrfs"), {QStringLiteral("--version")});
    if (!mkfs.waitForFinished(30000) || mkfs.exitCode() != 0) GTEST_SKIP() << "no mkfs.btrfs (btrfs-progs)";
    const QString image = Path("disk.img"), disk = Path("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    Command(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("120M"), image});
    Command(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), image});
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, disk});
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
        GTEST_SKIP() << "loop mounts are not allowed here: " << mount.readAllStandardError().toStdString();
    struct Unmount {
        QString disk;
        ~Unmount() { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); }
    } unmount{disk};

    // A game of 1 MB: a saved one, with lines after its last.
    const QString game = disk + QStringLiteral("/game.TKX");
    QByteArray old = GameFileLines().Text();
    while (old.size() < 1'000'000) old += QByteArray(99, 'p') + '\n';
    WriteAll(game, old);
    ASSERT_EQ(::link(QFile::encodeName(game).constData(), QFile::encodeName(disk + "/second").constData()), 0);
    // Filled to the last byte that it takes.
    {
        const QByteArray filler = QFile::encodeName(disk + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        for (const qsizetype block : {qsizetype(1) << 20, qsizetype(4096), qsizetype(1)}) {
            const QByteArray bytes(block, 'f');
            while (::write(fd, bytes.constData(), size_t(bytes.size())) > 0) {}
        }
        ::fsync(fd);
        ::close(fd);
    }
    frmops->P1Name->SetText(QString(30000, u'n'));
    frmops->P2Name->SetText(QString(30000, u'n'));
    SaveAs(disk + QStringLiteral("/game"));

    ASSERT_EQ(Errors().size(), 1u);
    const QString error = Errors()[0];
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to write file ") + Quoted(game) + QStringLiteral(": ")))
        << error.toStdString();
    const QString marker = QStringLiteral("is kept in \"");
    if (error.contains(marker)) {
        const QString copy = error.mid(error.indexOf(marker) + marker.size()).section(u'"', 0, 0);
        EXPECT_EQ(ReadAll(copy), old) << "the copy named holds the old game";
    } else {
        EXPECT_EQ(ReadAll(game), old);
        EXPECT_EQ(Files().filter(QStringLiteral("recovery")), QStringList{});
    }
    EXPECT_EQ(StatOf(game).st_nlink, nlink_t(2));
}

}  // namespace
