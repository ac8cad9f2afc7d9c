// The update window's procedure, run by its button against a real FTP
// server on loopback, the system's ping, ftp, chmod and rm, and minisign
// signatures, in a program folder whose path a shell would misread.

#include "update/UpdateTestSupport.h"

#include "support/GameWindows.h"

#include "components/ExtCtrls.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "update/FetchScript.h"
#include "update/UpdateSettings.h"
#include "update/update.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QSettings>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString kLogin = QStringLiteral("tk");
const QString kPassword = QStringLiteral("pa ss \"$`;*");
// No blank or tab: a signature's token could not name it whole.
const QString kOffered = QStringLiteral("Tarnel-Kwols-2$v`x`;*'\"\\");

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
        // A stalled server is given up after 2 s, not 30.
        Testing::SetFtpStallSeconds(2);
    }
    void TearDown() override
    {
        Testing::SetFtpStallSeconds(FtpStallSeconds);
        delete Application;
        Testing::SetProgramFolder({});
    }
    // The run's private download of the program, while there is one.
    QString PrivateDownload() const
    {
        for (const QString& name : FolderEntries(program))
            if (name.startsWith(QLatin1String(".tarnel-kwols-update-")) && FileExists(program + name + QStringLiteral("/program")))
                return program + name + QStringLiteral("/program");
        return {};
    }

    void Describe(const QByteArray& version, const QByteArray& fileName, const QByteArray& message = "Faster ball")
    {
        WriteFile(serverFolder + QStringLiteral("/updates.txt"),
                  "[TarnelKwolsUpdateFile]\r\nVersion=" + version + "\r\nFileName=" + fileName + "\r\nMessage=" +
                      message + "\r\n[End]\r\n");
    }
    // A new version that leaves a marker when it runs, signed by `signer`
    // with this trusted comment (by default naming the file and version 2).
    void OfferProgram(const MinisignKeys* signer, const QString& comment = ReleaseComment("2"),
                      const QString& name = kOffered)
    {
        const QString path = serverFolder + u'/' + name;
        WriteFile(path, "#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\n");
        if (signer) {
            if (comment.isNull())
                Sign(*signer, path, path + QStringLiteral(".minisig"));  // minisign's own comment
            else
                Sign(*signer, path, path + QStringLiteral(".minisig"), {QStringLiteral("-t"), comment});
        }
    }
    static QString ReleaseComment(const char* version)
    {
        return QStringLiteral("version:") + QLatin1String(version) + QStringLiteral("\tfile:") + kOffered;
    }
    static QString kOfferedName() { return kOffered; }
    // A signed offer under one of the names that start-up moves away.
    void OfferOlderName(const QString& name)
    {
        Describe("2", name.toUtf8());
        OfferProgram(publisher, QStringLiteral("version:2 file:") + name, name);
    }
    // An older version already installed under the offered name.
    void InstallOlderVersion()
    {
        WriteFile(program + kOffered, "#!/bin/sh\necho older version\n");
        ASSERT_EQ(::chmod(QFile::encodeName(program + kOffered).constData(), 0755), 0);
    }
    // A server of other behaviour in place of the plain one.
    void RestartServer(const QStringList& behaviour)
    {
        server = std::make_unique<FtpServer>(temp.path() + QStringLiteral("/server"), kLogin, kPassword, behaviour);
        env->Set("TARNELKWOLS_UPDATE_FTP_PORT", QString::number(server->Port()));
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

const QString kOtherRelease = QStringLiteral("Error installing: The update's signature is for another file or version.");
const QString kNotAFile = QStringLiteral("Error installing: Something other than a regular file stands under the update's name.");
const QString kOlderName = QStringLiteral(
    "Error checking: The update's file name is one that older versions used, which the game moves away when it starts.");
const QString kOwnName = QStringLiteral("Error checking: The update's file name is one that the updater itself uses.");

struct Outcome {
    const char* name;
    std::function<void(Procedure&)> setUp;
    QString lastLine;
    std::string marks;
};

void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

class Outcomes : public Procedure, public ::testing::WithParamInterface<Outcome> {};

// Each way a run ends: its last status line, its marks, the button enabled
// again, nothing started, and the program folder exactly as it was (no
// download, signature, script or "updates.txt" left, a file already there
// untouched).
TEST_P(Outcomes, EndAsTheTableSays)
{
    GetParam().setUp(*this);
    const QStringList before = FolderListing(program);
    Run();
    ASSERT_FALSE(Status().isEmpty());
    EXPECT_EQ(Status().last(), GetParam().lastLine);
    EXPECT_EQ(Marks(), GetParam().marks);
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(FolderListing(program), before);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_FALSE(MarkerAppears(300));
    for (const auto& seen : boxes.Seen()) EXPECT_NE(seen.kind, Testing::ModalKind::Error) << seen.text.toStdString();
}

#define SETUP(body) [](Procedure & p) { body; }

INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        Outcome{"ConnectionTestFailed",
                SETUP(p.env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QStringLiteral("no-such-host.invalid"))),
                QStringLiteral("Error: Test failed. Unable to connect to no-such-host.invalid"), "failed pending pending"},
        Outcome{"HostileWebHostIsOneArgument",
                SETUP(p.env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QStringLiteral("-c 9 127.0.0.1; touch pwned"))),
                QStringLiteral("Error: Test failed. Unable to connect to -c 9 127.0.0.1; touch pwned"),
                "failed pending pending"},
        Outcome{"NoDescription", SETUP((void)p), QStringLiteral("Error checking: Updates file does not exsist."),
                "failed pending pending"},
        Outcome{"WrongPasswordGivesNoDescription",
                SETUP(p.Describe("2", "x"); p.env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", QStringLiteral("wrong"))),
                QStringLiteral("Error checking: Updates file does not exsist."), "failed pending pending"},
        Outcome{"CorruptDescription",
                SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"), "<html>\n<body>gone</body>\n")),
                QStringLiteral("Error: Update file on websever corrupt."), "failed pending pending"},
        Outcome{"EndLineWithABlank",
                SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"),
                                "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\nMessage=m\n[End] \n")),
                QStringLiteral("Error: Update file on websever corrupt."), "failed pending pending"},
        Outcome{"NotAPlainFileName",
                SETUP(p.Describe("2", "../escaped"); WriteFile(p.temp.path() + QStringLiteral("/server/escaped"), "x")),
                QStringLiteral("Error checking: The update's file name is not a plain file name."),
                "failed pending pending"},
        Outcome{"FileNameWithAControlCharacter", SETUP(p.Describe("2", "tarnel\tkwols")),
                QStringLiteral("Error checking: The update's file name is not a plain file name."),
                "failed pending pending"},
        Outcome{"FileNameNotUtf8", SETUP(p.Describe("2", "tk\xff"); WriteFile(p.serverFolder + u'/' + QStringLiteral("tk\ufffd"), "x")),
                QStringLiteral("Error checking: The update's file name is not valid UTF-8."), "failed pending pending"},
        Outcome{"FileNameNotUtf8AtItsStart", SETUP(p.Describe("2", "\xc3(tk")),
                QStringLiteral("Error checking: The update's file name is not valid UTF-8."), "failed pending pending"},
        Outcome{"OlderNameTarnelkwols", SETUP(p.OfferOlderName(QStringLiteral("tarnelkwols"))), kOlderName,
                "failed pending pending"},
        Outcome{"OlderNameTarnelKwols", SETUP(p.OfferOlderName(QStringLiteral("TarnelKwols"))), kOlderName,
                "failed pending pending"},
        Outcome{"OlderNameTarnelkwolsprogect", SETUP(p.OfferOlderName(QStringLiteral("tarnelkwolsprogect"))),
                kOlderName, "failed pending pending"},
        Outcome{"OlderNameTarnelKwols09BETA", SETUP(p.OfferOlderName(QStringLiteral("TarnelKwols-0.9BETA"))),
                kOlderName, "failed pending pending"},
        Outcome{"DownloadMissing", SETUP(p.Describe("2", "not-on-the-server")),
                QStringLiteral("Error installing: File does not exsist."), "done failed pending"},
        Outcome{"PipeUnderTheOfferedName",
                SETUP(p.Describe("2", kOffered.toUtf8());
                      ASSERT_EQ(::mkfifo(QFile::encodeName(p.program + kOffered).constData(), 0600), 0)),
                kNotAFile, "done failed pending"},
        Outcome{"LinkToAPipeUnderTheOfferedName",
                SETUP(p.Describe("2", kOffered.toUtf8()); const QString pipe = p.temp.path() + QStringLiteral("/pipe");
                      ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
                      ASSERT_TRUE(QFile::link(pipe, p.program + kOffered))),
                kNotAFile, "done failed pending"},
        Outcome{"FolderUnderTheOfferedName",
                SETUP(p.Describe("2", kOffered.toUtf8()); ASSERT_TRUE(QDir().mkdir(p.program + kOffered))), kNotAFile,
                "done failed pending"},
        Outcome{"FileNameWithABlank",
                SETUP(p.Describe("2", "tarnel kwols 2");
                      p.OfferProgram(p.publisher, QStringLiteral("version:2 file:tarnel kwols 2"), QStringLiteral("tarnel kwols 2"))),
                QStringLiteral("Error checking: The update's file name holds a blank or a tab, which its signature cannot name."),
                "failed pending pending"},
        Outcome{"SignedForALongerName",
                SETUP(p.Describe("2", "tarnel");
                      p.OfferProgram(p.publisher, QStringLiteral("version:2 file:tarnel kwols 2"), QStringLiteral("tarnel"))),
                kOtherRelease, "done done failed"},
        Outcome{"ScriptsNameOffered",
                SETUP(p.Describe("2", "update.sh");
                      p.OfferProgram(p.publisher, QStringLiteral("version:2 file:update.sh"), QStringLiteral("update.sh"))),
                kOwnName, "failed pending pending"},
        Outcome{"DescriptionsNameOffered", SETUP(p.Describe("2", "updates.txt")), kOwnName, "failed pending pending"},
        Outcome{"PrivateFoldersNameOffered", SETUP(p.Describe("2", ".tarnel-kwols-update-AbCdEf")), kOwnName,
                "failed pending pending"},
        Outcome{"SignatureTooLarge",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.publisher);
                      const QString sig = p.serverFolder + u'/' + kOffered + QStringLiteral(".minisig");
                      WriteFile(sig, ReadFile(sig) + QByteArray(100'000, '\n'))),
                QStringLiteral("Error installing: The update's signature is larger than 64 KiB."), "done failed pending"},
        Outcome{"TamperedProgram",
                SETUP(p.Describe("7", kOffered.toUtf8()); p.OfferProgram(p.publisher);
                      WriteFile(p.serverFolder + u'/' + kOffered, "#!/bin/sh\ntouch '" + p.marker.toUtf8() + "'\n")),
                QStringLiteral("Error installing: The update does not match its signature."), "done done failed"},
        Outcome{"SignedByAnotherKey", SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.stranger)),
                QStringLiteral("Error installing: The update is not signed with the publisher's key."),
                "done done failed"},
        Outcome{"NoSignatureOnTheServer", SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(nullptr)),
                QStringLiteral("Error installing: The update has no signature."), "done done failed"},
        Outcome{"FileAlreadyThereIsStillVerified",
                SETUP(p.Describe("2", kOffered.toUtf8());
                      WriteFile(p.program + kOffered, "#!/bin/sh\ntouch '" + p.marker.toUtf8() + "'\n")),
                QStringLiteral("Error installing: The update has no signature."), "done done failed"},
        Outcome{"UnsignedOverAnOlderVersion",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(nullptr); p.InstallOlderVersion()),
                QStringLiteral("Error installing: The update has no signature."), "done done failed"},
        Outcome{"CutOffHalfWay",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.publisher); p.InstallOlderVersion();
                      p.RestartServer({QStringLiteral("--cut"), kOffered})),
                QStringLiteral("Error installing: The server cut off the download of the update."), "done failed pending"},
        Outcome{"SignatureCutOffHalfWay",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.publisher); p.InstallOlderVersion();
                      p.RestartServer({QStringLiteral("--cut"), kOffered + QStringLiteral(".minisig")})),
                QStringLiteral("Error installing: The server cut off the download of the update's signature."),
                "done failed pending"},
        Outcome{"DescriptionCutOffHalfWay",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.RestartServer({QStringLiteral("--cut"), QStringLiteral("updates.txt")})),
                QStringLiteral("Error checking: The server cut off the download of the updates file."),
                "failed pending pending"},
        Outcome{"OldBuildOfferedAsANewerVersion",
                SETUP(p.Describe("999", kOffered.toUtf8()); p.OfferProgram(p.publisher, Procedure::ReleaseComment("1"))),
                kOtherRelease, "done done failed"},
        Outcome{"MinisignsOwnCommentNamesNoVersion",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.publisher, QString())), kOtherRelease,
                "done done failed"},
        Outcome{"SignedForAnotherFile",
                SETUP(p.Describe("2", kOffered.toUtf8());
                      p.OfferProgram(p.publisher, QStringLiteral("version:2 file:tarnel-kwols-0.9"))),
                kOtherRelease, "done done failed"},
        Outcome{"TokensOnlyAsPrefixes",
                SETUP(p.Describe("2", kOffered.toUtf8());
                      p.OfferProgram(p.publisher, QStringLiteral("version:22 file:") + kOffered + u'x')),
                kOtherRelease, "done done failed"},
        Outcome{"DescriptionStallsAfter150",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.RestartServer({QStringLiteral("--stall"), QStringLiteral("updates.txt")})),
                QStringLiteral("Error checking: The updates file did not arrive whole."), "failed pending pending"},
        Outcome{"ProgramStallsAfter150",
                SETUP(p.Describe("2", kOffered.toUtf8()); p.OfferProgram(p.publisher); p.InstallOlderVersion();
                      p.RestartServer({QStringLiteral("--stall"), kOffered})),
                QStringLiteral("Error installing: The download did not arrive whole."), "done failed pending"}),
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
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_TRUE(MarkerAppears(5000));
    EXPECT_EQ(ReadFile(marker), (program + kOffered).toUtf8() + '\n');
    EXPECT_GT(ticks, 5);
}

