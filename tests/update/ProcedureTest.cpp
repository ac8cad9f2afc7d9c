// The update window's procedure, run by its button against a real FTP
// server on loopback, the system's ping, ftp, chmod and rm, and minisign
// signatures, in a program folder whose path a shell would misread.

#include "update/UpdateTestSupport.h"

#include "support/GameWindows.h"

#include "components/ExtCtrls.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "update/update.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

const QString kLogin = QStringLiteral("tk");
const QString kPassword = QStringLiteral("pa ss \"$`;*");
const QString kOffered = QStringLiteral("Tarnel Kwols 2 $v `x` ;*'");

class Procedure : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        keysFolder = new QTemporaryDir;
        QDir().mkpath(keysFolder->path() + QStringLiteral("/p"));
        QDir().mkpath(keysFolder->path() + QStringLiteral("/s"));
        publisher = new MinisignKeys(keysFolder->path() + QStringLiteral("/p"));
        stranger = new MinisignKeys(keysFolder->path() + QStringLiteral("/s"));
    }
    static void TearDownTestSuite()
    {
        delete publisher;
        delete stranger;
        delete keysFolder;
    }

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        program = temp.path() + u'/' + HostileName(true) + u'/';
        ASSERT_TRUE(QDir().mkpath(program));
        serverFolder = temp.path() + QStringLiteral("/server/") + HostileName(false);
        ASSERT_TRUE(QDir().mkpath(serverFolder));
        marker = temp.path() + QStringLiteral("/new version ran");
        env = std::make_unique<UpdaterEnvironment>(temp.path() + QStringLiteral("/config"));
        server = std::make_unique<FtpServer>(temp.path() + QStringLiteral("/server"), kLogin, kPassword);
        env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QStringLiteral("127.0.0.1"));
        env->Set("TARNELKWOLS_UPDATE_FTP_HOST", QStringLiteral("127.0.0.1"));
        env->Set("TARNELKWOLS_UPDATE_FTP_PORT", QString::number(server->Port()));
        env->Set("TARNELKWOLS_UPDATE_FTP_FOLDER", HostileName(false));
        env->Set("TARNELKWOLS_UPDATE_FTP_LOGIN", kLogin);
        env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", kPassword);
        env->Set("TARNELKWOLS_UPDATE_PUBLIC_KEY", publisher->PublicKeyLine());
        CreateGameWindows(program);
        startEntries = FolderEntries(program);
    }
    void TearDown() override
    {
        delete Application;
        Testing::SetProgramFolder({});
    }

    void Describe(const QByteArray& version, const QByteArray& fileName, const QByteArray& message = "Faster ball")
    {
        WriteFile(serverFolder + QStringLiteral("/updates.txt"),
                  "[TarnelKwolsUpdateFile]\r\nVersion=" + version + "\r\nFileName=" + fileName + "\r\nMessage=" +
                      message + "\r\n[End]\r\n");
    }
    // A new version that leaves a marker when it runs, signed by `signer`.
    void OfferProgram(const MinisignKeys* signer)
    {
        const QString path = serverFolder + u'/' + kOffered;
        WriteFile(path, "#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\n");
        if (signer) Sign(*signer, path, path + QStringLiteral(".minisig"));
    }
    void Run() { frmupdate->BitBtn1->Click(); }

    QStringList Status() const { return frmupdate->staitus->Items(); }
    // Each row's one visible mark: "pending", "done" or "failed".
    std::string Marks() const
    {
        const TImage* rows[3][3] = {{frmupdate->no1, frmupdate->yes1, frmupdate->err1},
                                    {frmupdate->no2, frmupdate->yes2, frmupdate->err2},
                                    {frmupdate->no3, frmupdate->yes3, frmupdate->err3}};
        const char* names[3] = {"pending", "done", "failed"};
        std::string out;
        for (auto& row : rows) {
            std::string mark;
            int shown = 0;
            for (int i = 0; i < 3; ++i)
                if (row[i]->Visible()) {
                    mark = names[i];
                    ++shown;
                }
            out += (out.empty() ? "" : " ") + (shown == 1 ? mark : std::string("?"));
        }
        return out;
    }
    bool MarkerAppears(int milliseconds) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < milliseconds) {
            if (FileExists(marker)) return true;
            Sleep(50);
        }
        return FileExists(marker);
    }
    // What the run left in the program folder beyond what was there.
    QStringList NewEntries() const
    {
        QStringList now = FolderEntries(program);
        for (const QString& s : startEntries) now.removeOne(s);
        return now;
    }

    static QTemporaryDir* keysFolder;
    static MinisignKeys* publisher;
    static MinisignKeys* stranger;
    QTemporaryDir temp;
    QString program, serverFolder, marker;
    QStringList startEntries;
    std::unique_ptr<UpdaterEnvironment> env;
    std::unique_ptr<FtpServer> server;
    ScriptedBoxes boxes;
};

