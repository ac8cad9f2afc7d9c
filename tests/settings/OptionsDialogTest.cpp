// The options dialog: previews, colour dialogs, key capture and what OK
// writes into the game.

#include "support/GameWindows.h"
#include "support/UserInput.h"

#include "game/TarnelKwols.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"

#include "support/TestFiles.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cctype>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

using namespace UserInput;
using Testing::ModalAnswer;
using Testing::ModalKind;

namespace {

struct OptionsFixture : ::testing::Test {
    void SetUp() override { CreateGameWindows(); }
    // Each test deletes the global Application it created, so the next test's SetUp starts from
    // nothing.
    void TearDown() override { delete Application; }
    // Colour dialogs seen so far.
    int ColorDialogsSeen(const ScriptedBoxes& boxes) const
    {
        int n = 0;
        // Counts only the colour dialogs among all boxes the script has answered.
        for (const auto& r : boxes.Seen()) n += r.kind == ModalKind::Color;
        return n;
    }
};

// Picks one of the three colour lists; its value also indexes the dialog titles, so the order
// Paddle1, Paddle2, Ball must stay.
enum class Target { Paddle1, Paddle2, Ball };

// Maps a target to its list in the options dialog, its preview there, and the colour of its piece
// in the game.
TComboBox* ListOf(Target t)
{
    return t == Target::Paddle1 ? frmops->P1Color : t == Target::Paddle2 ? frmops->P2Color : frmops->BallColor;
}
TColor PreviewColor(Target t)
{
    return t == Target::Paddle1   ? frmops->TestPaddle1->Color()
           : t == Target::Paddle2 ? frmops->TestPaddle2->Color()
                                  : frmops->TestBall->Brush().Color();
}
TColor GameColor(Target t)
{
    return t == Target::Paddle1   ? Form1->Paddle1->Color()
           : t == Target::Paddle2 ? Form1->Paddle2->Color()
                                  : Form1->Ball->Brush().Color();
}

// A list entry: its index, its text and the colour it stands for.
struct ColorCase {
    Target target;
    int index;
    const char* text;
    TColor color;
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << int(c.target) << ":" << c.text; }
};

class ColorEntries : public OptionsFixture, public ::testing::WithParamInterface<ColorCase> {};

}  // namespace

TEST_P(ColorEntries, PreviewAndOkTakeTheEntrysColour)
{
    const ColorCase& c = GetParam();
    ScriptedBoxes boxes;
    frmops->Show();
    // Start from another entry, so that choosing this one changes the text.
    Choose(ListOf(c.target), c.index == 5 ? 1 : 5);
    Choose(ListOf(c.target), c.index);
    EXPECT_EQ(ListOf(c.target)->Text(), QString::fromLatin1(c.text));
    EXPECT_EQ(PreviewColor(c.target), c.color);
    frmops->OkClick(nullptr);
    // The colour reaches the game only through OK.
    EXPECT_EQ(GameColor(c.target), c.color);
    EXPECT_EQ(ColorDialogsSeen(boxes), 0);
}

// The table shows the byte order of TColor: "Red" is 0x0000FF and "Blue" 0xFF0000, so the low byte
// is red. Entries 0 to 5 are plain colours that run no dialog; index 6 is "Choose...".
INSTANTIATE_TEST_SUITE_P(
    Table, ColorEntries,
    ::testing::Values(ColorCase{Target::Paddle1, 0, "Green", 0x00FF00}, ColorCase{Target::Paddle1, 1, "Black", 0x000000},
                      ColorCase{Target::Paddle1, 2, "Blue", 0xFF0000}, ColorCase{Target::Paddle1, 3, "Yellow", 0x00FFFF},
                      ColorCase{Target::Paddle1, 4, "Red", 0x0000FF}, ColorCase{Target::Paddle1, 5, "White", 0xFFFFFF},
                      ColorCase{Target::Paddle2, 0, "Red", 0x0000FF}, ColorCase{Target::Paddle2, 1, "Black", 0x000000},
                      ColorCase{Target::Paddle2, 2, "Blue", 0xFF0000}, ColorCase{Target::Paddle2, 3, "Yellow", 0x00FFFF},
                      ColorCase{Target::Paddle2, 4, "Green", 0x00FF00}, ColorCase{Target::Paddle2, 5, "White", 0xFFFFFF},
                      // The ball's blue and green differ from the paddles'.
                      ColorCase{Target::Ball, 0, "Blue", 0xFFFF00}, ColorCase{Target::Ball, 1, "Red", 0x0000FF},
                      ColorCase{Target::Ball, 2, "Black", 0x000000}, ColorCase{Target::Ball, 3, "Yellow", 0x00FFFF},
                      ColorCase{Target::Ball, 4, "Green", 0x008000}, ColorCase{Target::Ball, 5, "White", 0xFFFFFF}));

TEST_F(OptionsFixture, TypedTextSelectsWithCaseIgnoredAndFreeTextChangesNothing)
{
    frmops->Show();
    // Typed "red" selects "Red" at index 4, case ignored, and moves the preview.
    Type(frmops->P1Color, QStringLiteral("red"));
    EXPECT_EQ(frmops->P1Color->ItemIndex(), 4);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x0000FF);
    Type(frmops->P1Color, QStringLiteral("purple"));
    EXPECT_EQ(frmops->P1Color->ItemIndex(), -1);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x0000FF) << "free text keeps the preview";
    Type(frmops->BallColor, QStringLiteral("Blu"));  // a stop on the way to "Blue" is free text too
    // The game's paddle colour is changed before OK, so OK keeping 0x123456 proves free text in
    // P1Color writes nothing; the ball likewise keeps its start-up 0xFFFF00.
    Form1->Paddle1->SetColor(0x123456);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x123456);
    EXPECT_EQ(Form1->Ball->Brush().Color(), 0xFFFF00);
}

