// The fetch through "update.sh" and the system's ftp client, against a real
// FTP server on loopback: every value reaches its command whole.

#include "update/UpdateTestSupport.h"

#include "components/Application.h"
#include "components/SysUtils.h"
#include "update/FetchScript.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString kLogin = QStringLiteral("tk player");
const QString kPassword = QStringLiteral("p w\"$`id`\\;*' x");

class Fetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        program = temp.path() + u'/' + HostileName(true) + u'/';
        ASSERT_TRUE(QDir().mkpath(program));
        serverFolder = temp.path() + QStringLiteral("/server/") + HostileName(false);
        ASSERT_TRUE(QDir().mkpath(serverFolder));
        env = std::make_unique<UpdaterEnvironment>(temp.path() + QStringLiteral("/config"));
        StartServer(kPassword);
        Testing::SetProgramFolder(program);
    }
    void TearDown() override { Testing::SetProgramFolder({}); }

    void StartServer(const QString& password)
    {
        server.reset();
        server = std::make_unique<FtpServer>(temp.path() + QStringLiteral("/server"), kLogin, password);
        env->Set("TARNELKWOLS_UPDATE_FTP_HOST", QStringLiteral("127.0.0.1"));
        env->Set("TARNELKWOLS_UPDATE_FTP_PORT", QString::number(server->Port()));
        env->Set("TARNELKWOLS_UPDATE_FTP_FOLDER", HostileName(false));
        env->Set("TARNELKWOLS_UPDATE_FTP_LOGIN", kLogin);
        env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", password);
    }

    QTemporaryDir temp;
    TApplication app;
    QString program, serverFolder;
    std::unique_ptr<UpdaterEnvironment> env;
    std::unique_ptr<FtpServer> server;
};