QTemporaryDir* Procedure::keysFolder = nullptr;
MinisignKeys* Procedure::publisher = nullptr;
MinisignKeys* Procedure::stranger = nullptr;

struct Outcome {
    const char* name;
    std::function<void(Procedure&)> setUp;
    QString lastLine;
    std::string marks;
    QStringList leftBehind;  // new entries of the program folder
};

void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

class Outcomes : public Procedure, public ::testing::WithParamInterface<Outcome> {};

// Each way a run ends: its last status line, its marks, the button enabled
// again, nothing started and "updates.txt" gone.
TEST_P(Outcomes, EndAsTheTableSays)
{
    GetParam().setUp(*this);
    Run();
    ASSERT_FALSE(Status().isEmpty());
    EXPECT_EQ(Status().last(), GetParam().lastLine);
    EXPECT_EQ(Marks(), GetParam().marks);
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(NewEntries(), GetParam().leftBehind);
    EXPECT_FALSE(Application->Terminated());
    for (const QString& entry : NewEntries()) {
        EXPECT_FALSE(QFileInfo(program + entry).isExecutable()) << "made executable: " << entry.toStdString();
    }
    EXPECT_FALSE(MarkerAppears(300));
    for (const auto& seen : boxes.Seen()) EXPECT_NE(seen.kind, Testing::ModalKind::Error) << seen.text.toStdString();
}

#define SETUP(body) [](Procedure & p) { body; }

INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        Outcome{"ConnectionTestFailed",
                SETUP(p.env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QStringLiteral("no-such-host.invalid"))),
                QStringLiteral("Error: Test failed. Unable to connect to no-such-host.invalid"), "failed pending pending", {}},
        Outcome{"HostileWebHostIsOneArgument",
                SETUP(p.env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QStringLiteral("-c 9 127.0.0.1; touch pwned"))),
                QStringLiteral("Error: Test failed. Unable to connect to -c 9 127.0.0.1; touch pwned"),
                "failed pending pending", {}},
        Outcome{"NoDescription", SETUP((void)p), QStringLiteral("Error checking: Updates file does not exsist."),
                "failed pending pending", {}},
        Outcome{"WrongPasswordGivesNoDescription",
                SETUP(p.Describe("2", "x"); p.env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", QStringLiteral("wrong"))),
                QStringLiteral("Error checking: Updates file does not exsist."), "failed pending pending", {}},
        Outcome{"CorruptDescription",
                SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"), "<html>\n<body>gone</body>\n")),
                QStringLiteral("Error: Update file on websever corrupt."), "failed pending pending", {}},
        Outcome{"EndLineWithABlank",
                SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"),
                                "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\nMessage=m\n[End] \n")),
                QStringLiteral("Error: Update file on websever corrupt."), "failed pending pending", {}},
        Outcome{"NotAPlainFileName",
                SETUP(p.Describe("2", "../escaped"); WriteFile(p.temp.path() + QStringLiteral("/server/escaped"), "x")),
                QStringLiteral("Error checking: The update's file name is not a plain file name."),
                "failed pending pending", {}},
        Outcome{"FileNameWithAControlCharacter", SETUP(p.Describe("2", "tarnel\tkwols")),
                QStringLiteral("Error checking: The update's file name is not a plain file name."),
                "failed pending pending", {}},
        Outcome{"DownloadMissing", SETUP(p.Describe("2", "not on the server")),
                QStringLiteral("Error installing: File does not exsist."), "done done failed", {}},
        Outcome{"TamperedProgram",
                SETUP(p.Describe("7", kOffered.toUtf8()); p.OfferProgram(p.publisher);
                      WriteFile(p.serverFolder + u'/' + kOffered, "#!/bin/sh\ntouch '" + p.marker.toUtf8() + "'\n")),
                QStringLiteral("Error installing: The update does not match its signature."), "done done failed",
                {kOffered}},
        Outcome{"SignedByAnotherKey", SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.stranger)),
                QStringLiteral("Error installing: The update is not signed with the publisher's key."),
                "done done failed", {kOffered}},
        Outcome{"NoSignatureOnTheServer", SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(nullptr)),
                QStringLiteral("Error installing: The update has no signature."), "done done failed", {kOffered}},
        Outcome{"NoKeyConfigured",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.publisher);
                      p.env->Unset("TARNELKWOLS_UPDATE_PUBLIC_KEY")),
                QStringLiteral("Error installing: No update key is set, so the update cannot be verified."),
                "done done failed", {kOffered}},
        Outcome{"FileAlreadyThereIsStillVerified",
                SETUP(p.Describe("2", kOffered.toUtf8());
                      WriteFile(p.program + kOffered, "#!/bin/sh\ntouch '" + p.marker.toUtf8() + "'\n")),
                QStringLiteral("Error installing: The update has no signature."), "done done failed", {kOffered}}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