class ChooseColor : public OptionsFixture, public ::testing::WithParamInterface<Target> {};

TEST_P(ChooseColor, RunsTheListsDialogFromItsColourAndThePickReachesTheGameAtOk)
{
    const Target t = GetParam();
    // Indexed by int(t), in Target's order.
    const char* titles[] = {"Choose a color for player 1", "Choose a color for player 2", "Select color For the ball"};
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x563412});
    frmops->Show();
    const TColor before = GameColor(t);
    // Index 6 is "Choose...", which runs the scripted colour dialog at once.
    Choose(ListOf(t), 6);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, ModalKind::Color);
    EXPECT_EQ(boxes.Seen()[0].title, QString::fromLatin1(titles[int(t)]));
    EXPECT_EQ(boxes.Seen()[0].color, before) << "the dialog starts from the game's colour";
    EXPECT_EQ(PreviewColor(t), 0x563412);
    EXPECT_EQ(GameColor(t), before) << "nothing reaches the game before OK";
    frmops->OkClick(nullptr);
    EXPECT_EQ(GameColor(t), 0x563412);
    EXPECT_EQ(boxes.Seen().size(), 1u) << "OK runs no colour dialog";
}

TEST_P(ChooseColor, CancelledDialogKeepsItsColourForPreviewAndOk)
{
    const Target t = GetParam();
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x111111});
    // The second answer cancels; its 0x999999 must appear nowhere.
    boxes.Then(ModalAnswer{TModalResult::Cancel, {}, 0x999999});
    frmops->Show();
    Choose(ListOf(t), 6);
    // Moving to entry 4 takes the preview off 0x111111, so its return after the cancelled dialog
    // is seen.
    Choose(ListOf(t), 4);
    EXPECT_NE(PreviewColor(t), 0x111111);
    Choose(ListOf(t), 6);  // cancelled: the colour picked before stays in the dialog
    EXPECT_EQ(ColorDialogsSeen(boxes), 2);
    // The second dialog starts from the colour picked in the first, not from the game's colour.
    EXPECT_EQ(boxes.Seen()[1].color, 0x111111);
    EXPECT_EQ(PreviewColor(t), 0x111111);
    frmops->OkClick(nullptr);
    EXPECT_EQ(GameColor(t), 0x111111);
}

INSTANTIATE_TEST_SUITE_P(Lists, ChooseColor, ::testing::Values(Target::Paddle1, Target::Paddle2, Target::Ball));

TEST_F(OptionsFixture, ReopeningResetsTheColourDialogsToTheGame)
{
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x111111});
    // Two answers: the first for the pick before Cancel, the second for the pick after the
    // reopening.
    boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x111111});
    frmops->Show();
    Choose(frmops->P1Color, 6);
    Choose(frmops->P2Color, 1);  // Black, shown only in the preview
    // BitBtn1 is Cancel.
    frmops->BitBtn1Click(nullptr);
    EXPECT_FALSE(frmops->Showing());
    frmops->Show();
    EXPECT_EQ(frmops->P1Color->Text(), QStringLiteral("Green")) << "Cancel put the list back";
    EXPECT_EQ(frmops->P2Color->Text(), QStringLiteral("Red"));
    // Reopening after Cancel resets the dialog to the game's green, not to the cancelled pick.
    EXPECT_EQ(frmops->ColorDialog1->Color(), 0x00FF00);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x00FF00);
    EXPECT_EQ(frmops->TestPaddle2->Color(), 0x0000FF);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x00FF00);
    EXPECT_EQ(Form1->Paddle2->Color(), 0x0000FF) << "Black was cancelled";

    // A colour picked and taken at OK; then the game's colour changes, as
    // a load does while the dialog is hidden.
    frmops->Show();
    Choose(frmops->P1Color, 6);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x111111);
    Form1->Paddle1->SetColor(0x333333);
    frmops->Show();
    // The list stays on "Choose...", while the dialog and preview take the game's new 0x333333.
    EXPECT_EQ(frmops->P1Color->Text(), QStringLiteral("Choose..."));
    EXPECT_EQ(frmops->ColorDialog1->Color(), 0x333333);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x333333);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x333333) << "the game's colour, through the reset dialog";
}

