// The options dialog: previews, colour dialogs, key capture and what OK
// writes into the game.

#include "support/GameWindows.h"
#include "support/UserInput.h"

#include "game/TarnelKwols.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"

#include <QColorDialog>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace UserInput;
using Testing::ModalAnswer;
using Testing::ModalKind;

namespace {

struct OptionsFixture : ::testing::Test {
    void SetUp() override { CreateGameWindows(); }
    void TearDown() override { delete Application; }
    // Colour dialogs seen so far.
    int ColorDialogsSeen(const ScriptedBoxes& boxes) const
    {
        int n = 0;
        for (const auto& r : boxes.Seen()) n += r.kind == ModalKind::Color;
        return n;
    }
};

enum class Target { Paddle1, Paddle2, Ball };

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
    EXPECT_EQ(GameColor(c.target), c.color);
    EXPECT_EQ(ColorDialogsSeen(boxes), 0);
}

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
    Type(frmops->P1Color, QStringLiteral("red"));
    EXPECT_EQ(frmops->P1Color->ItemIndex(), 4);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x0000FF);
    Type(frmops->P1Color, QStringLiteral("purple"));
    EXPECT_EQ(frmops->P1Color->ItemIndex(), -1);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x0000FF) << "free text keeps the preview";
    Type(frmops->BallColor, QStringLiteral("Blu"));  // a stop on the way to "Blue" is free text too
    Form1->Paddle1->SetColor(0x123456);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x123456);
    EXPECT_EQ(Form1->Ball->Brush().Color(), 0xFFFF00);
}

class ChooseColor : public OptionsFixture, public ::testing::WithParamInterface<Target> {};

TEST_P(ChooseColor, RunsTheListsDialogFromItsColourAndThePickReachesTheGameAtOk)
{
    const Target t = GetParam();
    const char* titles[] = {"Choose a color for player 1", "Choose a color for player 2", "Select color For the ball"};
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, {}, 0x563412});
    frmops->Show();
    const TColor before = GameColor(t);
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
    boxes.Then(ModalAnswer{TModalResult::Cancel, {}, 0x999999});
    frmops->Show();
    Choose(ListOf(t), 6);
    Choose(ListOf(t), 4);
    EXPECT_NE(PreviewColor(t), 0x111111);
    Choose(ListOf(t), 6);  // cancelled: the colour picked before stays in the dialog
    EXPECT_EQ(ColorDialogsSeen(boxes), 2);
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
    frmops->Show();
    Choose(frmops->P1Color, 6);
    Choose(frmops->P2Color, 1);  // Black, shown only in the preview
    frmops->BitBtn1Click(nullptr);
    EXPECT_FALSE(frmops->Showing());
    frmops->Show();
    EXPECT_EQ(frmops->P1Color->Text(), QStringLiteral("Choose..."));
    EXPECT_EQ(frmops->ColorDialog1->Color(), 0x00FF00);
    EXPECT_EQ(frmops->TestPaddle1->Color(), 0x00FF00);
    EXPECT_EQ(frmops->TestPaddle2->Color(), 0x0000FF);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x00FF00) << "the game's colour, through the reset dialog";
    EXPECT_EQ(Form1->Paddle2->Color(), 0x000000) << "the list still says Black";
}

TEST_F(OptionsFixture, ShowingTheHiddenDialogTakesTheGamesColoursAndNothingElse)
{
    frmops->Show();
    frmops->Notebook1->SetPageIndex(2);
    Type(frmops->P1Up, QStringLiteral("w"));
    frmops->P2Name->SetText(QString());
    frmops->P1Size->SetValue(9);
    frmops->P2IQ->SetPosition(9);
    frmops->P1Auto->SetChecked(true);
    frmops->Close();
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
    EXPECT_EQ(frmops->TestPaddle1->Height(), 108);
    EXPECT_EQ(frmops->P2IQ->Position(), 9);
    EXPECT_TRUE(frmops->P1Auto->Checked());
}

TEST_F(OptionsFixture, ShowingTheVisibleDialogRunsNothing)
{
    frmops->Show();
    Form1->Paddle1->SetColor(0x010203);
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
    static_cast<QSpinBox*>(frmops->P1Size->Widget())->setValue(10);
    static_cast<QSpinBox*>(frmops->P2Size->Widget())->setValue(1);
    EXPECT_EQ(frmops->TestPaddle1->Height(), 120);
    EXPECT_EQ(frmops->TestPaddle2->Height(), 12);
    EXPECT_EQ(frmops->TestPaddle1->Top(), 394);
    EXPECT_EQ(Form1->Paddle1->Height(), 60) << "sizes reach the game at OK only";
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Ann's Score"));
    EXPECT_EQ(Form1->Label7->Caption(), QStringLiteral("'s Score"));
    EXPECT_EQ(Form1->Paddle1->Height(), 120);
    EXPECT_EQ(Form1->Paddle2->Height(), 12);
    EXPECT_EQ(Form1->Paddle1->Top(), 40);
    EXPECT_EQ(Form1->Paddle2->Top(), 250);
    EXPECT_FALSE(frmops->Showing());
}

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