// The processes that this test process started and that still run, by
// their command names.
QStringList ChildCommands()
{
    QStringList names;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray stat = ReadFile(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < 0) continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == ::getpid() && fields[0] != "Z")
            names.append(QString::fromLatin1(stat.mid(open + 1, close - open - 1)));
    }
    return names;
}

// Exit at any moment of a run ends the program: the run stops where it is,
// nothing is installed or started, and the folder is left as it was.
TEST_F(Procedure, ExitBetweenStepsStopsTheRun)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    const QStringList before = FolderListing(program);
    QTimer::singleShot(0, [] { Form1->MenuItem13->Click(); });
    Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Status(), QStringList{QStringLiteral("Testing connection to 127.0.0.1")});
    EXPECT_EQ(FolderListing(program), before);
    EXPECT_FALSE(MarkerAppears(500));
}

// Exit while the program downloads ends the FTP client at once and removes
// the script, the description and the private downloads.
TEST_F(Procedure, ExitDuringADownloadEndsTheClientAndTidiesUp)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    RestartServer({QStringLiteral("--stall"), kOffered});
    const QStringList before = FolderListing(program);
    QStringList duringDownload;
    QTimer exitLater;
    exitLater.setInterval(50);
    QObject::connect(&exitLater, &QTimer::timeout, [&] {
        if (Status().isEmpty() || !Status().last().startsWith(QLatin1String("You can keep playing"))) return;
        Sleep(300);  // the client is at its get
        duringDownload = FolderEntries(program);
        exitLater.stop();
        Form1->MenuItem13->Click();
    });
    exitLater.start();
    QElapsedTimer t;
    t.start();
    Run();
    EXPECT_LT(t.elapsed(), 10'000) << "the run waited for the stalled server";
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(duringDownload.contains(QStringLiteral("update.sh")));
    EXPECT_EQ(ChildCommands().filter(QRegularExpression(QStringLiteral("^(ftp|sh)$"))), QStringList{});
    EXPECT_EQ(FolderListing(program), before);
    EXPECT_FALSE(MarkerAppears(300));
}