TEST_F(OptionsFixture, ShowingTheHiddenDialogTakesTheGamesColoursAndNothingElse)
{
    frmops->Show();
    ShowPage(frmops->Notebook1, 2);
    Type(frmops->P1Up, QStringLiteral("w"));
    frmops->P2Name->SetText(QString());
    frmops->P1Size->SetValue(9);
    frmops->P2IQ->SetPosition(9);
    frmops->P1Auto->SetChecked(true);
    frmops->OkClick(nullptr);
    // The game's colours change while the dialog is hidden, as a load would do it.
    Form1->Paddle1->SetColor(0x010203);
    Form1->Paddle2->SetColor(0x040506);
    Form1->Ball->Brush().SetColor(0x070809);
    frmops->Show();
    EXPECT_EQ(frmops->ColorDialog1->Color(), 0x010203);
    EXPECT_EQ(frmops->ColorDialog2->Color(), 0x040506);
    EXPECT_EQ(frmops->ColorDialog3->Color(), 0x070809);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x010203);
    EXPECT_EQ(frmops->TestPaddle2->Color(), 0x040506);
    EXPECT_EQ(frmops->TestBall->Brush().Color(), 0x070809);
    EXPECT_EQ(frmops->Notebook1->PageIndex(), 2);
    EXPECT_EQ(frmops->P1Up->Text(), QStringLiteral("w"));
    EXPECT_EQ(frmops->P1Color->Text(), QStringLiteral("Green"));
    EXPECT_EQ(frmops->P2Name->Text(), QString());
    EXPECT_EQ(frmops->P1Size->Value(), 9);
    // 108 is 9 times the 12 pixels per size step that sizes 10 to 120 and 1 to 12 show elsewhere.
    EXPECT_EQ(frmops->TestPaddle1->Height(), 108);
    EXPECT_EQ(frmops->P2IQ->Position(), 9);
    EXPECT_TRUE(frmops->P1Auto->Checked());
}

TEST_F(OptionsFixture, ShowingTheVisibleDialogRunsNothing)
{
    frmops->Show();
    Form1->Paddle1->SetColor(0x010203);
    // A second Show while visible rereads nothing, so the game's new colour does not reach the
    // preview or dialog.
    frmops->Show();
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x00FF00);
    EXPECT_EQ(frmops->ColorDialog1->Color(), 0x00FF00);
}

TEST_F(OptionsFixture, OkWritesCaptionsHeightsAndKeepsTopEdges)
{
    Form1->Paddle1->SetTop(40);
    Form1->Paddle2->SetTop(250);
    frmops->Show();
    frmops->P1Name->SetText(QStringLiteral("Ann"));
    frmops->P2Name->SetText(QString());
    // The spin boxes are set through their widgets, as a player would, so the previews follow at
    // once.
    static_cast<QSpinBox*>(frmops->P1Size->Widget())->setValue(10);
    static_cast<QSpinBox*>(frmops->P2Size->Widget())->setValue(1);
    EXPECT_EQ(frmops->TestPaddle1->Height(), 120);
    EXPECT_EQ(frmops->TestPaddle2->Height(), 12);
    EXPECT_EQ(frmops->TestPaddle1->Top(), 394);
    EXPECT_EQ(Form1->Paddle1->Height(), 60) << "sizes reach the game at OK only";
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Ann's Score"));
    // An empty name still gets its "'s Score" suffix.
    EXPECT_EQ(Form1->Label7->Caption(), QStringLiteral("'s Score"));
    EXPECT_EQ(Form1->Paddle1->Height(), 120);
    EXPECT_EQ(Form1->Paddle2->Height(), 12);
    // Heights change at OK but the top edges stay where they were set.
    EXPECT_EQ(Form1->Paddle1->Top(), 40);
    EXPECT_EQ(Form1->Paddle2->Top(), 250);
    EXPECT_FALSE(frmops->Showing());
}

// OK on the untouched dialog right after start-up must leave every caption, colour, height and key
// at its start-up value.
TEST_F(OptionsFixture, OkRightAfterStartUpKeepsTheGameAsItIs)
{
    frmops->Show();
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Player 1's Score"));
    EXPECT_EQ(Form1->Label7->Caption(), QStringLiteral("Player 2's Score"));
    EXPECT_EQ(Form1->Paddle1->Color(), 0x00FF00);
    EXPECT_EQ(Form1->Paddle2->Color(), 0x0000FF);
    EXPECT_EQ(Form1->Ball->Brush().Color(), 0xFFFF00);
    EXPECT_EQ(Form1->Paddle1->Height(), 60);
    EXPECT_EQ(Form1->Paddle2->Height(), 60);
    EXPECT_EQ((std::vector<int>{P1UpKey, P1DownKey, P2UpKey, P2DownKey}), (std::vector<int>{81, 65, 38, 40}));
}

// ---- Cancel and the close box ----