TEST_F(Procedure, VersionNotNewerShowsTheBoxAndAllRowsDone)
{
    for (const char* version : {"1", "0", "-5", " $0", "-2147483648"}) {
        SCOPED_TRACE(version);
        Describe(version, kOffered.toUtf8());
        OfferProgram(publisher);
        const size_t before = boxes.Messages().size();
        Run();
        EXPECT_EQ(Status(), (QStringList{QStringLiteral("Testing connection to 127.0.0.1"), QStringLiteral("Test ok"),
                                         QStringLiteral("Checking for updates..."),
                                         QStringLiteral("Version allready up to date.")}));
        EXPECT_EQ(Marks(), "done done done");
        ASSERT_EQ(boxes.Messages().size(), before + 1);
        EXPECT_EQ(boxes.Messages().back(), QStringLiteral("Version allready up to date."));
        EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
        EXPECT_EQ(NewEntries(), QStringList{});
    }
}

// A successful run: every status line in order, the signed program made
// executable and started, this program told to end, "updates.txt" gone; and
// the game's timers ticked while the run let events through.
TEST_F(Procedure, InstallsAndStartsTheVerifiedProgram)
{
    Describe("2", kOffered.toUtf8(), "Version 2: Message=kept $x");
    OfferProgram(publisher);
    frmupdate->Show();
    int ticks = 0;
    TTimer ticker(nullptr, QStringLiteral("ticker"));
    ticker.SetInterval(20);
    ticker.OnTimer = [&](TObject*) { ++ticks; };
    ticker.SetEnabled(true);

    Run();

    EXPECT_EQ(Status(), (QStringList{QStringLiteral("Testing connection to 127.0.0.1"), QStringLiteral("Test ok"),
                                     QStringLiteral("Checking for updates..."), QStringLiteral("Version 2: Message=kept $x"),
                                     QStringLiteral("Downloading update..."),
                                     QStringLiteral("You can keep playing while this is downloading, just minamize it."),
                                     QStringLiteral("Installing..............."), QStringLiteral("Complete!")}));
    EXPECT_EQ(Marks(), "done done done");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(frmupdate->Showing());
    EXPECT_FALSE(Form1->Showing());
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(NewEntries(), QStringList{kOffered});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(program + kOffered).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0770u);
    ASSERT_TRUE(MarkerAppears(5000));
    EXPECT_EQ(ReadFile(marker), (program + kOffered).toUtf8() + '\n');
    EXPECT_GT(ticks, 5);
}

// Exit while the run lets events through ends the game only after the run:
// the new version is still fetched, checked and started.
TEST_F(Procedure, ExitDuringTheRunLetsItFinish)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    QTimer::singleShot(0, [] { Form1->MenuItem13->Click(); });
    Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Status().last(), QStringLiteral("Complete!"));
    EXPECT_TRUE(MarkerAppears(5000));
}