// While the program downloads slowly, the game's timers tick on, the
// window's Close works, and the button's handler does not start a second
// run inside the first.
TEST_F(Procedure, TheGameGoesOnDuringASlowDownload)
{
    Describe("2", kOffered.toUtf8());
    // About three seconds at 100 bytes a second, all signed.
    const QString path = serverFolder + u'/' + kOffered;
    WriteFile(path, "#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\n#" + QByteArray(300, 'x') + '\n');
    Sign(*publisher, path, path + QStringLiteral(".minisig"), {QStringLiteral("-t"), ReleaseComment("2")});
    RestartServer({QStringLiteral("--slow"), QStringLiteral("100")});
    frmupdate->Show();
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    int ticks = 0;
    bool closedMidDownload = false;
    TTimer ticker(nullptr, QStringLiteral("ticker"));
    ticker.SetInterval(20);
    ticker.OnTimer = [&](TObject*) {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
        if (!closedMidDownload && FileExists(program + QStringLiteral("update.sh")) && !Status().isEmpty() &&
            Status().last().startsWith(QLatin1String("You can keep playing"))) {
            closedMidDownload = true;
            frmupdate->Button1->Click();
            frmupdate->BitBtn1Click(nullptr);  // must not start a second run
        }
    };
    ticker.SetEnabled(true);
    QElapsedTimer t;
    t.start();
    Run();
    ticker.SetEnabled(false);
    EXPECT_GT(t.elapsed(), 2500) << "the download was not slow";
    EXPECT_TRUE(closedMidDownload);
    EXPECT_FALSE(frmupdate->Showing());
    // Measured against this run's own length: the fault, a game held for the
    // whole download, stands still for most of it.
    EXPECT_LT(longestGap, t.elapsed() / 2) << "the game stood still for " << longestGap << " ms of " << t.elapsed();
    EXPECT_GT(ticks, int(t.elapsed() / 20 / 2));
    EXPECT_EQ(Status().last(), QStringLiteral("Complete!"));
    const QStringList lines = Status();
    EXPECT_EQ(lines.count(QStringLiteral("Testing connection to 127.0.0.1")), 1);
    EXPECT_TRUE(MarkerAppears(5000));
}