namespace {

// The two ways to leave the dialog without OK.
enum class Way { Cancel, CloseBox };
void PrintTo(Way way, std::ostream* os) { *os << (way == Way::Cancel ? "Cancel" : "close box"); }

// Cancel is a real mouse click on BitBtn1; the close box is the window's close.
void CloseBy(Way way)
{
    if (way == Way::Cancel)
        QTest::mouseClick(frmops->BitBtn1->Widget(), Qt::LeftButton);
    else
        frmops->Window()->close();
}

// Everything the dialog holds, as the player sees it and the game reads it.
QStringList DialogState()
{
    // Both a name field's Text and its widget text are taken, since a long name may show an
    // excerpt; each list gives its text, index and shown text, so a mismatch names the piece that
    // changed. The capture slots and mode are part of the state too.
    const Tfrmops& o = *frmops;
    QStringList state;
    for (TEdit* name : {o.P1Name, o.P2Name})
        state << name->Text() << static_cast<QLineEdit*>(name->Widget())->text();
    for (TCheckBox* box : {o.P1Auto, o.P2Auto}) state << QString::number(box->Checked());
    for (TTrackBar* bar : {o.P1IQ, o.P2IQ}) state << QString::number(bar->Position());
    for (TComboBox* list : {o.P1Color, o.P2Color, o.BallColor, o.P1Up, o.P1Down, o.P2Up, o.P2Down})
        state << list->Text() + u'#' + QString::number(list->ItemIndex()) << ComboOf(list)->currentText();
    for (TColorDialog* d : {o.ColorDialog1, o.ColorDialog2, o.ColorDialog3}) state << QString::number(d->Color(), 16);
    for (TSpinEdit* size : {o.P1Size, o.P2Size})
        state << QString::number(size->Value()) << static_cast<QSpinBox*>(size->Widget())->text();
    state << QString::number(o.TestPaddle1->Color(), 16) << QString::number(o.TestPaddle2->Color(), 16)
          << QString::number(o.TestBall->Brush().Color(), 16);
    state << QString::number(o.TestPaddle1->Height()) << QString::number(o.TestPaddle2->Height());
    for (int slot : {P1DownCustomKey, P1UpCustomKey, P2DownCustomKey, P2UpCustomKey}) state << QString::number(slot);
    state << QStringLiteral("mode %1").arg(KeyCaptureMode);
    return state;
}

// What OK gave the game.
QStringList GameState()
{
    // Captions, the three colours in hex, both paddle heights and the four control keys, up before
    // down.
    QStringList state{Form1->Label5->Caption(), Form1->Label7->Caption()};
    for (TColor c : {Form1->Paddle1->Color(), Form1->Paddle2->Color(), Form1->Ball->Brush().Color()})
        state << QString::number(c, 16);
    state << QString::number(Form1->Paddle1->Height()) << QString::number(Form1->Paddle2->Height());
    for (int key : {P1UpKey, P1DownKey, P2UpKey, P2DownKey}) state << QString::number(key);
    return state;
}

struct ChangeCase {
    const char* what;
    std::function<void(ScriptedBoxes&)> change;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }
};

// SetUp passes the fixture's temporary directory to the game windows; TearDown from OptionsFixture
// still deletes the Application.
class CancelledChange : public OptionsFixture, public ::testing::WithParamInterface<std::tuple<ChangeCase, Way>> {
protected:
    void SetUp() override { CreateGameWindows(dir.path() + u'/'); }

    // Saves through the menu under the given name and returns the bytes of the resulting .TKX
    // file.
    QByteArray Saved(ScriptedBoxes& boxes, const char* name)
    {
        boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QString::fromLatin1(name)), 0});
        Form1->MenuItem14->Click();
        return ReadAll(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".TKX")));
    }

    QTemporaryDir dir;
};

void TypeName(TEdit* field, const char* name) { Type(field, QString::fromLatin1(name)); }
void Click(TCheckBox* box) { static_cast<QCheckBox*>(box->Widget())->click(); }
void Slide(TTrackBar* bar) { static_cast<QSlider*>(bar->Widget())->setValue(4); }
void Spin(TSpinEdit* size, int value) { static_cast<QSpinBox*>(size->Widget())->setValue(value); }
// Index 10 of a player 1 key list and index 5 of a player 2 list are their "Choose..." entries;
// the key pressed goes into the list's slot.
void CaptureKey(TComboBox* list, int chooseIndex, Qt::Key key = Qt::Key_M)
{
    Choose(list, chooseIndex);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), key);
}

// Each case changes one thing. A cancelled or still open capture still changes the state through
// the capture mode, so the check that the change shows holds for them too. "P2Auto off" and "P1Up
// captured again" undo or redo what the earlier OK set.
const ChangeCase kChanges[] = {
    {"P1Color Black", [](ScriptedBoxes&) { Choose(frmops->P1Color, 1); }},
    {"P2Color Black", [](ScriptedBoxes&) { Choose(frmops->P2Color, 1); }},
    {"BallColor Black", [](ScriptedBoxes&) { Choose(frmops->BallColor, 2); }},
    {"BallColor free text", [](ScriptedBoxes&) { Type(frmops->BallColor, QStringLiteral("purple")); }},
    {"P1Color picked",
     [](ScriptedBoxes& boxes) {
         boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x123456});
         Choose(frmops->P1Color, 6);
     }},
    {"BallColor picked, then Yellow",
     [](ScriptedBoxes& boxes) {
         boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x654321});
         Choose(frmops->BallColor, 6);
         Choose(frmops->BallColor, 3);
     }},
    {"P1Up W", [](ScriptedBoxes&) { Choose(frmops->P1Up, 1); }},
    {"P1Down S", [](ScriptedBoxes&) { Choose(frmops->P1Down, 1); }},
    {"P2Up Page Up", [](ScriptedBoxes&) { Choose(frmops->P2Up, 3); }},
    {"P2Down Left Control", [](ScriptedBoxes&) { Choose(frmops->P2Down, 4); }},
    {"P1Size 10", [](ScriptedBoxes&) { Spin(frmops->P1Size, 10); }},
    {"P2Size 1", [](ScriptedBoxes&) { Spin(frmops->P2Size, 1); }},
    {"P1Name", [](ScriptedBoxes&) { TypeName(frmops->P1Name, "Zed"); }},
    {"P2Name emptied", [](ScriptedBoxes&) { TypeName(frmops->P2Name, ""); }},
    {"P1Auto on", [](ScriptedBoxes&) { Click(frmops->P1Auto); }},
    {"P2Auto off", [](ScriptedBoxes&) { Click(frmops->P2Auto); }},
    {"P1IQ", [](ScriptedBoxes&) { Slide(frmops->P1IQ); }},
    {"P2IQ", [](ScriptedBoxes&) { Slide(frmops->P2IQ); }},
    {"P1Up captured again", [](ScriptedBoxes&) { CaptureKey(frmops->P1Up, 10); }},
    {"P2Down captured", [](ScriptedBoxes&) { CaptureKey(frmops->P2Down, 5); }},
    {"P1Down capture cancelled",
     [](ScriptedBoxes&) {
         Choose(frmops->P1Down, 10);
         QTest::mouseClick(SelectKey->BitBtn1->Widget(), Qt::LeftButton);
     }},
    {"P2Up capture still open", [](ScriptedBoxes&) { Choose(frmops->P2Up, 5); }},
};

}  // namespace

