// The paddle keys: four tests in order with no early exit, 20-pixel moves
// held inside the field, and the key codes as real key presses give them.

#include "game/MatchFixture.h"

#include "components/Keys.h"
#include "game/About.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <xkbcommon/xkbcommon.h>

#include <climits>
#include <map>
#include <memory>
#include <ostream>

using UserInput::PressAt;

namespace {

struct KeyCase {
    const char* what;
    std::uint16_t key;
    int top1, top2, height;  // both paddles
    int after1, after2;
    friend std::ostream& operator<<(std::ostream& o, const KeyCase& c) { return o << c.what; }
};

}  // namespace

class PaddleKey : public Match, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PaddleKey, MovesTwentyPixelsWithinTheField)
{
    const KeyCase c = GetParam();
    Form1->Paddle1->SetHeight(c.height);
    Form1->Paddle2->SetHeight(c.height);
    Paddles(c.top1, c.top2);
    std::uint16_t key = c.key;
    Form1->FormKeyDown(Form1, key, 0);
    EXPECT_EQ(Form1->Paddle1->Top(), c.after1);
    EXPECT_EQ(Form1->Paddle2->Top(), c.after2);
    EXPECT_EQ(key, c.key);  // left as it came
}

INSTANTIATE_TEST_SUITE_P(
    DefaultKeys, PaddleKey,
    ::testing::Values(KeyCase{"Q up", 81, 136, 136, 60, 116, 136}, KeyCase{"A down", 65, 136, 136, 60, 156, 136},
                      KeyCase{"cursor up", 38, 136, 136, 60, 136, 116},
                      KeyCase{"cursor down", 40, 136, 136, 60, 136, 156},
                      KeyCase{"up from 10 to 0", 81, 10, 0, 60, 0, 0}, KeyCase{"up at 0 stays", 38, 0, 0, 60, 0, 0},
                      KeyCase{"down from 280: plain step", 65, 280, 0, 60, 300, 0},
                      KeyCase{"down from 290: limit", 40, 0, 290, 60, 0, 300},
                      KeyCase{"down at 300 stays", 65, 300, 0, 60, 300, 0},
                      KeyCase{"paddle below the bottom: back", 40, 0, 330, 60, 0, 300},
                      KeyCase{"paddle taller than the field: down", 65, 0, 0, 600, -240, 0},
                      KeyCase{"paddle taller than the field: up", 81, -240, 0, 600, 0, 0},
                      KeyCase{"largest paddle: down to the bottom", 65, 0, 0, INT_MAX, 360 - INT_MAX, 0},
                      KeyCase{"largest paddle from far above: up to 0", 38, 0, 360 - INT_MAX, INT_MAX, 0, 0},
                      KeyCase{"largest paddle at the lowest top: down", 40, 0, INT_MIN, INT_MAX, 0, INT_MIN + 20},
                      KeyCase{"other key", 66, 136, 136, 60, 136, 136},
                      KeyCase{"Q plus 256 matches nothing", 81 + 256, 136, 136, 60, 136, 136},
                      KeyCase{"cursor down plus 256", 40 + 0x100, 136, 136, 60, 136, 136},
                      KeyCase{"keypad 8 is not cursor up", 104, 136, 136, 60, 136, 136}));

struct SharedCase {
    const char* what;
    std::uint8_t p1Up, p1Down, p2Up, p2Down;
    std::uint16_t key;
    int top1, top2;
    int after1, after2;
    friend std::ostream& operator<<(std::ostream& o, const SharedCase& c) { return o << c.what; }
};