struct MissingSetting {
    const char* name;
    const char* variable;
    const char* value;  // nullptr: unset
    const char* line;   // the one status line, before the settings file's path
};

void PrintTo(const MissingSetting& m, std::ostream* os) { *os << m.name; }

class NotSetUp : public Procedure, public ::testing::WithParamInterface<MissingSetting> {};

// Without a web host, an FTP host or a usable key the run says so in one
// line that names the settings file, and runs no command: nothing is
// fetched, though the server offers a newer version.
TEST_P(NotSetUp, SaysSoAndNamesTheSettingsFile)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    if (GetParam().value)
        env->Set(GetParam().variable, QString::fromLatin1(GetParam().value));
    else
        env->Unset(GetParam().variable);
    const QStringList before = FolderListing(program);
    Run();
    EXPECT_EQ(Status(), QStringList{QLatin1String(GetParam().line) + temp.path() +
                                    QStringLiteral("/config/TarnelKwols/updater.ini")});
    EXPECT_EQ(Marks(), "failed pending pending");
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(FolderListing(program), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotSetUp,
    ::testing::Values(
        MissingSetting{"NoWebHost", "TARNELKWOLS_UPDATE_WEB_HOST", nullptr,
                       "Error: The updater is not set up. Set WebHost and FtpHost in "},
        MissingSetting{"NoFtpHost", "TARNELKWOLS_UPDATE_FTP_HOST", nullptr,
                       "Error: The updater is not set up. Set WebHost and FtpHost in "},
        MissingSetting{"NoKey", "TARNELKWOLS_UPDATE_PUBLIC_KEY", nullptr,
                       "Error: No update key is set, so no update can be verified. Set PublicKey in "},
        MissingSetting{"BlankKey", "TARNELKWOLS_UPDATE_PUBLIC_KEY", " ",
                       "Error: No update key is set, so no update can be verified. Set PublicKey in "},
        MissingSetting{"NotAKey", "TARNELKWOLS_UPDATE_PUBLIC_KEY", "RWQ not a key",
                       "Error: The update key is not valid. Set PublicKey in "}),
    [](const ::testing::TestParamInfo<MissingSetting>& info) { return std::string(info.param.name); });

// A checked program that cannot be started is an installing error: no
// "Complete!", the game runs on, the button is back.
TEST_F(Procedure, ANewVersionThatCannotStartIsAnInstallingError)
{
    Describe("2", kOffered.toUtf8());
    const QString path = serverFolder + u'/' + kOffered;
    WriteFile(path, "no program, just text\n");
    Sign(*publisher, path, path + QStringLiteral(".minisig"), {QStringLiteral("-t"), ReleaseComment("2")});
    Run();
    EXPECT_EQ(Status().last(), QStringLiteral("Error installing: The new version could not be started."));
    EXPECT_FALSE(Status().contains(QStringLiteral("Complete!")));
    EXPECT_EQ(Marks(), "done done failed");
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(NewEntries(), QStringList{kOffered});
}

// Links planted under the names the updater writes are replaced, never
// written through: the files they point at keep their bytes.
TEST_F(Procedure, PlantedLinksAreNeverWrittenThrough)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    const QString victims = temp.path() + QStringLiteral("/victims/");
    ASSERT_TRUE(QDir().mkpath(victims));
    const QStringList names = {QStringLiteral("update.sh"), QStringLiteral("updates.txt"), kOffered,
                               kOffered + QStringLiteral(".minisig")};
    for (const QString& name : names) {
        WriteFile(victims + name, "precious\n");
        ASSERT_TRUE(QFile::link(victims + name, program + name));
    }
    const QStringList victimsBefore = FolderListing(victims);
    Run();
    EXPECT_EQ(Status().last(), QStringLiteral("Complete!"));
    EXPECT_EQ(FolderListing(victims), victimsBefore);
    // The program now stands there as a file of its own, and was started.
    EXPECT_TRUE(MarkerAppears(5000));
    EXPECT_FALSE(QFileInfo(program + kOffered).isSymLink());
    EXPECT_EQ(ReadFile(program + kOffered), ReadFile(serverFolder + u'/' + kOffered));
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("update.sh")).exists() ||
                 QFileInfo(program + QStringLiteral("update.sh")).isSymLink());
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("updates.txt")).isSymLink());
}

