// The program folder is taken from the program's own path, byte for byte.
// A folder that has no exact name as text is left alone: start-up moves
// nothing and the updater installs nothing.

#include "support/GameWindows.h"
#include "support/TestFiles.h"

#include "components/StdCtrls.h"
#include "game/OlderFiles.h"
#include "update/update.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(ProgramFolderName, IsTheFolderOfTheRunningProgram)
{
    TApplication app;
    EXPECT_TRUE(app.LocationIsExact());
    EXPECT_EQ(app.Location(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath() + u'/');
}

TEST(ProgramFolderName, InexactFolderIsLeftAloneByStartUpAndTheUpdater)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + QStringLiteral("/Tarnel \uFFFD/");  // how such a name decodes
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : OlderProgramNames()) WriteAll(folder + name, "older\n");
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    CreateGameWindows(folder, false);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);

    ScriptedBoxes boxes;
    frmupdate->BitBtn1->Click();
    EXPECT_EQ(frmupdate->staitus->Items(),
              QStringList{"Error: The program folder's name is unusable."});
    // Its row fails, as with every other failure; the button stays.
    EXPECT_TRUE(frmupdate->err1->Visible());
    EXPECT_FALSE(frmupdate->no1->Visible() || frmupdate->yes1->Visible());
    EXPECT_TRUE(frmupdate->no2->Visible() && frmupdate->no3->Visible());
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled());
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Tarnel \uFFFD"});
    Testing::SetProgramFolder({});
}
