// The key-capture dialog: the next key pressed in it fills the slot of the
// capture mode, whatever key it is, and closes it.

#include "support/GameWindows.h"
#include "support/UserInput.h"

#include "game/TarnelKwols.h"
#include "settings/TestKey.h"

#include <QMainWindow>

#include <gtest/gtest.h>

using namespace UserInput;

namespace {

// Lists the four capture slots in the order of capture modes 1 to 4, so the slot that mode m fills
// sits at index m - 1; the main test builds its expected vector on that order.
std::vector<int> Slots() { return {P1DownCustomKey, P1UpCustomKey, P2DownCustomKey, P2UpCustomKey}; }

// One case of the suite: the key and modifiers pressed, and the code the filled slot must then
// hold.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int code;
    // Names a case by the code it expects, so a failure report shows which number went missing.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << "code " << c.code; }
};

// SetUp builds fresh game windows for every case, so slots, mode and the dialog start from what
// creation leaves.
class CapturedKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override { CreateGameWindows(); }
};

}  // namespace

TEST_P(CapturedKeys, GoIntoTheSlotOfEachModeAndCloseTheDialog)
{
    // Each mode is tried twice, with the Cancel button focused and with no focus there, so a key
    // the button could act on, such as Return or Space, must still be captured rather than press
    // it.
    for (std::int8_t mode = 1; mode <= 4; ++mode) {
        for (bool buttonHasFocus : {true, false}) {
            // Every slot is zeroed before each press, so a zero left anywhere but the mode's slot
            // proves the key went into one slot only.
            P1DownCustomKey = P1UpCustomKey = P2DownCustomKey = P2UpCustomKey = 0;
            KeyCaptureMode = mode;
            ASSERT_TRUE(Activate(SelectKey));
            if (buttonHasFocus)
                SelectKey->BitBtn1->Widget()->setFocus();
            else
                SelectKey->BitBtn1->Widget()->clearFocus();
            QTest::keyClick(KeyTarget(SelectKey), GetParam().key, GetParam().modifiers);
            std::vector<int> expected(4, 0);
            // For mode 3 and K, expected becomes {0, 0, 75, 0}.
            expected[size_t(mode - 1)] = GetParam().code;
            EXPECT_EQ(Slots(), expected) << "mode " << int(mode) << (buttonHasFocus ? " via the button" : " via the window");
            EXPECT_FALSE(SelectKey->Showing());
            EXPECT_EQ(KeyCaptureMode, mode);
        }
    }
    // The key moved no paddle and set no control key.
    EXPECT_EQ(Form1->Paddle1->Top(), 136);
    EXPECT_EQ(Form1->Paddle2->Top(), 136);
    // 81, 65, 38 and 40 are the start-up codes of player 1 up and down and player 2 up and down;
    // capture may write only the custom slots, never these.
    EXPECT_EQ((std::vector<int>{P1UpKey, P1DownKey, P2UpKey, P2DownKey}), (std::vector<int>{81, 65, 38, 40}));
}

// Keys that a dialog would normally treat as Cancel, default button or focus moves, and bare
// modifiers, all count as keys to capture; keypad 8 is sent with KeypadModifier and must give 104.
INSTANTIATE_TEST_SUITE_P(
    Keys, CapturedKeys,
    ::testing::Values(KeyCase{Qt::Key_K, Qt::NoModifier, 75},
                      // None of these counts as Cancel or moves the focus.
                      KeyCase{Qt::Key_Return, Qt::NoModifier, 13}, KeyCase{Qt::Key_Escape, Qt::NoModifier, 27},
                      KeyCase{Qt::Key_Space, Qt::NoModifier, 32}, KeyCase{Qt::Key_Tab, Qt::NoModifier, 9},
                      KeyCase{Qt::Key_Shift, Qt::NoModifier, 16}, KeyCase{Qt::Key_Control, Qt::NoModifier, 17},
                      KeyCase{Qt::Key_Up, Qt::NoModifier, 38}, KeyCase{Qt::Key_8, Qt::KeypadModifier, 104}));