// A server that sends other bytes on a later fetch of the same file (here
// made while this run shows its dots, straight into the folder, as an older
// instance of the game would fetch): what starts is what this run checked.
TEST_F(Procedure, OnlyTheCheckedBytesStart)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    WriteFile(serverFolder + QStringLiteral("/other"), "#!/bin/sh\necho other > '" + marker.toUtf8() + "'\n");
    RestartServer({QStringLiteral("--swap"), kOffered, QStringLiteral("other")});
    bool fetchedAgain = false;
    QTimer during;
    during.setInterval(50);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (fetchedAgain || Status().isEmpty() || !Status().last().startsWith(QLatin1String("Installing."))) return;
        fetchedAgain = true;
        FetchFromUpdateServer(kOffered, kOffered, 30'000, DefaultMaxUpdateSize);
    });
    during.start();
    Run();
    ASSERT_TRUE(fetchedAgain);
    EXPECT_EQ(Status().last(), QStringLiteral("Complete!"));
    ASSERT_TRUE(MarkerAppears(5000));
    EXPECT_EQ(ReadFile(marker), (program + kOffered).toUtf8() + '\n');
    EXPECT_EQ(ReadFile(program + kOffered), ReadFile(serverFolder + u'/' + kOffered));
}

// A description left by a run that was killed is no answer of the server:
// it goes before the fetch, and a server without one says so.
TEST_F(Procedure, AStaleDescriptionNeverCountsAsFetched)
{
    WriteFile(program + QStringLiteral("updates.txt"),
              "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=" + kOffered.toUtf8() + "\nMessage=stale\n[End]\n");
    OfferProgram(publisher);
    Run();
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: Updates file does not exsist."));
    EXPECT_EQ(Marks(), "failed pending pending");
    EXPECT_EQ(FolderEntries(program), startEntries);
}

// A description of 100 MB is no description: its fetch ends at 64 KiB, so
// memory and the folder stay small, and the run says why.
TEST_F(Procedure, AHugeDescriptionIsCorruptAndReadOnlyInPart)
{
    const QString path = serverFolder + QStringLiteral("/updates.txt");
    WriteFile(path, "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\nMessage=m\n[End]\n");
    QFile huge(path);
    ASSERT_TRUE(huge.resize(100 * 1024 * 1024));  // sparse on the server side
    const QStringList before = FolderListing(program);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peakBefore = usage.ru_maxrss;
    Run();
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - peakBefore, 32 * 1024) << "kilobytes more at the peak";
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: The updates file is larger than 64 KiB."));
    EXPECT_EQ(Marks(), "failed pending pending");
    EXPECT_EQ(FolderListing(program), before);
}

// Escape sequences and direction controls in the server's replies reach
// our output as text.
TEST_F(Procedure, ServerRepliesReachOurOutputAsText)
{
    RestartServer({QStringLiteral("--esc")});
    const QStringList before = FolderListing(program);
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(captured.handle(), 1);
    Run();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    const QByteArray output = ReadFile(captured.fileName());
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: Updates file does not exsist."));
    EXPECT_EQ(Marks(), "failed pending pending");
    EXPECT_EQ(FolderListing(program), before);
    EXPECT_TRUE(output.contains("\\x1b[2J\\x1b[31mred\\x1b]0;owned title\\x07\\x1b[0m")) << output.constData();
    // A direction control cannot turn the line around in a terminal either.
    EXPECT_TRUE(output.contains("\\u202eesrever")) << output.constData();
    EXPECT_FALSE(output.contains("\xe2\x80\xae")) << output.constData();
    for (const char c : output) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || byte == '\t' || (byte >= 0x20 && byte != 0x7f)) << "control byte " << int(byte);
    }
}