// Whatever was changed in the dialog, Cancel and the close box put it back
// as it was shown: reopened, it holds what it held; a save writes the game
// on the screen; OK then gives the game what an OK before the change gave.
TEST_P(CancelledChange, IsUndoneForTheDialogTheSaveAndALaterOk)
{
    const auto& [c, way] = GetParam();
    ScriptedBoxes boxes;
    // An earlier OK left the dialog off its starting values.
    frmops->Show();
    TypeName(frmops->P1Name, "Ann");
    Click(frmops->P2Auto);
    Spin(frmops->P2Size, 7);
    CaptureKey(frmops->P1Up, 10, Qt::Key_K);
    Choose(frmops->P2Color, 3);
    frmops->OkClick(nullptr);

    frmops->Show();
    // What the dialog shows, what OK gives the game and what a save writes are taken as the
    // reference before any change.
    const QStringList shown = DialogState();
    frmops->OkClick(nullptr);
    const QStringList game = GameState();
    const QByteArray file = Saved(boxes, "before");

    frmops->Show();
    c.change(boxes);
    // A case that changed nothing visible would prove nothing, so the test stops there.
    ASSERT_NE(DialogState(), shown) << "the change shows in the dialog";
    CloseBy(way);
    EXPECT_FALSE(frmops->Showing());
    EXPECT_FALSE(SelectKey->Showing()) << "no capture goes on for a cancelled dialog";
    EXPECT_EQ(DialogState(), shown);
    // The save after Cancel must match the earlier one byte for byte.
    EXPECT_EQ(Saved(boxes, "after"), file);
    frmops->Show();
    EXPECT_EQ(DialogState(), shown);
    frmops->OkClick(nullptr);
    EXPECT_EQ(GameState(), game);
}

INSTANTIATE_TEST_SUITE_P(Table, CancelledChange,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Values(Way::Cancel, Way::CloseBox)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so each
                             // other character becomes '_'; "P2Up Page Up" with Cancel becomes
                             // P2Up_Page_Up_Cancel.
                             std::string name = std::get<0>(info.param).what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + (std::get<1>(info.param) == Way::Cancel ? "_Cancel" : "_CloseBox");
                         });

// While the dialog is open, computer control and the name act at once;
// Cancel ends that: the game goes on with what was set before.
TEST_F(OptionsFixture, WhatActedWhileOpenEndsWithCancel)
{
    ScriptedBoxes boxes;
    frmops->Show();
    ShowPage(frmops->Notebook1, 1);
    Type(frmops->P1Name, QStringLiteral("Zed"));
    frmops->P2Auto->SetChecked(true);
    // The ball is put at the right edge of the playing area and one timer tick runs, which scores
    // a point and shows a message naming the scorer.
    Form1->Ball->SetLeft(Form1->PnlPlayingArea->Width());
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{QStringLiteral("Zed Scores!")}) << "the typed name at once";
    // A programmatic click on Cancel.
    frmops->BitBtn1->Click();
    EXPECT_FALSE(frmops->Showing());
    EXPECT_EQ(frmops->Notebook1->PageIndex(), 1) << "the page stays";
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Player 1"));
    EXPECT_FALSE(frmops->P2Auto->Checked());
    Form1->Ball->SetLeft(Form1->PnlPlayingArea->Width());
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(boxes.Messages().back(), QStringLiteral("Player 1 Scores!"));
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Player 1s Score"));
}

// A game loaded while the dialog is shown is its new starting point:
// Cancel keeps the loaded game and undoes only what came after the load.
TEST(OptionsCancel, AfterALoadKeepsTheLoadedGame)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    const QString file = dir.filePath(QStringLiteral("loaded.TKX"));
    WriteAll(file, "[General]\nGameTime=3\nBallColour=clYellow\nObstacles=NOT AVALABLE YET.... COMING IN VERSION 2\n"
                   "[Player1]\nPlayerOneScore=1\nPlayerOneName=Ann\nPlayerOneAuto=TRUE\nPlayerOnePosition=3\n"
                   "PlayerOneColour=clWhite\nPlayerOneDown=83\nPlayerOneUp=87\nPlayerOneSize=3\n[Player2]\n"
                   "PlayerTwoScore=2\nPlayerTwoName=Bob\nPlayerTwoAuto=FALSE\nPlayerTwoPosition=4\n"
                   "PlayerTwoColour=clBlack\nPlayerTwoDown=98\nPlayerTwoUp=104\nPlayerTwoSize=9\nLevel=2\n");
    ScriptedBoxes boxes;
    frmops->Show();
    // Changes made before the load are overwritten by it.
    Type(frmops->P1Name, QStringLiteral("Zed"));
    Choose(frmops->P1Up, 2);
    boxes.Then(ModalAnswer{TModalResult::OK, file, 0});
    Form1->MenuItem15->Click();
    ASSERT_EQ(boxes.Messages(), std::vector<QString>{});
    // The state just after the load is what Cancel must bring back.
    const QStringList loaded = DialogState();
    Type(frmops->P2Name, QStringLiteral("Qux"));
    Spin(frmops->P2Size, 1);
    Choose(frmops->P1Down, 3);
    frmops->BitBtn1->Click();
    EXPECT_EQ(DialogState(), loaded);
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Ann"));
    EXPECT_EQ(frmops->P2Size->Value(), 9);
    frmops->Show();
    frmops->OkClick(nullptr);
    // From the file: white and black paddles, yellow ball as ffff in TColor order, sizes 3 and 9
    // as 36 and 108, and keys 87, 83, 104 and 98, up before down.
    EXPECT_EQ(GameState(), (QStringList{"Ann's Score", "Bob's Score", "ffffff", "0", "ffff", "36", "108", "87", "83",
                                        "104", "98"}));
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("saved")), 0});
    Form1->MenuItem14->Click();
    // The whole loaded game is saved again unchanged.
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("saved.TKX"))) == ReadAll(file)) << "the loaded game, saved whole";
}