class SharedKey : public Match, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedKey, EveryMatchingTestMovesInItsOrder)
{
    const SharedCase c = GetParam();
    P1UpKey = c.p1Up;
    P1DownKey = c.p1Down;
    P2UpKey = c.p2Up;
    P2DownKey = c.p2Down;
    Paddles(c.top1, c.top2);
    std::uint16_t key = c.key;
    Form1->FormKeyDown(Form1->BtnStart, key, ssShift);
    EXPECT_EQ(Form1->Paddle1->Top(), c.after1);
    EXPECT_EQ(Form1->Paddle2->Top(), c.after2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedKey,
    ::testing::Values(
        // Player 2 goes down, then up; player 1 up, then down.
        SharedCase{"p2 both keys, free", 81, 65, 40, 40, 40, 136, 136, 136, 136},
        SharedCase{"p2 both keys at 290", 81, 65, 40, 40, 40, 136, 290, 136, 280},
        SharedCase{"p2 both keys at 300", 81, 65, 40, 40, 40, 136, 300, 136, 280},
        SharedCase{"p1 both keys at 0", 81, 81, 38, 40, 81, 0, 136, 20, 136},
        SharedCase{"p1 both keys at 10", 81, 81, 38, 40, 81, 10, 136, 20, 136},
        SharedCase{"one key for both players", 38, 65, 38, 40, 38, 136, 136, 116, 116},
        SharedCase{"all four one key", 81, 81, 81, 81, 81, 0, 300, 20, 280}));

TEST_F(Match, KeysMovePaddlesWhateverTheGameIsDoing)
{
    frmops->P1Auto->SetChecked(true);
    const std::function<void()> situations[] = {
        [] {},                                                              // before the first serve
        [] { Form1->BtnStart->Click(); },                                   // rally
        [] { Form1->MenuItem12->Click(); },                                 // paused
        [] { Form1->Ball->SetLeft(800); Form1->Timer1Timer(nullptr); },     // after a goal
    };
    int expected = 136;
    for (const auto& situation : situations) {
        situation();
        std::uint16_t key = 65;
        Form1->FormKeyDown(Form1, key, 0);
        expected += 20;
        EXPECT_EQ(Form1->Paddle1->Top(), expected);
    }
}

// ---- Real key presses, routed as the platform does it ----

class KeyPresses : public Match {
protected:
    void SetUp() override
    {
        Match::SetUp();
        Form1->Show();
        Form1->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
    }
    static void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
};

TEST_F(KeyPresses, FocusedPlayButtonAndTheWindowGetEachKeyOnce)
{
    Form1->BtnStart->Widget()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Form1->BtnStart->Widget());
    Press(Form1->Window(), Qt::Key_A);
    EXPECT_EQ(Form1->Paddle1->Top(), 156);
    Press(Form1->Window(), Qt::Key_Down);
    EXPECT_EQ(Form1->Paddle2->Top(), 156);

    // The serve disables "Play!"; the keys still reach the window.
    Form1->BtnStart->Click();
    ASSERT_NE(QApplication::focusWidget(), Form1->BtnStart->Widget());
    Press(Form1->Window(), Qt::Key_Q);
    EXPECT_EQ(Form1->Paddle1->Top(), 136);
    Press(Form1->Window(), Qt::Key_Up);
    EXPECT_EQ(Form1->Paddle2->Top(), 136);
}

TEST_F(KeyPresses, ShiftedLettersAndKeypadKeysCarryTheirCodes)
{
    Press(Form1->Window(), Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_EQ(Form1->Paddle1->Top(), 116);
    // Num Lock off: keypad 2 and 8 are the cursor keys.
    Press(Form1->Window(), Qt::Key_Down, Qt::KeypadModifier);
    EXPECT_EQ(Form1->Paddle2->Top(), 156);
    // Num Lock on: keypad 8 is 104, no control key.
    Press(Form1->Window(), Qt::Key_8, Qt::KeypadModifier);
    EXPECT_EQ(Form1->Paddle2->Top(), 156);
    P2UpKey = 104;
    Press(Form1->Window(), Qt::Key_8, Qt::KeypadModifier);
    EXPECT_EQ(Form1->Paddle2->Top(), 136);
}

TEST_F(KeyPresses, KeysInAnotherWindowOfTheGameMoveNoPaddle)
{
    const std::pair<TForm*, Qt::Key> windows[] = {{Form2, Qt::Key_A}, {frmops, Qt::Key_Q}, {frmops, Qt::Key_Down}};
    for (const auto& [window, key] : windows) {
        window->Show();
        window->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->Window()));
        Press(window->Window(), key);
        EXPECT_EQ(Form1->Paddle1->Top(), 136) << window->Name().toStdString();
        EXPECT_EQ(Form1->Paddle2->Top(), 136) << window->Name().toStdString();
    }
}