// The server's message line is shown as an excerpt: its direction controls
// as escapes, so it cannot turn the status list's words around, and a
// long one cut.
TEST_F(Procedure, ServerMessageLineIsShownAsAnExcerpt)
{
    Describe("2", "not-on-the-server", "Message=Faster \xe2\x80\xae ball");
    Run();
    EXPECT_TRUE(Status().contains(QStringLiteral("Message=Faster \\u202e ball"))) << Status().join(u'|').toStdString();
    Describe("2", "not-on-the-server", "Message=" + QByteArray(5'000, 'm'));
    Run();
    EXPECT_TRUE(Status().contains(QStringLiteral("Message=") + QString(kExcerptLength - 8, u'm') + u'\u2026'));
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
    std::string marks;
};

void PrintTo(const RaisedError& e, std::ostream* os) { *os << e.name; }

class Errors : public Procedure, public ::testing::WithParamInterface<RaisedError> {};

// An error stops the run: the error box shows it, the running row fails
// with the error as its last status line, the button is back, and
// "updates.txt" is still removed.
TEST_P(Errors, StopTheRunAndFailTheRunningRow)
{
    GetParam().setUp(*this);
    Run();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, Testing::ModalKind::Error);
    QString message = GetParam().message;
    message.replace(QStringLiteral("<program>"), program);
    EXPECT_EQ(boxes.Seen()[0].text, ErrorBoxText(message));
    EXPECT_EQ(Status().last(), message);
    EXPECT_EQ(Status().count(message), 1);
    EXPECT_EQ(Marks(), GetParam().marks);
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("updates.txt")).isFile());
    // The next run starts afresh.
    Run();
    EXPECT_EQ(Status().first(), QStringLiteral("Testing connection to 127.0.0.1"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Errors,
    ::testing::Values(
        RaisedError{"ShortDescription",
                    SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"),
                                    "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\n")),
                    QStringLiteral("List index (4) out of bounds"), "failed pending pending"},
        RaisedError{"EmptyDescription", SETUP(WriteFile(p.serverFolder + QStringLiteral("/updates.txt"), "")),
                    QStringLiteral("List index (0) out of bounds"), "failed pending pending"},
        RaisedError{"VersionNoInteger", SETUP(p.Describe("Version=2", "x")),
                    QStringLiteral("\"Version=2\" is an invalid integer"), "failed pending pending"},
        RaisedError{"DescriptionCannotBeRead",
                    SETUP(p.Describe("2", "x"); QDir().mkdir(p.program + QStringLiteral("updates.txt"))),
                    QStringLiteral("Unable to open file \"<program>updates.txt\""),
                    "failed pending pending"},
        RaisedError{"ScriptCannotBeWritten", SETUP(QDir().mkdir(p.program + QStringLiteral("update.sh"))),
                    QStringLiteral("Unable to create file \"<program>update.sh\""),
                    "failed pending pending"}),
    [](const ::testing::TestParamInfo<RaisedError>& info) { return std::string(info.param.name); });

// A run that cannot make its private folder in the program folder (an
// installed copy, say) says which folder and why in one line, fails row 1
// and gives the button back; no error box.
TEST_F(Procedure, AProgramFolderThatCannotBeWrittenIsNamedWithTheReason)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    // Root writes into any folder of mode 0555; not into an immutable one.
    const QByteArray folder = QFile::encodeName(program);
    const bool root = ::geteuid() == 0;
    if (root) {
        if (RunProgram(QStringLiteral("chattr"), {QStringLiteral("+i"), program}) != 0)
            GTEST_SKIP() << "no way to make a folder read-only for root here";
    } else {
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    }
    const QStringList before = FolderListing(program);
    Run();
    if (root)
        RunProgram(QStringLiteral("chattr"), {QStringLiteral("-i"), program});
    else
        ::chmod(folder.constData(), 0755);
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: The program folder %1 cannot be written: %2")
                                   .arg(Quoted(program), root ? QStringLiteral("Operation not permitted")
                                                              : QStringLiteral("Permission denied")));
    EXPECT_EQ(Marks(), "failed pending pending");
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(FolderListing(program), before);
}

struct Refusal {
    const char* name;
    std::function<void(Procedure&)> setUp;
    const char* reply;  // a pattern for what the client said
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refusals : public Procedure, public ::testing::WithParamInterface<Refusal> {};

// When the server does not serve us, the client's own words come one line
// before the line that the description is missing.
TEST_P(Refusals, TheClientsReplyComesBeforeTheMissingFile)
{
    Describe("2", kOffered.toUtf8());
    GetParam().setUp(*this);
    Run();
    ASSERT_GE(Status().size(), 2);
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: Updates file does not exsist."));
    const QString said = Status()[Status().size() - 2];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Error checking: The FTP client said \"") +
                                   QLatin1String(GetParam().reply) + QStringLiteral("\"$"))
                    .match(said)
                    .hasMatch())
        << said.toStdString();
    EXPECT_EQ(Marks(), "failed pending pending");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        Refusal{"WrongPassword", SETUP(p.env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", QStringLiteral("wrong"))),
                "530 Authentication failed\\."},
        Refusal{"SilentServer", SETUP(p.RestartServer({QStringLiteral("--mute")})),
                "421 Service not available, remote server timed out\\. Connection closed\\."},
        Refusal{"NoServer", SETUP(const int port = p.server->Port(); p.server.reset();
                                  p.env->Set("TARNELKWOLS_UPDATE_FTP_PORT", QString::number(port))),
                "ftp: Can't connect to `127\\.0\\.0\\.1:[0-9]+': Connection refused"},
        Refusal{"EscapesInTheReply", SETUP(p.env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", QStringLiteral("wrong"));
                                           p.RestartServer({QStringLiteral("--esc")})),
                "530 Authentication failed\\."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A 4 GiB offer (sparse on the server) never puts more than MaxUpdateSize
// into the program folder: the client ends at the bound, the run says so,
// and nothing is left.
TEST_F(Procedure, AnOfferPastMaxUpdateSizeEndsAtTheBound)
{
    constexpr qint64 bound = 3 * 1024 * 1024;
    env->Set("TARNELKWOLS_UPDATE_MAX_SIZE", QString::number(bound));
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    QFile huge(serverFolder + u'/' + kOffered);
    ASSERT_TRUE(huge.resize(qint64(4) * 1024 * 1024 * 1024));
    const QStringList before = FolderListing(program);
    qint64 peak = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString download = PrivateDownload();
        if (!download.isEmpty()) peak = std::max(peak, QFileInfo(download).size());
    });
    watch.start();
    QElapsedTimer t;
    t.start();
    Run();
    watch.stop();
    std::printf("4 GiB offer, bound %lld bytes: largest download seen %lld bytes, run %lld ms\n", bound, peak,
                t.elapsed());
    EXPECT_EQ(Status().last(),
              QStringLiteral("Error installing: The update is larger than MaxUpdateSize (%1 bytes).").arg(bound));
    EXPECT_EQ(Marks(), "done failed pending");
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, bound);
    EXPECT_EQ(FolderListing(program), before);
    EXPECT_EQ(ChildCommands().filter(QRegularExpression(QStringLiteral("^(ftp|sh|chmod|rm|ping)$"))), QStringList{});
}