TEST_F(OptionsFixture, CancelAndCloseBoxHideAndKeepEverything)
{
    for (int way = 0; way < 2; ++way) {
        frmops->Show();
        frmops->Notebook1->SetPageIndex(1);
        Type(frmops->P1Name, QStringLiteral("Zed"));
        frmops->P2Auto->SetChecked(true);
        Choose(frmops->P2Color, 1);
        if (way == 0)
            frmops->BitBtn1->Click();
        else
            frmops->Window()->close();  // the close box
        EXPECT_FALSE(frmops->Showing());
        EXPECT_EQ(frmops->Notebook1->PageIndex(), 1);
        EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Zed")) << "the game reads the name as it stands";
        EXPECT_TRUE(frmops->P2Auto->Checked());
        EXPECT_EQ(frmops->P2Color->Text(), QStringLiteral("Black"));
        EXPECT_EQ(Form1->Paddle2->Color(), 0x0000FF);
        EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Player 1s Score"));
    }
}

// ---- keys ----

namespace {

struct KeyList {
    const char* name;
    TComboBox* Tfrmops::*list;
    std::uint8_t* controlKey;
    std::uint16_t* customKey;
    std::int8_t mode;
    std::vector<int> codes;  // by index, "Choose..." left out
    friend void PrintTo(const KeyList& k, std::ostream* os) { *os << k.name; }
};

const KeyList kKeyLists[] = {
    {"P1Up", &Tfrmops::P1Up, &P1UpKey, &P1UpCustomKey, 2, {81, 87, 69, 82, 84, 49, 50, 51, 52, 53}},
    {"P1Down", &Tfrmops::P1Down, &P1DownKey, &P1DownCustomKey, 1, {65, 83, 68, 70, 71, 90, 88, 67, 86, 66}},
    // "- (Num Pad)" is keypad minus, 109; "+ (Num Pad)" keypad plus, 107.
    {"P2Up", &Tfrmops::P2Up, &P2UpKey, &P2UpCustomKey, 4, {38, 104, 109, 33, 16}},
    {"P2Down", &Tfrmops::P2Down, &P2DownKey, &P2DownCustomKey, 3, {40, 98, 107, 34, 17}},
};

class KeyLists : public OptionsFixture, public ::testing::WithParamInterface<KeyList> {
protected:
    TComboBox* List() const { return frmops->*(GetParam().list); }
};

}  // namespace

TEST_P(KeyLists, EachEntryGivesItsKeyCodeAtOk)
{
    const KeyList& k = GetParam();
    ASSERT_EQ(List()->Items().size(), qsizetype(k.codes.size() + 1));
    EXPECT_EQ(List()->Items().last(), QStringLiteral("Choose..."));
    for (size_t i = 0; i < k.codes.size(); ++i) {
        frmops->Show();
        Type(List(), List()->Items()[qsizetype(i)].toLower());
        *k.controlKey = 0;
        frmops->OkClick(nullptr);
        EXPECT_EQ(*k.controlKey, k.codes[i]) << List()->Text().toStdString();
    }
    frmops->Show();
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
    List()->SetText(QStringLiteral("choose..."));
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, 0x34);
    *k.customKey = 0;  // nothing captured or loaded
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, 0x34);
}

TEST_P(KeyLists, CancelledCaptureLeavesTheKeyAsItWas)
{
    const KeyList& k = GetParam();
    const std::uint8_t before = *k.controlKey;
    ASSERT_NE(before, 0);
    frmops->Show();
    Choose(List(), int(k.codes.size()));
    ASSERT_TRUE(SelectKey->Showing());
    QTest::mouseClick(SelectKey->BitBtn1->Widget(), Qt::LeftButton);  // Cancel
    ASSERT_FALSE(SelectKey->Showing());
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, before);
    // A key captured before and a cancelled capture since: the slot's key.
    frmops->Show();
    Choose(List(), 0);
    Choose(List(), int(k.codes.size()));
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K);
    Choose(List(), 0);
    Choose(List(), int(k.codes.size()));
    QTest::mouseClick(SelectKey->BitBtn1->Widget(), Qt::LeftButton);
    frmops->OkClick(nullptr);
    EXPECT_EQ(*k.controlKey, 75);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyLists, ::testing::ValuesIn(kKeyLists),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsFixture, SecondChooseWhileCapturingMovesTheCaptureToTheSecondList)
{
    P1UpCustomKey = 50;
    frmops->Show();
    Choose(frmops->P1Up, 10);
    ASSERT_TRUE(SelectKey->Showing());
    Choose(frmops->P1Down, 10);
    EXPECT_TRUE(SelectKey->Showing());
    EXPECT_EQ(KeyCaptureMode, 1);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_M);
    EXPECT_EQ(P1DownCustomKey, 77);
    EXPECT_EQ(P1UpCustomKey, 50);
    frmops->OkClick(nullptr);
    EXPECT_EQ(P1DownKey, 77);
    EXPECT_EQ(P1UpKey, 50);
}