// ---- keys ----

namespace {

// A key list: a member pointer to its list in the dialog, the control key it sets at OK (one
// byte), its custom slot (two bytes), the capture mode its "Choose..." sets, and the key codes of
// its entries.
struct KeyList {
    const char* name;
    TComboBox* Tfrmops::*list;
    std::uint8_t* controlKey;
    std::uint16_t* customKey;
    std::int8_t mode;
    std::vector<int> codes;  // by index, "Choose..." left out
    friend void PrintTo(const KeyList& k, std::ostream* os) { *os << k.name; }
};

// The modes match the slot order of mode 1 to 4: P1Down 1, P1Up 2, P2Down 3, P2Up 4.
const KeyList kKeyLists[] = {
    {"P1Up", &Tfrmops::P1Up, &P1UpKey, &P1UpCustomKey, 2, {81, 87, 69, 82, 84, 49, 50, 51, 52, 53}},
    {"P1Down", &Tfrmops::P1Down, &P1DownKey, &P1DownCustomKey, 1, {65, 83, 68, 70, 71, 90, 88, 67, 86, 66}},
    // "- (Num Pad)" is keypad minus, 109; "+ (Num Pad)" keypad plus, 107.
    {"P2Up", &Tfrmops::P2Up, &P2UpKey, &P2UpCustomKey, 4, {38, 104, 109, 33, 16}},
    {"P2Down", &Tfrmops::P2Down, &P2DownKey, &P2DownCustomKey, 3, {40, 98, 107, 34, 17}},
};

class KeyLists : public OptionsFixture, public ::testing::WithParamInterface<KeyList> {
protected:
    // Applies the case's member pointer to the current options dialog.
    TComboBox* List() const { return frmops->*(GetParam().list); }
};

}  // namespace

TEST_P(KeyLists, EachEntryGivesItsKeyCodeAtOk)
{
    const KeyList& k = GetParam();
    // One more item than codes: the last one is "Choose...".
    ASSERT_EQ(List()->Items().size(), qsizetype(k.codes.size() + 1));
    EXPECT_EQ(List()->Items().last(), QStringLiteral("Choose..."));
    for (size_t i = 0; i < k.codes.size(); ++i) {
        frmops->Show();
        // Each entry is typed in lower case, as a player might, and the control key is zeroed so
        // OK must write it.
        Type(List(), List()->Items()[qsizetype(i)].toLower());
        *k.controlKey = 0;
        frmops->OkClick(nullptr);
        EXPECT_EQ(*k.controlKey, k.codes[i]) << List()->Text().toStdString();
    }
    frmops->Show();
    // "Q W" matches no entry, so OK leaves the key at 200.
    Type(List(), QStringLiteral("Q W"));  // free text keeps the key
    *k.controlKey = 200;
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, 200);
    EXPECT_FALSE(SelectKey->Showing());
}

TEST_P(KeyLists, ChooseCapturesTheNextKeyIntoTheListsSlotForOk)
{
    const KeyList& k = GetParam();
    frmops->Show();
    const std::uint8_t before = *k.controlKey;
    // Index codes.size() is "Choose...".
    Choose(List(), int(k.codes.size()));
    EXPECT_EQ(KeyCaptureMode, k.mode);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K);
    EXPECT_FALSE(SelectKey->Showing());
    EXPECT_EQ(*k.customKey, 75);
    EXPECT_EQ(*k.controlKey, before) << "the key reaches the game at OK only";
    EXPECT_EQ(List()->Text(), QStringLiteral("Choose..."));
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, 75);
}

TEST_P(KeyLists, OkTakesTheLowEightBitsOfTheSlotAndAnEmptySlotKeepsTheKey)
{
    const KeyList& k = GetParam();
    *k.customKey = 0x1234;
    // Text written by the program opens no dialog but still selects "Choose...", case ignored.
    List()->SetText(QStringLiteral("choose..."));
    frmops->OkClick(nullptr);
    // The control key is one byte, so 0x1234 gives 0x34.
    EXPECT_EQ(*k.controlKey, 0x34);
    *k.customKey = 0;  // nothing captured or loaded
    // An empty slot leaves the control key at its earlier 0x34.
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, 0x34);
}