// A run starts from pending marks and an empty list; the window's Close
// works while it runs and the run goes on to its end.
TEST_F(Procedure, SecondRunStartsAfreshAndCloseHidesTheWindowMidRun)
{
    Describe("1", "x");
    Run();
    ASSERT_EQ(Marks(), "done done done");
    frmupdate->Show();
    WriteFile(serverFolder + QStringLiteral("/updates.txt"), "garbage\n");
    // What the window shows each time the run lets events through.
    std::vector<std::pair<QStringList, std::string>> seen;
    QTimer everyPass;
    everyPass.setInterval(0);
    QObject::connect(&everyPass, &QTimer::timeout, [&] {
        seen.emplace_back(Status(), Marks());
        if (seen.size() == 1) frmupdate->Button1->Click();
    });
    everyPass.start();
    Run();
    everyPass.stop();
    // Nine mark changes with events after each (the old lines still up),
    // then the list cleared and the first line of this run.
    ASSERT_GE(seen.size(), 10u);
    EXPECT_EQ(seen[0].first.last(), QStringLiteral("Version allready up to date."));
    EXPECT_EQ(seen[0].second, "? done done");  // no1 shown, yes1 not yet hidden
    EXPECT_EQ(seen[8].second, "pending pending pending");
    EXPECT_EQ(seen[9].first, QStringList{QStringLiteral("Testing connection to 127.0.0.1")});
    EXPECT_EQ(seen[9].second, "pending pending pending");
    EXPECT_FALSE(frmupdate->Showing());
    EXPECT_EQ(Status().last(), QStringLiteral("Error: Update file on websever corrupt."));
    EXPECT_EQ(Marks(), "failed pending pending");
}

// A ping that gets no reply (exit status 1) does not fail the test.
TEST_F(Procedure, NoReplyToThePingStillPasses)
{
    // Needs an address that answers "unreachable" at once; not every
    // network has one.
    const QString silent = QStringLiteral("10.255.255.1");
    QElapsedTimer t;
    t.start();
    const int rc = RunProgram(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                                       QStringLiteral("1"), silent});
    if (rc != 1 || t.elapsed() > 900) GTEST_SKIP() << "no address here fails the ping with status 1 at once";
    env->Set("TARNELKWOLS_UPDATE_WEB_HOST", silent);
    Run();
    ASSERT_GE(Status().size(), 2);
    EXPECT_EQ(Status()[1], QStringLiteral("Test ok"));
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: Updates file does not exsist."));
}

struct RaisedError {
    const char* name;
    std::function<void(Procedure&)> setUp;
    QString message;
    QString lastLine;
    std::string marks;
};

void PrintTo(const RaisedError& e, std::ostream* os) { *os << e.name; }

class Errors : public Procedure, public ::testing::WithParamInterface<RaisedError> {};

// An error stops the run: the error box shows it, the window keeps what the
// run reached, the button stays disabled, and "updates.txt" is still removed.
TEST_P(Errors, StopTheRunAndLeaveTheButtonDisabled)
{
    GetParam().setUp(*this);
    Run();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, Testing::ModalKind::Error);
    QString message = GetParam().message;
    message.replace(QStringLiteral("<program>"), program);
    EXPECT_EQ(boxes.Seen()[0].text, ErrorBoxText(message));
    EXPECT_EQ(Status().last(), GetParam().lastLine);
    EXPECT_EQ(Marks(), GetParam().marks);
    EXPECT_FALSE(frmupdate->BitBtn1->Enabled());
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("updates.txt")).isFile());
    Run();  // a disabled button does nothing
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Errors,
    ::testing::Values(
        RaisedError{"ShortDescription",
                    SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"),
                                    "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\n")),
                    QStringLiteral("List index (4) out of bounds"), QStringLiteral("Checking for updates..."),
                    "pending pending pending"},
        RaisedError{"EmptyDescription", SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"), "")),
                    QStringLiteral("List index (0) out of bounds"), QStringLiteral("Checking for updates..."),
                    "pending pending pending"},
        RaisedError{"VersionNoInteger", SETUP(p.Describe("Version=2", "x")),
                    QStringLiteral("\"Version=2\" is an invalid integer"), QStringLiteral("Checking for updates..."),
                    "pending pending pending"},
        RaisedError{"DescriptionCannotBeRead",
                    SETUP(p.Describe("2", "x"); QDir().mkdir(p.program + QStringLiteral("updates.txt"))),
                    QStringLiteral("Unable to open file \"<program>updates.txt\""),
                    QStringLiteral("Checking for updates..."), "pending pending pending"},
        RaisedError{"ScriptCannotBeWritten", SETUP(QDir().mkdir(p.program + QStringLiteral("update.sh"))),
                    QStringLiteral("Unable to create file \"<program>update.sh\""),
                    QStringLiteral("Checking for updates..."), "pending pending pending"}),
    [](const ::testing::TestParamInfo<RaisedError>& info) { return std::string(info.param.name); });

}  // namespace