// Fetches into the program folder under the file's own name.
FetchOutcome FetchHere(const QString& name) { return FetchFromUpdateServer(name, name, 60'000, 1 << 20); }

class FetchName : public Fetch, public ::testing::WithParamInterface<const char*> {};

// The file lands exactly at program folder + name, with the server's bytes,
// and nothing else is left behind (the script least of all).
TEST_P(FetchName, LandsUnderExactlyItsNameAndLeavesNothingElse)
{
    const QString name = QString::fromUtf8(GetParam());
    const QByteArray content = "offered: " + name.toUtf8() + "\n";
    WriteFile(serverFolder + u'/' + name, content);
    FetchHere(name);
    EXPECT_EQ(FolderEntries(program), QStringList{name});
    EXPECT_EQ(ReadFile(program + name), content);
    EXPECT_FALSE(FileExists(temp.path() + QStringLiteral("/pwned")));
    EXPECT_FALSE(FileExists(program + QStringLiteral("pwned")));
}

INSTANTIATE_TEST_SUITE_P(HostileNames, FetchName,
                         ::testing::Values("updates.txt", "new version 2", "two  blanks ", " leading blank",
                                           "say \"hi\"", "it's", "$HOME", "${PATH}", "`touch pwned`",
                                           "$(touch pwned)", "a;touch pwned", "*", "[ab]?", "{a,b}", "~", "back\\slash\\",
                                           "-o", "|touch pwned", "!ls", "_end", "ünïcödé"));

// A pattern character is a character: no other file of the folder is hit.
TEST_F(Fetch, PatternNameNeverStandsForAnotherFile)
{
    WriteFile(program + QStringLiteral("tarnel-kwols"), "the running game\n");
    WriteFile(serverFolder + QStringLiteral("/tarnel*"), "offered\n");
    FetchHere(QStringLiteral("tarnel*"));
    EXPECT_EQ(ReadFile(program + QStringLiteral("tarnel-kwols")), "the running game\n");
    EXPECT_EQ(ReadFile(program + QStringLiteral("tarnel*")), "offered\n");
}

// An offered file named like the script lands over it while the fetch runs;
// nothing of it may be read as more of the script.
TEST_F(Fetch, AFileNamedLikeTheScriptIsNeverRun)
{
    const QString marker = temp.path() + QStringLiteral("/ran");
    WriteFile(serverFolder + QStringLiteral("/update.sh"),
              QByteArray(4000, '#') + "\ntouch '" + marker.toUtf8() + "'\n" + QByteArray(9000, '#') + "\ntouch '" +
                  marker.toUtf8() + "'\n");
    FetchHere(QStringLiteral("update.sh"));
    EXPECT_FALSE(FileExists(marker));
    EXPECT_EQ(FolderEntries(program), QStringList{});
}

TEST_F(Fetch, ReplacesAFileOfTheSameName)
{
    WriteFile(serverFolder + QStringLiteral("/updates.txt"), "new\n");
    WriteFile(program + QStringLiteral("updates.txt"), "old and longer\n");
    FetchHere(QStringLiteral("updates.txt"));
    EXPECT_EQ(ReadFile(program + QStringLiteral("updates.txt")), "new\n");
}

// Failures of the client show only as a missing file; the script goes anyway.
TEST_F(Fetch, MissingFileWrongPasswordOrNoServerLeaveNothing)
{
    WriteFile(serverFolder + QStringLiteral("/there"), "x\n");
    FetchHere(QStringLiteral("not there"));
    EXPECT_EQ(FolderEntries(program), QStringList{});

    env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", QStringLiteral("wrong"));
    FetchHere(QStringLiteral("there"));
    EXPECT_EQ(FolderEntries(program), QStringList{});

    const int port = server->Port();
    server.reset();
    env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", kPassword);
    env->Set("TARNELKWOLS_UPDATE_FTP_PORT", QString::number(port));
    FetchHere(QStringLiteral("there"));
    EXPECT_EQ(FolderEntries(program), QStringList{});
}

TEST_F(Fetch, AccountWithAnEmptyPasswordLogsIn)
{
    StartServer(QString());
    WriteFile(serverFolder + QStringLiteral("/file"), "x\n");
    FetchHere(QStringLiteral("file"));
    EXPECT_EQ(FolderEntries(program), QStringList{QStringLiteral("file")});
}

// The password reaches the client through the environment of the one run:
// the script that lies in the program folder never holds it.
TEST_F(Fetch, ScriptNeverHoldsThePassword)
{
    const QByteArray script = FetchScriptLines(QStringLiteral("updates.txt"), QStringLiteral("updates.txt")).Text();
    EXPECT_FALSE(script.contains(kPassword.toUtf8()));
    EXPECT_FALSE(script.contains("id"));  // no piece of it, escaped or not
    EXPECT_FALSE(script.contains("player"));
    EXPECT_TRUE(script.startsWith("exec ftp -v -n -g -q 30 -- '127.0.0.1' '"));
    EXPECT_TRUE(script.endsWith("\nquit _end\n"));
    // Yet the same account does log in: the fetch works with it.
    WriteFile(serverFolder + QStringLiteral("/updates.txt"), "x\n");
    FetchHere(QStringLiteral("updates.txt"));
    EXPECT_TRUE(FileExists(program + QStringLiteral("updates.txt")));
}

struct UnsendableSetting {
    const char* variable;
    const char* value;
    const char* name;
};

void PrintTo(const UnsendableSetting& s, std::ostream* os) { *os << s.name; }

class FetchUnsendable : public Fetch, public ::testing::WithParamInterface<UnsendableSetting> {};

// A line break in a value would end the client's command and start another
// one; such a setting stops the fetch before any script is written.
TEST_P(FetchUnsendable, RaisesAndWritesNoScript)
{
    WriteFile(serverFolder + QStringLiteral("/updates.txt"), "x\n");
    env->Set(GetParam().variable, QString::fromUtf8(GetParam().value));
    try {
        FetchHere(QStringLiteral("updates.txt"));
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The updater setting %1 holds a control character").arg(QLatin1String(GetParam().name)));
    }
    EXPECT_EQ(FolderEntries(program), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, FetchUnsendable,
    ::testing::Values(UnsendableSetting{"TARNELKWOLS_UPDATE_FTP_FOLDER", "tarnelkwols\nget /etc/passwd", "UpdateFtpFolder"},
                      UnsendableSetting{"TARNELKWOLS_UPDATE_FTP_LOGIN", "tk\r", "UpdateFtpLogin"},
                      UnsendableSetting{"TARNELKWOLS_UPDATE_FTP_PASSWORD", "pw\n!touch pwned", "UpdateFtpPassword"}));

TEST_F(Fetch, ScriptThatCannotBeWrittenRaisesTheCreationError)
{
    // Even root cannot write a file where a folder stands.
    ASSERT_TRUE(QDir().mkdir(program + QStringLiteral("update.sh")));
    try {
        FetchHere(QStringLiteral("updates.txt"));
        ADD_FAILURE() << "no error raised";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to create file \"%1update.sh\"").arg(program));
    }
    EXPECT_EQ(FolderEntries(program), QStringList{QStringLiteral("update.sh")});
}

// The script that runs as the user is the user's alone: 0700 while the
// client runs (0600 before its chmod), never writable by the group.
TEST_F(Fetch, TheScriptIsTheUsersAlone)
{
    WriteFile(serverFolder + QStringLiteral("/file"), "x\n");
    QSet<uint> modes;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        struct stat st {};
        if (::lstat(QFile::encodeName(program + QStringLiteral("update.sh")).constData(), &st) == 0)
            modes.insert(st.st_mode & 07777);
    });
    watch.start();
    FetchHere(QStringLiteral("file"));
    watch.stop();
    EXPECT_TRUE(modes.contains(0700));
    modes.remove(0700);
    modes.remove(0600);
    EXPECT_TRUE(modes.isEmpty());
}