struct CodeCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code;
    friend std::ostream& operator<<(std::ostream& o, const CodeCase& c)
    {
        return o << "Qt key " << std::hex << c.qtKey << " modifiers " << c.modifiers.toInt();
    }
};

class KeyCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(KeyCode, IsTheGamesVirtualKey)
{
    const CodeCase c = GetParam();
    EXPECT_EQ(VirtualKeyOf(c.qtKey, c.modifiers), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyCode,
    ::testing::Values(CodeCase{Qt::Key_Q, Qt::NoModifier, 81}, CodeCase{Qt::Key_Q, Qt::ShiftModifier, 81},
                      CodeCase{Qt::Key_A, Qt::NoModifier, 65}, CodeCase{Qt::Key_Z, Qt::ShiftModifier, 90},
                      CodeCase{Qt::Key_0, Qt::NoModifier, 48}, CodeCase{Qt::Key_9, Qt::NoModifier, 57},
                      CodeCase{Qt::Key_Exclam, Qt::ShiftModifier, 49}, CodeCase{Qt::Key_Left, Qt::NoModifier, 37},
                      CodeCase{Qt::Key_Up, Qt::NoModifier, 38}, CodeCase{Qt::Key_Right, Qt::NoModifier, 39},
                      CodeCase{Qt::Key_Down, Qt::NoModifier, 40}, CodeCase{Qt::Key_PageUp, Qt::NoModifier, 33},
                      CodeCase{Qt::Key_PageDown, Qt::NoModifier, 34}, CodeCase{Qt::Key_End, Qt::NoModifier, 35},
                      CodeCase{Qt::Key_Home, Qt::NoModifier, 36}, CodeCase{Qt::Key_Shift, Qt::NoModifier, 16},
                      CodeCase{Qt::Key_Control, Qt::NoModifier, 17}, CodeCase{Qt::Key_8, Qt::KeypadModifier, 104},
                      CodeCase{Qt::Key_2, Qt::KeypadModifier, 98}, CodeCase{Qt::Key_0, Qt::KeypadModifier, 96},
                      CodeCase{Qt::Key_9, Qt::KeypadModifier, 105}, CodeCase{Qt::Key_Up, Qt::KeypadModifier, 38},
                      CodeCase{Qt::Key_Down, Qt::KeypadModifier, 40},
                      CodeCase{Qt::Key_PageUp, Qt::KeypadModifier, 33},
                      CodeCase{Qt::Key_PageDown, Qt::KeypadModifier, 34},
                      CodeCase{Qt::Key_Asterisk, Qt::KeypadModifier, 106},
                      CodeCase{Qt::Key_Plus, Qt::KeypadModifier, 107},
                      CodeCase{Qt::Key_Minus, Qt::KeypadModifier, 109},
                      CodeCase{Qt::Key_Slash, Qt::KeypadModifier, 111},
                      CodeCase{Qt::Key_Backspace, Qt::NoModifier, 8}, CodeCase{Qt::Key_Tab, Qt::NoModifier, 9},
                      CodeCase{Qt::Key_Return, Qt::NoModifier, 13}, CodeCase{Qt::Key_Enter, Qt::KeypadModifier, 13},
                      CodeCase{Qt::Key_Escape, Qt::NoModifier, 27}, CodeCase{Qt::Key_Space, Qt::NoModifier, 32},
                      // the keypad's "=" is not the main block's; its
                      // parentheses are not the digit keys 9 and 0
                      CodeCase{Qt::Key_Equal, Qt::KeypadModifier, 146},
                      CodeCase{Qt::Key_ParenLeft, Qt::KeypadModifier, 0},
                      CodeCase{Qt::Key_ParenRight, Qt::KeypadModifier, 0}));

// X11 key codes of some places on a PC keyboard.
constexpr quint32 kPlaceQ = 24, kPlaceA = 38, kPlaceY = 29, kPlaceZ = 52, kPlace1 = 10, kPlaceSemicolon = 47,
                  kPlaceMinus = 20, kPlaceGrave = 49, kPlaceSlash = 61, kPlaceBracketLeft = 34,
                  kPlaceApostrophe = 48, kPlaceLess = 94, kPlaceF1 = 67, kPlaceF12 = 96, kPlaceInsert = 118,
                  kPlaceDelete = 119, kPlaceMute = 121, kPlaceKeypad8 = 80, kPlaceUp = 111, kPlaceRefresh = 181,
                  kPlaceStop = 136, kPlaceSuperLeft = 133, kPlaceSuperRight = 134, kPlaceW = 25, kPlaceE = 26,
                  kPlaceX = 53, kPlaceM = 58, kPlaceComma = 59, kPlacePeriod = 60, kPlaceEqual = 21,
                  kPlaceBracketRight = 35, kPlaceBackslash = 51, kPlace2 = 11, kPlace4 = 13, kPlace6 = 15,
                  kPlaceP = 33, kPlaceAbnt = 97, kPlaceYen = 132, kPlaceKeypadEqual = 125,
                  kPlaceKeypadParenLeft = 187, kPlaceKeypadParenRight = 188, kPlaceAbntKeypadPeriod = 129, kPlacePrint = 107;

struct PlaceCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 place;
    std::uint16_t code;
    quint32 symbol = 0;  // the X key symbol
    friend std::ostream& operator<<(std::ostream& o, const PlaceCase& c) { return o << c.what; }
};

class KeyAtPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KeyAtPlace, HasTheCodeOfTheLayoutOrOfItsPlace)
{
    const PlaceCase c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.place, c.symbol, 0);
    EXPECT_EQ(VirtualKeyOf(event), c.code);
}

// Key events as they come without the X server's keymap (here, offscreen):
// by the Qt key and the key's place.
INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyAtPlace,
    ::testing::Values(
        // Russian: the letters are Cyrillic, the codes those of the Latin places.
        PlaceCase{"ru Q place", 0x0419, Qt::NoModifier, kPlaceQ, 81},
        PlaceCase{"ru A place", 0x0424, Qt::NoModifier, kPlaceA, 65},
        PlaceCase{"ru A place with Shift", 0x0424, Qt::ShiftModifier, kPlaceA, 65},
        PlaceCase{"ru ; place", 0x0416, Qt::NoModifier, kPlaceSemicolon, 186},
        PlaceCase{"ru shifted 1", Qt::Key_Exclam, Qt::ShiftModifier, kPlace1, 49},
        // German: a Latin letter is the letter shown; other keys go by place.
        PlaceCase{"de Z at the Y place", Qt::Key_Z, Qt::NoModifier, kPlaceY, 90},
        PlaceCase{"de Y at the Z place", Qt::Key_Y, Qt::ShiftModifier, kPlaceZ, 89},
        PlaceCase{"de o umlaut", Qt::Key_Odiaeresis, Qt::NoModifier, kPlaceSemicolon, 186},
        PlaceCase{"de sharp s", Qt::Key_ssharp, Qt::NoModifier, kPlaceMinus, 189},
        PlaceCase{"de dead circumflex", Qt::Key_Dead_Circumflex, Qt::NoModifier, kPlaceGrave, 192},
        PlaceCase{"de minus at the slash place", Qt::Key_Minus, Qt::NoModifier, kPlaceSlash, 191},
        PlaceCase{"de u umlaut", Qt::Key_Udiaeresis, Qt::NoModifier, kPlaceBracketLeft, 219},
        PlaceCase{"de a umlaut", Qt::Key_Adiaeresis, Qt::NoModifier, kPlaceApostrophe, 222},
        PlaceCase{"de AltGr Q", Qt::Key_At, Qt::GroupSwitchModifier, kPlaceQ, 81},
        PlaceCase{"key beside left Shift", Qt::Key_Less, Qt::NoModifier, kPlaceLess, 226},
        // The keys that the US keyboard lacks: one code by place, whatever
        // they show and whatever is held.
        PlaceCase{"br key beside left Shift", Qt::Key_Backslash, Qt::NoModifier, kPlaceLess, 226},
        PlaceCase{"br ABNT2 slash", Qt::Key_Slash, Qt::NoModifier, kPlaceAbnt, 193},
        PlaceCase{"br ABNT2 slash with Shift", Qt::Key_Question, Qt::ShiftModifier, kPlaceAbnt, 193},
        PlaceCase{"br ABNT2 slash with AltGr", Qt::Key_degree, Qt::GroupSwitchModifier, kPlaceAbnt, 193},
        PlaceCase{"jp ro key", Qt::Key_Backslash, Qt::NoModifier, kPlaceAbnt, 193},
        PlaceCase{"jp ro key with Shift", Qt::Key_Underscore, Qt::ShiftModifier, kPlaceAbnt, 193},
        PlaceCase{"jp yen key", Qt::Key_Backslash, Qt::NoModifier, kPlaceYen, 223},
        PlaceCase{"jp yen key with Shift", Qt::Key_Bar, Qt::ShiftModifier, kPlaceYen, 223},
        PlaceCase{"br keypad period", Qt::Key_Period, Qt::KeypadModifier, kPlaceAbntKeypadPeriod, 194},
        // The keypad's "=" and parentheses are not the main block's keys.
        PlaceCase{"keypad =", Qt::Key_Equal, Qt::KeypadModifier, kPlaceKeypadEqual, 146},
        PlaceCase{"keypad = as X gives it", Qt::Key_Equal, Qt::NoModifier, kPlaceKeypadEqual, 146},
        PlaceCase{"keypad (", Qt::Key_ParenLeft, Qt::NoModifier, kPlaceKeypadParenLeft, 0},
        PlaceCase{"keypad )", Qt::Key_ParenRight, Qt::NoModifier, kPlaceKeypadParenRight, 0},
        PlaceCase{"Print", Qt::Key_Print, Qt::NoModifier, kPlacePrint, 44},
        PlaceCase{"Alt Print is SysRq", Qt::Key_SysReq, Qt::AltModifier, kPlacePrint, 44},
        // Keys that are the same on every layout.
        PlaceCase{"F1", Qt::Key_F1, Qt::NoModifier, kPlaceF1, 112},
        PlaceCase{"F12", Qt::Key_F12, Qt::NoModifier, kPlaceF12, 123},
        PlaceCase{"Insert", Qt::Key_Insert, Qt::NoModifier, kPlaceInsert, 45},
        PlaceCase{"Delete", Qt::Key_Delete, Qt::NoModifier, kPlaceDelete, 46},
        PlaceCase{"mute", Qt::Key_VolumeMute, Qt::NoModifier, kPlaceMute, 173},
        PlaceCase{"cursor up", Qt::Key_Up, Qt::NoModifier, kPlaceUp, 38},
        PlaceCase{"keypad 8, Num Lock on", Qt::Key_8, Qt::KeypadModifier, kPlaceKeypad8, 104},
        PlaceCase{"keypad 8, Num Lock off", Qt::Key_Up, Qt::KeypadModifier, kPlaceKeypad8, 38},
        // Special keys as X names them: Refresh is Reload, the browser's
        // Stop is Cancel, both Super keys are Qt's Meta.
        PlaceCase{"Refresh", Qt::Key_Reload, Qt::NoModifier, kPlaceRefresh, 168, 0x1008ff73},
        PlaceCase{"browser Stop", Qt::Key_Cancel, Qt::NoModifier, kPlaceStop, 169, 0xff69},
        PlaceCase{"left Super", Qt::Key_Meta, Qt::MetaModifier, kPlaceSuperLeft, 91, 0xffeb},
        PlaceCase{"right Super", Qt::Key_Meta, Qt::NoModifier, kPlaceSuperRight, 92, 0xffec},
        // Nothing tells these apart: no code.
        PlaceCase{"Cyrillic letter without a place", 0x0419, Qt::NoModifier, 0, 0},
        PlaceCase{"unknown key", Qt::Key_unknown, Qt::NoModifier, 0, 0}));