TEST(KeyCapture, ACombinationIsCapturedByItsFirstKey)
{
    CreateGameWindows();
    KeyCaptureMode = 2;
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    // Shift with K: Shift's own press comes first and closes the dialog.
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K, Qt::ShiftModifier);
    // Mode 2 fills P1UpCustomKey with Shift's 16, not K's 75.
    EXPECT_EQ(P1UpCustomKey, 16);
    EXPECT_FALSE(SelectKey->Showing());
}

TEST(KeyCapture, AModeOutsideOneToFourFillsNoSlot)
{
    CreateGameWindows();
    P1DownCustomKey = P1UpCustomKey = P2DownCustomKey = P2UpCustomKey = 0;
    // Modes 0, 5 and -1 lie outside 1 to 4: the key still closes the dialog, but the slots zeroed
    // once before the loop must stay zero through all three modes.
    for (std::int8_t mode : {std::int8_t(0), std::int8_t(5), std::int8_t(-1)}) {
        KeyCaptureMode = mode;
        ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
        QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K);
        EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_FALSE(SelectKey->Showing());
        EXPECT_EQ(KeyCaptureMode, mode);
    }
}

TEST(KeyCapture, AKeyWithoutACodeIsNotCapturedAndTheNextKeyIs)
{
    CreateGameWindows();
    // 7 marks the slot, so any write to it by the unreadable keys shows.
    P1DownCustomKey = 7;
    KeyCaptureMode = 1;
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    PressAt(SelectKey, Qt::Key_unknown, 0);
    PressAt(SelectKey, 0x0416, 0);  // a Cyrillic letter of no known place
    // A key without a code neither fills a slot nor closes the dialog, so the capture waits for
    // the next key.
    EXPECT_TRUE(SelectKey->Showing());
    EXPECT_EQ(P1DownCustomKey, 7);
    // On a Russian layout the letter at the K place is K.
    PressAt(SelectKey, 0x041B, 45, Qt::NoModifier, QStringLiteral("\u043B"));
    EXPECT_EQ(P1DownCustomKey, 75);
    EXPECT_FALSE(SelectKey->Showing());
}

TEST(KeyCapture, CancelAndCloseBoxKeepSlotsAndMode)
{
    CreateGameWindows();
    // 300 does not fit in a byte, so a slot rewritten or narrowed on close shows as a mismatch.
    P1DownCustomKey = 1, P1UpCustomKey = 2, P2DownCustomKey = 3, P2UpCustomKey = 300;
    KeyCaptureMode = 3;
    SelectKey->Show();
    // First a real mouse click on Cancel, then the window's own close; both must leave slots and
    // mode alone.
    QTest::mouseClick(SelectKey->BitBtn1->Widget(), Qt::LeftButton);
    EXPECT_FALSE(SelectKey->Showing());
    SelectKey->Show();
    SelectKey->Window()->close();  // the close box
    EXPECT_FALSE(SelectKey->Showing());
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 300}));
    EXPECT_EQ(KeyCaptureMode, 3);
}

TEST(KeyCapture, WindowLayout)
{
    CreateGameWindows();
    EXPECT_EQ(SelectKey->Caption(), QStringLiteral("Select Key"));
    EXPECT_EQ(SelectKey->ClientWidth(), 146);
    EXPECT_EQ(SelectKey->ClientHeight(), 98);
    const Qt::WindowFlags flags = SelectKey->Window()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(SelectKey->Label1->Caption(), QStringLiteral("Please Press the disired key"));
    // The whole text fits the label's box, above the button.
    EXPECT_LE(SelectKey->Label1->Widget()->heightForWidth(140), 51);
    // A font below 12 pixels would also meet the height bound, so the size is bounded from below
    // too.
    EXPECT_GE(SelectKey->Label1->Widget()->font().pixelSize(), 12);
    EXPECT_EQ(SelectKey->BitBtn1->Caption(), QStringLiteral("Cancel"));
    EXPECT_EQ((std::vector<int>{SelectKey->BitBtn1->Left(), SelectKey->BitBtn1->Top(), SelectKey->BitBtn1->Width(),
                                SelectKey->BitBtn1->Height()}),
              (std::vector<int>{35, 65, 75, 30}));
    // The dialog carries a window icon.
    EXPECT_FALSE(SelectKey->Window()->windowIcon().isNull());
    EXPECT_FALSE(SelectKey->Showing()) << "created hidden";
}