TEST_F(OptionsFixture, ChoosingChooseAgainRestartsTheCapture)
{
    frmops->Show();
    Choose(frmops->P2Up, 5);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyClick(KeyTarget(SelectKey), Qt::Key_K);
    ASSERT_FALSE(SelectKey->Showing());
    Choose(frmops->P2Up, 5);
    EXPECT_TRUE(SelectKey->Showing());
}

TEST_F(OptionsFixture, ProgramWritingChooseIntoTheListsOpensNoDialog)
{
    // As loading a game file does, with the dialog open.
    ScriptedBoxes boxes;
    frmops->Show();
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
    QTest::keyClick(KeyTarget(frmops), Qt::Key_Escape);
    EXPECT_TRUE(frmops->Showing()) << "Escape is not Cancel";
    QTest::keyClick(KeyTarget(frmops), Qt::Key_Return);
    EXPECT_FALSE(frmops->Showing());
    EXPECT_EQ(Form1->Paddle1->Color(), 0x0000FF);
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Player 1's Score"));
}

TEST_F(OptionsFixture, ReturnCapturedByTheKeyDialogDoesNotPressOk)
{
    ASSERT_TRUE(Activate(frmops, frmops->P1Up));
    Choose(frmops->P1Up, 10);
    ASSERT_TRUE(Activate(SelectKey, SelectKey->BitBtn1));
    QTest::keyPress(KeyTarget(SelectKey), Qt::Key_Return);
    EXPECT_FALSE(SelectKey->Showing());
    EXPECT_EQ(P1UpCustomKey, 13);
    ASSERT_TRUE(Activate(frmops, frmops->P1Up));
    QTest::keyRelease(KeyTarget(frmops), Qt::Key_Return);
    EXPECT_TRUE(frmops->Showing());
    EXPECT_EQ(P1UpKey, 81);
}

// ---- creation, and the real colour dialog ----

TEST(OptionsCreation, TakesTheMainWindowsColoursAsItIsCreated)
{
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
    frmops->Notebook1->SetPageIndex(2);
    QColor started;
    QString title;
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
    EXPECT_EQ(started, QColor(0x00, 0xFF, 0xFF)) << "the ball's colour";
    EXPECT_EQ(frmops->TestBall->Brush().Color(), 0xFF00FF);
    EXPECT_EQ(frmops->BallColor->Text(), QStringLiteral("Choose..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    frmops->OkClick(nullptr);
    EXPECT_EQ(Form1->Ball->Brush().Color(), 0xFF00FF);
}

// ---- keyboard ----

namespace {

std::string FocusedControl()
{
    TControl* c = TControl::FromWidget(frmops->Window()->focusWidget());
    return c ? c->Name().toStdString() : "(none)";
}

// The controls of the options dialog that the focus visits, starting where
// it is, Tab by Tab.
std::vector<std::string> TabWalk(int presses, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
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
    frmops->Notebook1->SetPageIndex(c.page);
    ASSERT_TRUE(Activate(frmops));
    ASSERT_EQ(FocusedControl(), "Notebook1") << "the dialog opens on its tab row";
    EXPECT_EQ(TabWalk(int(c.walk.size()) - 1), c.walk);
    // Shift+Tab walks the same way back.
    std::vector<std::string> back = c.walk;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(TabWalk(int(c.walk.size()) - 1, Qt::ShiftModifier), back);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TabOrder,
    ::testing::Values(TabCase{0, {"Notebook1", "P1Color", "P1Name", "P1Auto", "P1Size", "P1Down", "P1Up", "P1IQ",
                                  "BitBtn1", "Ok", "Notebook1"}},
                      TabCase{1, {"Notebook1", "P2Size", "P2Auto", "P2Name", "P2Color", "P2Down", "P2Up", "P2IQ",
                                  "BitBtn1", "Ok", "Notebook1"}},
                      TabCase{2, {"Notebook1", "BallColor", "BitBtn1", "Ok", "Notebook1"}}));