TEST_F(KeyPresses, OnARussianLayoutQAndAMoveTheLeftPaddle)
{
    PressAt(Form1, 0x0419, kPlaceQ, Qt::NoModifier, QStringLiteral("\u0439"));
    EXPECT_EQ(Form1->Paddle1->Top(), 116);
    PressAt(Form1, 0x0424, kPlaceA, Qt::NoModifier, QStringLiteral("\u0444"));
    PressAt(Form1, 0x0424, kPlaceA, Qt::NoModifier, QStringLiteral("\u0444"));
    EXPECT_EQ(Form1->Paddle1->Top(), 156);
}

TEST_F(KeyPresses, AKeyWithoutACodeMatchesNoControlKey)
{
    // Control keys never given a code, as "Choose..." with nothing captured
    // leaves them.
    P1UpKey = P1DownKey = P2UpKey = P2DownKey = 0;
    Form1->BtnStart->Widget()->setFocus();
    PressAt(Form1, Qt::Key_unknown, 0);
    PressAt(Form1, 0x0419, 0);
    Form1->BtnStart->Widget()->clearFocus();
    PressAt(Form1, Qt::Key_unknown, 0);
    EXPECT_EQ(Form1->Paddle1->Top(), 136);
    EXPECT_EQ(Form1->Paddle2->Top(), 136);
}