// The bound is the setting's; a program of exactly that size installs.
TEST_F(Procedure, AProgramOfExactlyMaxUpdateSizeInstalls)
{
    Describe("2", kOffered.toUtf8());
    const QString path = serverFolder + u'/' + kOffered;
    QByteArray bytes = "#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\nexit\n";
    bytes += QByteArray(5000 - bytes.size(), '#');
    WriteFile(path, bytes);
    Sign(*publisher, path, path + QStringLiteral(".minisig"), {QStringLiteral("-t"), ReleaseComment("2")});
    env->Set("TARNELKWOLS_UPDATE_MAX_SIZE", QStringLiteral("5000"));
    Run();
    EXPECT_EQ(Status().last(), QStringLiteral("Complete!"));
    EXPECT_TRUE(MarkerAppears(5000));
}

// A same-size rewrite of the checked file, its modification time put back,
// made while the run shows its dots: the change time gives it away, and
// nothing is installed or started.
TEST_F(Procedure, ARewriteWithItsTimePutBackIsCaught)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    const QStringList before = FolderListing(program);
    bool rewritten = false;
    QTimer during;
    during.setInterval(20);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (rewritten || Status().isEmpty() || !Status().last().startsWith(QLatin1String("Installing."))) return;
        const QString download = PrivateDownload();
        if (download.isEmpty()) return;
        const QByteArray name = QFile::encodeName(download);
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        QByteArray bytes = ReadFile(download);
        const QByteArray other = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n";
        ASSERT_LE(other.size(), bytes.size());
        bytes.replace(0, other.size(), other);
        WriteFile(download, bytes);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        rewritten = true;
    });
    during.start();
    Run();
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(Status().last(), QStringLiteral("Error installing: The update could not be put in place."));
    EXPECT_EQ(Marks(), "done done failed");
    EXPECT_FALSE(Application->Terminated());
    EXPECT_FALSE(MarkerAppears(300));
    EXPECT_EQ(FolderListing(program), before);
}

// An error while the program downloads fails row 2, not row 1.
TEST_F(Procedure, AnErrorWhileDownloadingFailsTheDownloadRow)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!Status().isEmpty() && Status().last().startsWith(QLatin1String("You can keep playing"))) {
            during.stop();
            QDir().mkdir(program + QStringLiteral("update.sh"));  // the script cannot be written now
        }
    });
    during.start();
    Run();
    const QString message = QStringLiteral("Unable to create file \"%1update.sh\"").arg(program);
    EXPECT_EQ(Status().last(), message);
    EXPECT_EQ(Marks(), "done failed pending");
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, ErrorBoxText(message));
}

// A private folder that no live run holds (the game was killed) goes at
// the next run; one that another instance's run holds stays.
TEST_F(Procedure, LeftPrivateFoldersGoAtTheNextRunButLiveOnesStay)
{
    const QString left = program + QStringLiteral(".tarnel-kwols-update-Left01");
    const QString live = program + QStringLiteral(".tarnel-kwols-update-Live01");
    for (const QString& folder : {left, live}) {
        ASSERT_TRUE(QDir().mkdir(folder));
        WriteFile(folder + QStringLiteral("/program"), "part of a download\n");
    }
    const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Describe("1", "x");
    Run();
    ::close(held);
    EXPECT_EQ(Status().last(), QStringLiteral("Version allready up to date."));
    EXPECT_FALSE(FileExists(left));
    EXPECT_TRUE(FileExists(live + QStringLiteral("/program")));
}

// SIGTERM (a logout, a kill) while the program downloads ends the run as
// Exit does: the client ended, everything fetched removed; then the game.
TEST_F(Procedure, SigtermDuringADownloadEndsTheRunAndTheGame)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    RestartServer({QStringLiteral("--stall"), kOffered});
    const QStringList before = FolderListing(program);
    bool sent = false;
    QTimer during;
    during.setInterval(50);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (sent || PrivateDownload().isEmpty()) return;
        sent = true;
        ::kill(::getpid(), SIGTERM);
    });
    during.start();
    QElapsedTimer t;
    t.start();
    Run();
    ASSERT_TRUE(sent) << "the download never began";
    EXPECT_LT(t.elapsed(), 10'000);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Showing());
    EXPECT_EQ(ChildCommands().filter(QRegularExpression(QStringLiteral("^(ftp|sh|chmod|rm|ping)$"))), QStringList{});
    EXPECT_EQ(FolderListing(program), before);
}

// No status line needs sideways scrolling: a long line wraps in the list,
// a long run without blanks (a path) too, and the line keeps its text.
TEST_F(Procedure, LongStatusLinesWrapInTheList)
{
    env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QString());
    env->Set("XDG_CONFIG_HOME", temp.path() + QStringLiteral("/") + QString(120, u'c'));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, temp.path() + QStringLiteral("/") + QString(120, u'c'));
    frmupdate->Show();
    Run();
    ASSERT_EQ(Status().size(), 1);
    EXPECT_TRUE(Status()[0].contains(QString(120, u'c')));
    auto* list = qobject_cast<QListWidget*>(frmupdate->staitus->Widget());
    ASSERT_TRUE(list);
    QApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->item(0)->text(), Status()[0]);
    EXPECT_GT(list->visualItemRect(list->item(0)).height(), 2 * list->fontMetrics().height());
    EXPECT_LE(list->visualItemRect(list->item(0)).width(), list->viewport()->width());
}