// A file past the bound ends the fetch at the bound; one of exactly the
// bound arrives whole.
TEST_F(Fetch, TheSizeBoundEndsTheFetchAtTheBound)
{
    WriteFile(serverFolder + QStringLiteral("/big"), QByteArray(200'000, 'b'));
    EXPECT_EQ(FetchFromUpdateServer(QStringLiteral("big"), QStringLiteral("big"), 60'000, 100'000).end,
              FetchEnd::TooLarge);
    EXPECT_EQ(QFileInfo(program + QStringLiteral("big")).size(), 100'000);
    EXPECT_EQ(FetchFromUpdateServer(QStringLiteral("big"), QStringLiteral("big"), 60'000, 200'000).end,
              FetchEnd::Finished);
    EXPECT_EQ(ReadFile(program + QStringLiteral("big")), QByteArray(200'000, 'b'));
}

struct TransferCase {
    const char* name;
    const char* behaviour;  // the server's option for the file, or nullptr
    TransferFault fault;
    bool whole;  // all the bytes the server announced were counted
};

void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }

class FetchTransfer : public Fetch, public ::testing::WithParamInterface<TransferCase> {};

// The client's own report of the transfer: the size the server announced,
// the bytes it counted, and what went wrong.
TEST_P(FetchTransfer, ReportsWhatTheClientSaid)
{
    constexpr qint64 size = 300'000;
    WriteFile(serverFolder + QStringLiteral("/file"), QByteArray(size, 'f'));
    if (GetParam().behaviour) {
        server.reset();
        server = std::make_unique<FtpServer>(temp.path() + QStringLiteral("/server"), kLogin, kPassword,
                                             QStringList{QLatin1String(GetParam().behaviour), QStringLiteral("file")});
        env->Set("TARNELKWOLS_UPDATE_FTP_PORT", QString::number(server->Port()));
    }
    const FetchOutcome outcome = FetchHere(QStringLiteral("file"));
    EXPECT_EQ(outcome.end, FetchEnd::Finished);
    EXPECT_EQ(int(outcome.fault), int(GetParam().fault));
    EXPECT_EQ(outcome.announced, size);
    if (GetParam().whole) {
        EXPECT_EQ(outcome.received, size);
    } else {
        EXPECT_LT(outcome.received, size);
    }
    EXPECT_EQ(QFileInfo(program + QStringLiteral("file")).size(), outcome.received);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FetchTransfer,
    ::testing::Values(TransferCase{"Whole", nullptr, TransferFault::None, true},
                      TransferCase{"CutOff", "--cut", TransferFault::CutOff, false},
                      TransferCase{"EndedShort", "--short", TransferFault::Short, false}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

// A file the server does not have reports no transfer at all.
TEST_F(Fetch, AMissingFileReportsNoTransfer)
{
    const FetchOutcome outcome = FetchHere(QStringLiteral("missing"));
    EXPECT_EQ(int(outcome.fault), int(TransferFault::None));
    EXPECT_EQ(outcome.announced, -1);
    EXPECT_EQ(outcome.received, -1);
}

}  // namespace