TEST_F(KeyPresses, KeysReachTheGameAfterAMenuWasUsed)
{
    // A serve leaves no control with the focus; then a menu is opened and
    // an item chosen with the keyboard. The menu must not keep the keys.
    Form1->BtnStart->Widget()->setFocus();
    Form1->BtnStart->Click();
    QMenu* settings = Form1->MenuItem2->Action()->menu();
    settings->popup(QPoint(300, 300));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QTest::keyClick(settings, Qt::Key_Down);
    QTest::keyClick(settings, Qt::Key_Down);
    QTest::keyClick(settings, Qt::Key_Down);
    QTest::keyClick(settings, Qt::Key_Return);  // Pause
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings->isVisible(); }));
    ASSERT_TRUE(Form1->MenuItem12->Checked());
    Press(Form1->Window(), Qt::Key_A);
    EXPECT_EQ(Form1->Paddle1->Top(), 156);
    Press(Form1->Window(), Qt::Key_Up);
    EXPECT_EQ(Form1->Paddle2->Top(), 116);
}

TEST_F(KeyPresses, ALoneAltLeavesTheKeysWithTheGame)
{
    // Qt's styles give the menu bar the keyboard at a lone Alt; then the
    // cursor keys walk the menus and Return runs an item ("Exit" too).
    for (bool altIsAControlKey : {false, true}) {
        Paddles(136, 136);
        if (altIsAControlKey) P1UpKey = 18;
        QTest::keyPress(Form1->Window()->windowHandle(), Qt::Key_Alt);
        QTest::keyRelease(Form1->Window()->windowHandle(), Qt::Key_Alt);
        Press(Form1->Window(), Qt::Key_Down);
        Press(Form1->Window(), Qt::Key_Down);
        EXPECT_EQ(Form1->Paddle2->Top(), 176) << (altIsAControlKey ? "Alt a control key" : "");
        EXPECT_EQ(Form1->Paddle1->Top(), altIsAControlKey ? 116 : 136);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(Form1->MainMenu1->Bar()->activeAction(), nullptr);
        EXPECT_FALSE(Form1->MainMenu1->Bar()->hasFocus());
    }
    // The menus still open with the mouse.
    QTest::mouseClick(Form1->MainMenu1->Bar(), Qt::LeftButton, {},
                      Form1->MainMenu1->Bar()->actionGeometry(Form1->MenuItem1->Action()).center());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000));
    QApplication::activePopupWidget()->close();
}

