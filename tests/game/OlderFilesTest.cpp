// Start-up moves the programs older versions left beside ours into "old",
// with the system's mv, whatever characters the program folder holds.

#include "support/GameWindows.h"

#include "components/SysUtils.h"
#include "game/OlderFiles.h"
#include "game/TarnelKwols.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A program folder whose name a shell would split, expand or glob.
constexpr const char* kHostileFolder = "Program Files 'quoted' \"dq\" $HOME; rm -rf x * `id`";

class ProgramFolder : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder;  // with the trailing "/"

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QString::fromUtf8(kHostileFolder)));
        folder = root.path() + u'/' + QString::fromUtf8(kHostileFolder) + u'/';
    }

    void MakeFile(const QString& relative, const QByteArray& content = "older program\n")
    {
        QFile f(folder + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
        f.write(content);
    }

    QStringList Entries(const QString& relative = {}) const
    {
        return QDir(folder + relative).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                                                 QDir::Name);
    }
};

}  // namespace

TEST_F(ProgramFolder, MovesEachOlderNameIntoOldAndNothingElse)
{
    for (const QString& name : OlderProgramNames()) MakeFile(name, name.toUtf8());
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
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old")));
    MakeFile(QStringLiteral("old/earlier"));
    MakeFile(QStringLiteral("TarnelKwols-0.9BETA"));
    MoveOlderProgramFiles(folder);
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols-0.9BETA", "earlier"}));
}

TEST_F(ProgramFolder, PlainFileNamedOldLeavesEverythingInPlace)
{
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
    EXPECT_EQ(Entries(), (QStringList{"TARNELKWOLS", "old"}));
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols", "tarnelkwols"}));
}

TEST_F(ProgramFolder, SymbolicLinkMovesOnlyWhenItsTargetExists)
{
    MakeFile(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("target"), folder + QStringLiteral("tarnelkwols")));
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
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    MoveOlderProgramFiles(folder);
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/tarnelkwols")));
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/old")));
    EXPECT_EQ(Entries(), (QStringList{"old"}));
}

TEST_F(ProgramFolder, MainWindowCreationTidiesTheProgramFolder)
{
    MakeFile(QStringLiteral("TarnelKwols"));
    CreateGameWindows(folder);
    EXPECT_EQ(Application->Location(), folder);
    EXPECT_EQ(Entries(), (QStringList{"old"}));
    EXPECT_EQ(Entries(QStringLiteral("old")), (QStringList{"TarnelKwols"}));
}