TEST_P(KeyLists, CancelledCaptureLeavesTheKeyAsItWas)
{
    const KeyList& k = GetParam();
    const std::uint8_t before = *k.controlKey;
    // A key of 0 would look like one never set, so the test needs a non-zero start.
    ASSERT_NE(before, 0);
    frmops->Show();
    Choose(List(), int(k.codes.size()));
    ASSERT_TRUE(SelectKey->Showing());
    QTest::mouseClick(SelectKey->BitBtn1->Widget(), Qt::LeftButton);  // Cancel
    ASSERT_FALSE(SelectKey->Showing());
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, before);
}

// With a key captured earlier in the slot: a capture cancelled by its
// button or its close box leaves the paddle key as it was before
// "Choose..." was picked; a capture that takes a key sets it at OK.
TEST_P(KeyLists, CancelledCaptureAfterAnEarlierOneLeavesTheKeyAsItWas)
{
    const KeyList& k = GetParam();
    const int choose = int(k.codes.size());
    frmops->Show();
    Choose(List(), choose);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K);
    frmops->OkClick(nullptr);
    ASSERT_EQ(*k.controlKey, 75);
    for (Way way : {Way::Cancel, Way::CloseBox}) {
        frmops->Show();
        Choose(List(), 1);
        frmops->OkClick(nullptr);
        // An ordinary entry is taken first, so the cancelled capture must not bring back the
        // earlier 75.
        ASSERT_EQ(*k.controlKey, k.codes[1]);
        frmops->Show();
        Choose(List(), choose);
        ASSERT_TRUE(SelectKey->Showing());
        if (way == Way::Cancel)
            QTest::mouseClick(SelectKey->BitBtn1->Widget(), Qt::LeftButton);
        else
            SelectKey->Window()->close();
        ASSERT_FALSE(SelectKey->Showing());
        EXPECT_EQ(*k.customKey, 75) << "the slot keeps its key";
        frmops->OkClick(nullptr);
        EXPECT_EQ(*k.controlKey, k.codes[1]) << (way == Way::Cancel ? "Cancel" : "close box");
        frmops->Show();
        frmops->OkClick(nullptr);
        EXPECT_EQ(*k.controlKey, k.codes[1]) << "a later OK keeps it too";
    }
    frmops->Show();
    Choose(List(), choose);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_M);
    frmops->OkClick(nullptr);
    // A capture that takes a key still works after the cancelled ones; M is 77.
    EXPECT_EQ(*k.controlKey, 77);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyLists, ::testing::ValuesIn(kKeyLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsFixture, SecondChooseWhileCapturingMovesTheCaptureToTheSecondList)
{
    // The P1Up slot holds 50 before any capture.
    P1UpCustomKey = 50;
    frmops->Show();
    Choose(frmops->P1Up, 10);
    ASSERT_TRUE(SelectKey->Showing());
    Choose(frmops->P1Down, 10);
    EXPECT_TRUE(SelectKey->Showing());
    // The second "Choose..." moves the capture to P1Down's mode and keeps the dialog open.
    EXPECT_EQ(KeyCaptureMode, 1);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_M);
    EXPECT_EQ(P1DownCustomKey, 77);
    EXPECT_EQ(P1UpCustomKey, 50);
    frmops->OkClick(nullptr);
    EXPECT_EQ(P1DownKey, 77);
    // P1Up still stands on "Choose...", so OK takes its untouched slot, 50.
    EXPECT_EQ(P1UpKey, 50);
}

TEST_F(OptionsFixture, ChoosingChooseAgainRestartsTheCapture)
{
    frmops->Show();
    Choose(frmops->P2Up, 5);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K);
    ASSERT_FALSE(SelectKey->Showing());
    // After a finished capture, choosing "Choose..." again, though the entry did not change,
    // reopens the capture dialog.
    Choose(frmops->P2Up, 5);
    EXPECT_TRUE(SelectKey->Showing());
}

TEST_F(OptionsFixture, ProgramWritingChooseIntoTheListsOpensNoDialog)
{
    // As loading a game file does, with the dialog open.
    ScriptedBoxes boxes;
    frmops->Show();
    // Each list gets "Choose..." from the program, as a load would; no colour or key dialog may
    // run.
    for (TComboBox* list : {frmops->BallColor, frmops->P1Color, frmops->P1Down, frmops->P1Up, frmops->P2Color,
                            frmops->P2Down, frmops->P2Up})
        list->SetText(QStringLiteral("Choose..."));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_FALSE(SelectKey->Showing());
}

// ---- Return and Escape ----

TEST_F(OptionsFixture, ReturnInTheDialogRunsOk)
{
    ASSERT_TRUE(Activate(frmops, frmops->P1Name));
    Type(frmops->P1Color, QStringLiteral("Red"));
    frmops->P1Name->Widget()->setFocus();
    // Escape leaves the dialog open.
    QTest::keyClick(KeyTarget(frmops), Qt::Key_Escape);
    EXPECT_TRUE(frmops->Showing()) << "Escape is not Cancel";
    QTest::keyClick(KeyTarget(frmops), Qt::Key_Return);
    EXPECT_FALSE(frmops->Showing());
    EXPECT_EQ(Form1->Paddle1->Color(), 0x0000FF);
    // Return runs OK: the typed colour reaches the game and the name stays.
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Player 1's Score"));
}