// ---- The codes of a keyboard layout, as the X server maps its keys ----

namespace {

// A layout's keys as the system's keyboard data makes them, with Shift
// and without, the way the X server's key map lists them.
std::vector<LayoutKey> KeysOfLayout(const char* layout, const char* variant)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    xkb_rule_names names{};
    names.model = "pc105";
    names.layout = layout;
    names.variant = variant;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    std::vector<LayoutKey> keys;
    if (!keymap) return keys;
    for (xkb_keycode_t place = xkb_keymap_min_keycode(keymap.get()); place <= xkb_keymap_max_keycode(keymap.get());
         ++place) {
        const xkb_keysym_t* symbols = nullptr;
        const auto level = [&](xkb_level_index_t n) -> std::uint32_t {
            return xkb_keymap_key_get_syms_by_level(keymap.get(), place, 0, n, &symbols) > 0 ? symbols[0] : 0;
        };
        const std::uint32_t unshifted = level(0), shifted = level(1);
        keys.push_back({place, unshifted, shifted ? shifted : unshifted});
    }
    return keys;
}

struct LayoutCase {
    const char* layout;
    const char* variant;
    std::vector<std::pair<quint32, std::uint16_t>> codes;  // place, code
    friend std::ostream& operator<<(std::ostream& o, const LayoutCase& c)
    {
        return o << c.layout << (*c.variant ? "(" : "") << c.variant << (*c.variant ? ")" : "");
    }
};

class LayoutCodes : public ::testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(LayoutCodes, EachKeyHasTheCodeOfWhatItShowsAndNoTwoKeysShareOne)
{
    const LayoutCase& c = GetParam();
    const std::vector<LayoutKey> keys = KeysOfLayout(c.layout, c.variant);
    ASSERT_FALSE(keys.empty()) << "no keyboard data for the layout";
    const std::map<quint32, std::uint16_t> codes = VirtualKeysOfLayout(keys);
    for (const auto& [place, code] : c.codes) {
        const auto found = codes.find(place);
        ASSERT_NE(found, codes.end()) << "place " << place;
        EXPECT_EQ(found->second, code) << "place " << place;
    }
    // Every key of the letter, digit and punctuation block, and only those.
    std::map<std::uint16_t, quint32> placeOf;
    int block = 0;
    for (const LayoutKey& key : keys) {
        if (!VirtualKeyAtPlace(key.place)) {
            EXPECT_FALSE(codes.count(key.place)) << "place " << key.place;
            continue;
        }
        ++block;
        const auto found = codes.find(key.place);
        ASSERT_NE(found, codes.end()) << "place " << key.place;
        ASSERT_NE(found->second, 0) << "place " << key.place;
        const auto [other, fresh] = placeOf.emplace(found->second, key.place);
        EXPECT_TRUE(fresh) << "code " << found->second << " at places " << other->second << " and " << key.place;
    }
    EXPECT_EQ(int(codes.size()), block);
}

