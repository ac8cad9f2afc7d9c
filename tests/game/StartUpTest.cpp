// Start-up: the windows in their order, the main window's first state and
// the tidying of older program files.

#include "support/GameWindows.h"

#include "game/OlderFiles.h"
#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include <gtest/gtest.h>

TEST(StartUp, MainWindowCreationSetsKeysTheCheckedLevelAndCentresTheBall)
{
    // Each test starts from freshly made windows, and every check below reads their state straight
    // after creation, before anything is shown.
    CreateGameWindows();
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(P1UpKey, 81);
    EXPECT_EQ(P1DownKey, 65);
    EXPECT_EQ(P2UpKey, 38);
    EXPECT_EQ(P2DownKey, 40);
    EXPECT_EQ(Form1->Ball->Left(), 334);
    EXPECT_EQ(Form1->Ball->Top(), 180);
    EXPECT_EQ(LevelSpeed, 10);  // the checked Beginner's
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 100);
    EXPECT_TRUE(Form1->BtnStart->Enabled());
    EXPECT_FALSE(Form1->MenuItem12->Enabled());
    // Of the three level items only MenuItem11 is checked, which agrees with the LevelSpeed
    // checked above.
    EXPECT_TRUE(Form1->MenuItem11->Checked());
    EXPECT_FALSE(Form1->MenuItem9->Checked());
    EXPECT_FALSE(Form1->MenuItem10->Checked());
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Player 1"));
    EXPECT_EQ(frmops->P2Name->Text(), QStringLiteral("Player 2"));
    EXPECT_FALSE(frmops->P1Auto->Checked());
    EXPECT_EQ(frmops->P1IQ->Position(), 2);
    EXPECT_EQ(frmops->P2IQ->Position(), 2);
    // Creating the windows does not show the main window.
    EXPECT_FALSE(Form1->Showing());
}