TEST_F(OptionsFixture, ReturnCapturedByTheKeyDialogDoesNotPressOk)
{
    ASSERT_TRUE(Activate(frmops, frmops->P1Up));
    Choose(frmops->P1Up, 10);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    // Only the press goes to the capture dialog; it takes Return as 13 and closes.
    QTest::keyPress(KeyTarget(SelectKey), Qt::Key_Return);
    EXPECT_FALSE(SelectKey->Showing());
    EXPECT_EQ(P1UpCustomKey, 13);
    ASSERT_TRUE(Activate(frmops, frmops->P1Up));
    // The release reaches the options dialog and must not run OK, so P1UpKey keeps 81.
    QTest::keyRelease(KeyTarget(frmops), Qt::Key_Return);
    EXPECT_TRUE(frmops->Showing());
    EXPECT_EQ(P1UpKey, 81);
}

// ---- creation, and the real colour dialog ----

TEST(OptionsCreation, TakesTheMainWindowsColoursAsItIsCreated)
{
    // The windows are built by hand so the game's colours can change after Form1 is created and
    // before frmops is.
    new TApplication;
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Paddle1->SetColor(0x010203);
    Form1->Paddle2->SetColor(0x040506);
    Form1->Ball->Brush().SetColor(0x070809);
    Application->CreateForm(frmops);
    EXPECT_EQ(frmops->ColorDialog1->Color(), 0x010203);
    EXPECT_EQ(frmops->ColorDialog2->Color(), 0x040506);
    EXPECT_EQ(frmops->ColorDialog3->Color(), 0x070809);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x010203);
    EXPECT_EQ(frmops->TestPaddle2->Color(), 0x040506);
    EXPECT_EQ(frmops->TestBall->Brush().Color(), 0x070809);
    EXPECT_FALSE(frmops->Showing());
    EXPECT_EQ(frmops->Notebook1->PageIndex(), 0);
}

TEST_F(OptionsFixture, ChooseInTheDropDownRunsTheRealColourDialog)
{
    ASSERT_TRUE(Activate(frmops, frmops->BallColor));
    ShowPage(frmops->Notebook1, 2);
    QColor started;
    QString title;
    // Choose runs the colour dialog modally and blocks; this timer fires in the modal loop, finds
    // the dialog, notes its start colour and title, picks magenta and accepts, then deletes itself
    // so it stops polling.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll->deleteLater();
        started = dialog->currentColor();
        title = dialog->windowTitle();
        dialog->setCurrentColor(QColor(0xFF, 0x00, 0xFF));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(10);
    Choose(frmops->BallColor, 6);
    EXPECT_EQ(title, QStringLiteral("Select color For the ball"));
    // Cyan in QColor is the ball's start-up 0xFFFF00 in TColor's order.
    EXPECT_EQ(started, QColor(0x00, 0xFF, 0xFF)) << "the ball's colour";
    // Magenta reads the same in both byte orders, so 0xFF00FF.
    EXPECT_EQ(frmops->TestBall->Brush().Color(), 0xFF00FF);
    EXPECT_EQ(frmops->BallColor->Text(), QStringLiteral("Choose..."));
    // No modal dialog is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Ball->Brush().Color(), 0xFF00FF);
}

// ---- keyboard ----

namespace {

std::string FocusedControl()
{
    // The name of the control holding focus in the options dialog, or "(none)".
    TControl* c = TControl::FromWidget(frmops->Window()->focusWidget());
    return c ? c->Name().toStdString() : "(none)";
}

// The controls of the options dialog that the focus visits, starting where
// it is, Tab by Tab.
std::vector<std::string> TabWalk(int presses, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The walk starts with the control focused before any press, so it has presses + 1 entries.
    std::vector<std::string> walk{FocusedControl()};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(KeyTarget(frmops), Qt::Key_Tab, modifiers);
        walk.push_back(FocusedControl());
    }
    return walk;
}

struct TabCase {
    int page;
    std::vector<std::string> walk;  // from the tab row round to the tab row again
    friend void PrintTo(const TabCase& c, std::ostream* os) { *os << "page " << c.page; }
};

class TabOrder : public OptionsFixture, public ::testing::WithParamInterface<TabCase> {};

}  // namespace

TEST_P(TabOrder, WalksTheTabRowThePagesControlsThenCancelAndOk)
{
    const TabCase& c = GetParam();
    ShowPage(frmops->Notebook1, c.page);
    ASSERT_TRUE(Activate(frmops));
    // Opening the dialog puts the focus on the tab row.
    ASSERT_EQ(FocusedControl(), "Notebook1") << "the dialog opens on its tab row";
    EXPECT_EQ(TabWalk(int(c.walk.size()) - 1), c.walk);
    // Shift+Tab walks the same way back.
    std::vector<std::string> back = c.walk;
    // Shift+Tab must give the same walk reversed.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(TabWalk(int(c.walk.size()) - 1, Qt::ShiftModifier), back);
}

// Each page has its own order of controls, such as P2Size first on page 1; every walk ends with
// Cancel (BitBtn1), Ok and back to the tab row.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabOrder,
    ::testing::Values(TabCase{0, {"Notebook1", "P1Color", "P1Name", "P1Auto", "P1Size", "P1Down", "P1Up", "P1IQ",
                                  "BitBtn1", "Ok", "Notebook1"}},
                      TabCase{1, {"Notebook1", "P2Size", "P2Auto", "P2Name", "P2Color", "P2Down", "P2Up", "P2IQ",
                                  "BitBtn1", "Ok", "Notebook1"}},
                      TabCase{2, {"Notebook1", "BallColor", "BitBtn1", "Ok", "Notebook1"}}));