INSTANTIATE_TEST_SUITE_P(
    Latin, LayoutCodes,
    ::testing::Values(
        // US: every key is the code of its place.
        LayoutCase{"us", "", {{kPlaceQ, 81}, {kPlaceApostrophe, 222}, {kPlaceComma, 188}, {kPlaceLess, 226}}},
        // Dvorak: punctuation where US has Q, W, E and Z; Q where US has X.
        LayoutCase{"us",
                   "dvorak",
                   {{kPlaceQ, 222}, {kPlaceW, 188}, {kPlaceE, 190}, {kPlaceZ, 186}, {kPlaceX, 81},
                    {kPlaceA, 65}, {kPlaceComma, 87}, {kPlaceSlash, 90}, {kPlaceApostrophe, 189},
                    {kPlaceBracketLeft, 191}, {kPlaceBracketRight, 187}, {kPlaceMinus, 219},
                    {kPlaceEqual, 221}, {kPlaceSemicolon, 83}, {kPlace1, 49}}},
        // French AZERTY: the comma key where US has M; digits on Shift.
        LayoutCase{"fr",
                   "",
                   {{kPlaceM, 188}, {kPlaceSemicolon, 77}, {kPlaceQ, 65}, {kPlaceA, 81}, {kPlaceW, 90},
                    {kPlaceZ, 87}, {kPlace1, 49}, {kPlace2, 50}, {kPlace4, 52}, {kPlace6, 54},
                    {kPlaceComma, 186}, {kPlacePeriod, 190}, {kPlaceSlash, 191}, {kPlaceMinus, 189},
                    {kPlaceEqual, 187}, {kPlaceApostrophe, 222}, {kPlaceBackslash, 220}, {kPlaceGrave, 192},
                    {kPlaceLess, 226}}},
        // German: "-" has its own code, so the sharp s takes the one of the
        // place where US has "/".
        LayoutCase{"de",
                   "",
                   {{kPlaceY, 90}, {kPlaceZ, 89}, {kPlaceSlash, 189}, {kPlaceMinus, 191}, {kPlaceSemicolon, 186},
                    {kPlaceApostrophe, 222}, {kPlaceBracketLeft, 219}, {kPlaceComma, 188}, {kPlaceLess, 226}}},
        // Brazilian ABNT2: ";" where US has "/", so "ç" (where US has ";")
        // takes 191; the "/" key left of the right Shift is 193 and the
        // "\" key beside the left Shift 226, by their places.
        LayoutCase{"br",
                   "",
                   {{kPlaceSemicolon, 191}, {kPlaceSlash, 186}, {kPlaceAbnt, 193}, {kPlaceLess, 226},
                    {kPlaceBackslash, 221}, {kPlaceBracketRight, 219}, {kPlaceBracketLeft, 220},
                    {kPlaceApostrophe, 192}, {kPlaceGrave, 222}, {kPlaceQ, 81}}},
        // Japanese: "@", "[" and "]" one place on from US; the ro and yen
        // keys by their places, though both show "\".
        LayoutCase{"jp",
                   "",
                   {{kPlaceBracketLeft, 220}, {kPlaceBracketRight, 219}, {kPlaceBackslash, 221},
                    {kPlaceAbnt, 193}, {kPlaceYen, 223}, {kPlaceSemicolon, 186}, {kPlaceApostrophe, 222},
                    {kPlaceEqual, 187}, {kPlaceMinus, 189}, {kPlaceGrave, 192}}},
        // Colemak: letters moved, ";" where US has P; "-" twice (also
        // beside the left Shift), that one by its place.
        LayoutCase{"us",
                   "colemak",
                   {{kPlaceQ, 81}, {kPlaceE, 70}, {kPlaceP, 186}, {kPlaceSemicolon, 79}, {kPlaceMinus, 189},
                    {kPlaceLess, 226}}}));

TEST(LayoutCodes, ALayoutOfAnotherScriptGoesByPlace)
{
    for (const char* layout : {"ru", "gr", "il"}) {
        const std::vector<LayoutKey> keys = KeysOfLayout(layout, "");
        ASSERT_FALSE(keys.empty()) << layout;
        EXPECT_TRUE(VirtualKeysOfLayout(keys).empty()) << layout;
    }
}
