// Other programs get exactly their arguments, and, when asked, another
// working folder and added environment variables for that run alone.

#include "components/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RunProgram, WorkingFolderAndEnvironmentForOneRunOnly)
{
    QTemporaryDir temp;
    // The name holds a space, quotes, a dollar sign and a newline, so pwd prints it back only if
    // the path reaches the program unquoted and unsplit.
    const QString folder = temp.path() + QStringLiteral("/a b 'c' $d\nline");
    ASSERT_TRUE(QDir().mkpath(folder));
    qputenv("TK_RUN_TEST_KEPT", "kept");
    qputenv("TK_RUN_TEST_REPLACED", "old");
    RunOptions options;
    options.workingFolder = folder;
    // The run must see new for TK_RUN_TEST_REPLACED, not our old; the shell expands
    // $TK_RUN_TEST_ADDED once, so its $x prints as it stands.
    options.environment = {{"TK_RUN_TEST_ADDED", "new value $x"}, {"TK_RUN_TEST_REPLACED", "new"}};
    const QString script = QStringLiteral("pwd > out; printf '%s|%s|%s\\n' \"$TK_RUN_TEST_KEPT\" "
                                          "\"$TK_RUN_TEST_ADDED\" \"$TK_RUN_TEST_REPLACED\" >> out; exit 3");
    // The script's exit code 3 comes back as RunProgram's result.
    EXPECT_EQ(RunProgram(QStringLiteral("sh"), {QStringLiteral("-c"), script}, options), 3);
    QFile out(folder + QStringLiteral("/out"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QFile::encodeName(folder) + "\nkept|new value $x|new\n");
    // Our own environment is untouched.
    EXPECT_FALSE(qEnvironmentVariableIsSet("TK_RUN_TEST_ADDED"));
    EXPECT_EQ(qgetenv("TK_RUN_TEST_REPLACED"), "old");
}

TEST(RunProgram, AMissingProgramOrFolderGivesMinusOne)
{
    // A program that cannot be found and a working folder that does not exist both give -1 rather
    // than an exit status.
    EXPECT_EQ(RunProgram(QStringLiteral("no-such-program-here"), {}), -1);
    RunOptions options;
    options.workingFolder = QStringLiteral("/no/such/folder");
    EXPECT_EQ(RunProgram(QStringLiteral("true"), {}, options), -1);
}