// A server that ends the transfer as if whole after half the file: the
// size it announced tells, and the line gives both counts.
TEST_F(Procedure, ATransferThatEndsShortSaysHowMuchCame)
{
    Describe("2", kOffered.toUtf8());
    OfferProgram(publisher);
    InstallOlderVersion();
    RestartServer({QStringLiteral("--short"), kOffered});
    const qint64 size = QFileInfo(serverFolder + u'/' + kOffered).size();
    const QStringList before = FolderListing(program);
    Run();
    EXPECT_EQ(Status().last(),
              QStringLiteral("Error installing: Only %1 of the %2 bytes of the update arrived.").arg(size / 2).arg(size));
    EXPECT_EQ(Marks(), "done failed pending");
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(FolderListing(program), before);
}

struct FullDisk {
    const char* name;
    std::function<void(Procedure&)> setUp;
};

void PrintTo(const FullDisk& f, std::ostream* os) { *os << f.name; }

class FullDisks : public Procedure, public ::testing::WithParamInterface<FullDisk> {};

// A program folder on a disk that fills up: the download row fails with
// one line that the disk is full and which folder; what stood there stays.
TEST_P(FullDisks, FailTheDownloadRowNamingTheFolder)
{
    SmallDisk disk(program, 512 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    Describe("2", kOffered.toUtf8());
    GetParam().setUp(*this);
    const QStringList before = FolderListing(program);
    Run();
    EXPECT_EQ(Status().last(),
              QStringLiteral("Error installing: The disk is full: the update does not fit in the program folder %1.")
                  .arg(Quoted(program)));
    EXPECT_EQ(Marks(), "done failed pending");
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_EQ(FolderListing(program), before);
    EXPECT_FALSE(MarkerAppears(300));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullDisks,
    ::testing::Values(
        // The FTP client's write fails.
        FullDisk{"Download", SETUP(const QString path = p.serverFolder + u'/' + p.kOfferedName();
                                   WriteFile(path, "#!/bin/sh\n" + QByteArray(1024 * 1024, '#'));
                                   Sign(*p.publisher, path, path + QStringLiteral(".minisig"),
                                        {QStringLiteral("-t"), Procedure::ReleaseComment("2")}))},
        // The copy of the file already under the name fails.
        FullDisk{"CopyOfTheFileThere", SETUP(WriteFile(p.program + p.kOfferedName(), QByteArray(300 * 1024, '#')))}),
    [](const ::testing::TestParamInfo<FullDisk>& info) { return std::string(info.param.name); });

// A file past MaxUpdateSize already under the offered name (2 GiB, sparse)
// is refused as a larger download is, before any of it is copied; the game
// ticks on meanwhile.
TEST_F(Procedure, AHugeFileAlreadyThereIsRefusedWithoutACopy)
{
    constexpr qint64 bound = 1024 * 1024;
    env->Set("TARNELKWOLS_UPDATE_MAX_SIZE", QString::number(bound));
    Describe("2", kOffered.toUtf8());
    WriteFile(program + kOffered, "#!/bin/sh\n");
    ASSERT_TRUE(QFile(program + kOffered).resize(qint64(2) * 1024 * 1024 * 1024));
    // Entries and sizes: hashing 2 GiB would take longer than the run.
    const QStringList before = FolderEntries(program);
    qint64 peak = 0;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    TTimer ticker(nullptr, QStringLiteral("ticker"));
    ticker.SetInterval(20);
    ticker.OnTimer = [&](TObject*) {
        longestGap = std::max(longestGap, sinceTick.restart());
        const QString download = PrivateDownload();
        if (!download.isEmpty()) peak = std::max(peak, QFileInfo(download).size());
    };
    sinceTick.start();
    ticker.SetEnabled(true);
    QElapsedTimer run;
    run.start();
    Run();
    ticker.SetEnabled(false);
    std::printf("2 GiB file there, bound %lld bytes: largest copy seen %lld bytes, longest gap %lld ms, run %lld ms\n",
                bound, peak, longestGap, run.elapsed());
    EXPECT_EQ(Status().last(),
              QStringLiteral("Error installing: The update is larger than MaxUpdateSize (%1 bytes).").arg(bound));
    EXPECT_EQ(Marks(), "done failed pending");
    EXPECT_EQ(peak, 0);
    EXPECT_LT(longestGap, 1000) << "the game stood still for " << longestGap << " ms";
    EXPECT_EQ(FolderEntries(program), before);
    EXPECT_EQ(QFileInfo(program + kOffered).size(), qint64(2) * 1024 * 1024 * 1024);
}

// A server that floods its replies gets a bounded share of our output, and
// a line that the rest was left out; the status lines are as ever.
TEST_F(Procedure, AFloodingServerGetsABoundedShareOfOurOutput)
{
    RestartServer({QStringLiteral("--flood"), QStringLiteral("updates.txt"), QStringLiteral("2000000")});
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(captured.handle(), 1);
    Run();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    const QByteArray output = ReadFile(captured.fileName());
    EXPECT_EQ(Status().last(), QStringLiteral("Error checking: Updates file does not exsist."));
    EXPECT_EQ(Marks(), "failed pending pending");
    EXPECT_LE(output.size(), ClientOutputBound + 100);
    EXPECT_TRUE(output.contains("550-flood flood")) << "what came first is passed on";
    EXPECT_TRUE(output.endsWith("[The rest of the FTP client's output was left out.]\n")) << output.right(200).constData();
}

}  // namespace
