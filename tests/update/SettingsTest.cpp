// The updater's settings: read from the user's settings file, overridden by
// environment variables, none built in.

#include "update/UpdateTestSupport.h"

#include "update/UpdateSettings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Fixture giving each test its own temporary folder; env is built on temp/config, and the first
// test expects UpdateSettingsFile() to equal ini, so the settings path resolves under this folder.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        env = std::make_unique<UpdaterEnvironment>(temp.path() + QStringLiteral("/config"));
        // The TarnelKwols folder must exist before WriteFile can create updater.ini in it.
        QDir().mkpath(temp.path() + QStringLiteral("/config/TarnelKwols"));
        ini = temp.path() + QStringLiteral("/config/TarnelKwols/updater.ini");
    }
    // temp is declared before env, so env is destroyed first and temp's folder is removed last.
    QTemporaryDir temp;
    std::unique_ptr<UpdaterEnvironment> env;
    QString ini;
};

TEST_F(Settings, NothingBuiltInButTheFolder)
{
    // With no file and no variables, every value is empty except FtpFolder, which falls back to
    // "tarnelkwols".
    EXPECT_EQ(UpdateSettingsFile(), ini);
    EXPECT_EQ(UpdateWebHost(), QString());
    EXPECT_EQ(UpdateFtpHost(), QString());
    EXPECT_EQ(UpdateFtpPort(), QString());
    EXPECT_EQ(UpdateFtpFolder(), QStringLiteral("tarnelkwols"));
    EXPECT_EQ(UpdateFtpLogin(), QString());
    EXPECT_EQ(UpdateFtpPassword(), QString());
    EXPECT_EQ(UpdatePublicKey(), QString());
}

TEST_F(Settings, FileGivesTheValuesAndTheEnvironmentWins)
{
    // Quoting the password keeps its comma, semicolon, escaped quotes and "$x"; the check below
    // expects the outer quotes dropped and each \" read as ".
    WriteFile(ini, "[Update]\n"
                   "WebHost=www.example.org\n"
                   "FtpHost=ftp.example.org\n"
                   "FtpPort=2121\n"
                   "FtpFolder=games/tarnel kwols\n"
                   "FtpLogin=player\n"
                   "FtpPassword=\"se,cret; \\\"q\\\" $x\"\n"
                   "PublicKey=RWQabc+/=\n");
    EXPECT_EQ(UpdateWebHost(), QStringLiteral("www.example.org"));
    EXPECT_EQ(UpdateFtpHost(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(UpdateFtpPort(), QStringLiteral("2121"));
    EXPECT_EQ(UpdateFtpFolder(), QStringLiteral("games/tarnel kwols"));
    EXPECT_EQ(UpdateFtpLogin(), QStringLiteral("player"));
    EXPECT_EQ(UpdateFtpPassword(), QStringLiteral("se,cret; \"q\" $x"));
    EXPECT_EQ(UpdatePublicKey(), QStringLiteral("RWQabc+/="));

    // Variables are set only after the file values are checked, so each check below shows a
    // variable overriding the file.
    env->Set("TARNELKWOLS_UPDATE_WEB_HOST", QStringLiteral("127.0.0.1"));
    env->Set("TARNELKWOLS_UPDATE_FTP_PASSWORD", QString());  // set, even empty, wins
    env->Set("TARNELKWOLS_UPDATE_FTP_FOLDER", QString());    // an empty folder is the usual one
    EXPECT_EQ(UpdateWebHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(UpdateFtpPassword(), QString());
    // An empty password variable gives an empty password, but an empty folder variable gives the
    // default, not "".
    EXPECT_EQ(UpdateFtpFolder(), QStringLiteral("tarnelkwols"));
    // A key with no variable set still comes from the file.
    EXPECT_EQ(UpdateFtpHost(), QStringLiteral("ftp.example.org"));
}

TEST_F(Settings, AnEditedFileCountsAtTheNextRead)
{
    WriteFile(ini, "[Update]\nWebHost=one\n");
    EXPECT_EQ(UpdateWebHost(), QStringLiteral("one"));
    WriteFile(ini, "[Update]\nWebHost=www.example.org\n");
    EXPECT_EQ(UpdateWebHost(), QStringLiteral("www.example.org"));
}

TEST_F(Settings, ReadingNeverWritesTheFile)
{
    // The leading comment line would be lost if reading rewrote the file; the byte comparison
    // below catches that.
    WriteFile(ini, "; my comment\n[Update]\nFtpPassword=secret\n");
    const QByteArray before = ReadFile(ini);
    EXPECT_EQ(UpdateFtpPassword(), QStringLiteral("secret"));
    // Asking for a key the file lacks gives an empty string and must not add the key to the file.
    EXPECT_EQ(UpdatePublicKey(), QString());
    EXPECT_EQ(ReadFile(ini), before);
}

}  // namespace

namespace {

// What the README says of quoting: unquoted, ";" ends a value; quoted, the
// value is whole.
TEST_F(Settings, QuotesKeepSemicolonsAndHashes)
{
    const struct {
        const char* line;
        const char* password;
    } cases[] = {
        {"FtpPassword=pa;ss", "pa"},
        {"FtpPassword=\"pa;ss\"", "pa;ss"},
        {"FtpPassword=\"p#ss\"", "p#ss"},  // each line of its own length: Qt rereads a file that changed size
        {"FtpPassword=\"a;b#c, d\"", "a;b#c, d"},
    };
    for (const auto& c : cases) {
        WriteFile(ini, QByteArray("[Update]\n") + c.line + "\n");
        // Streaming c.line names the failing row in the test output.
        EXPECT_EQ(UpdateFtpPassword(), QString::fromUtf8(c.password)) << c.line;
    }
}

}  // namespace
