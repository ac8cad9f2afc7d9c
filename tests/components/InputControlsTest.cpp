// The input controls and the colour dialog: what the options dialog and the
// game file rely on of them.

#include "support/GameWindows.h"
#include "support/UserInput.h"

#include "components/Dialogs.h"
#include "components/StdCtrls.h"

#include <QColorDialog>
#include <QDialog>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace UserInput;

namespace {

// The order fixes the indices the tests expect: Green 0, Black 1, Blue 2, Yellow 3, Red 4, White
// 5, "Choose..." 6.
const QStringList kColours = {"Green", "Black", "Blue", "Yellow", "Red", "White", "Choose..."};

// Each test gets its own application and a 300 by 300 form created with that application as owner;
// SetUp initialises the application before it sizes the form.
struct ControlsFixture : ::testing::Test {
    TApplication app;
    TForm* form = new TForm(&app, QStringLiteral("f"));
    void SetUp() override
    {
        app.Initialize();
        form->SetClientSize(300, 300);
    }
};

// Records the list's text and index as its change handler sees them.
struct ListFixture : ControlsFixture {
    // Member initialisers run before SetUp, so the list exists when SetUp fills it, and the base
    // SetUp runs first so the application is initialised by then.
    TComboBox* list = new TComboBox(form, QStringLiteral("list"));
    std::vector<std::pair<QString, int>> changes;
    void SetUp() override
    {
        ControlsFixture::SetUp();
        list->SetBounds(10, 10, 136, 21);
        list->SetItems(kColours);
        list->SetItemIndex(0);
        // The handler is set after SetItemIndex(0), so the starting selection records nothing and
        // every test starts with an empty record.
        list->OnChange = [this](TObject*) { changes.emplace_back(list->Text(), list->ItemIndex()); };
    }
    using Changes = std::vector<std::pair<QString, int>>;
};

}  // namespace

// ---- the selection index of an editable list ----

struct IndexCase {
    // The entries, the text written with SetText, and the ItemIndex expected for that text.
    QStringList items;
    const char* text;
    int index;
    // Names each case in the test output, e.g. "rED" -> 4.
    friend void PrintTo(const IndexCase& c, std::ostream* os) { *os << '"' << c.text << "\" -> " << c.index; }
};

class ListIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ListIndex, IsTheFirstEntryEqualToTheTextWithAsciiCaseIgnored)
{
    TApplication app;
    auto* list = new TComboBox(new TForm(&app, QStringLiteral("f")), QStringLiteral("list"));
    list->SetItems(GetParam().items);
    list->SetText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(list->ItemIndex(), GetParam().index) << GetParam().text;
}

// Entries are compared in order, and the first one equal to the text when ASCII case is ignored
// gives the index. "rED" finds Red at 4. For {"Up", "UP", "up"}, all three equal "uP", and the
// first (0) wins. "Red " and " Red" equal no entry, so they give -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListIndex,
    ::testing::Values(IndexCase{kColours, "Red", 4}, IndexCase{kColours, "red", 4}, IndexCase{kColours, "rED", 4},
                      IndexCase{kColours, "choose...", 6}, IndexCase{kColours, "purple", -1},
                      IndexCase{kColours, "", -1}, IndexCase{kColours, "Red ", -1}, IndexCase{kColours, " Red", -1},
                      IndexCase{{"Up", "UP", "up"}, "uP", 0}, IndexCase{{"A", "a"}, "a", 0},
                      // Only ASCII letters are compared without case.
                      IndexCase{{"Grün"}, "GRüN", 0}, IndexCase{{"Grün"}, "GRÜN", -1},
                      IndexCase{{"- (Num Pad)", "+ (Num Pad)"}, "+ (num pad)", 1}));

TEST_F(ListFixture, EachKeystrokeIsAChange)
{
    // Each prefix is checked on its own: "r" and "re" match nothing (-1), and only "red" matches
    // Red at 4. The list's text stays as typed, not the entry's "Red".
    Type(list, QStringLiteral("red"));
    // Type() first empties the field: that is a change too.
    EXPECT_EQ(changes, (Changes{{"", -1}, {"r", -1}, {"re", -1}, {"red", 4}}));
    changes.clear();
    // One Backspace from "red" gives exactly one change, to "re" with no match.
    QTest::keyClick(ComboOf(list)->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(changes, (Changes{{"re", -1}}));
    EXPECT_EQ(ComboOf(list)->currentText(), QStringLiteral("re"));
}

TEST_F(ListFixture, ChoosingAnEntryIsOneChange)
{
    // Choosing from the list gives one change carrying the entry's own text and index.
    Choose(list, 4);
    EXPECT_EQ(changes, (Changes{{"Red", 4}}));
    EXPECT_EQ(ComboOf(list)->currentText(), QStringLiteral("Red"));
}

TEST_F(ListFixture, ChoosingTheEntryShownIsAChangeToo)
{
    // Picking "Choose..." again must be able to run its dialog again.
    Choose(list, 6);
    // The index does not change here, yet the choice is still recorded.
    Choose(list, 6);
    EXPECT_EQ(changes, (Changes{{"Choose...", 6}, {"Choose...", 6}}));
}

TEST_F(ListFixture, ChoosingTheEntryAfterEditingItIsOneChange)
{
    Choose(list, 6);
    // The Backspace leaves the field as an edited "Choose.." that matches nothing. Clearing
    // afterwards means only the new choice is counted, and restoring the text must not count as a
    // second change.
    QTest::keyClick(ComboOf(list)->lineEdit(), Qt::Key_Backspace);
    changes.clear();
    Choose(list, 6);
    EXPECT_EQ(changes, (Changes{{"Choose...", 6}}));
}

TEST_F(ListFixture, ArrowKeyInTheFieldStepsToTheNextEntry)
{
    Type(list, QStringLiteral("blue"));
    changes.clear();
    // "blue" matched Blue at 2, so Down steps to Yellow at 3 in a single change.
    QTest::keyClick(ComboOf(list)->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(changes, (Changes{{"Yellow", 3}}));
}

TEST_F(ListFixture, TextWrittenByTheProgramRunsNoHandler)
{
    // Loading a game file writes "Choose..." into every list: that must
    // not open a colour dialog or the key-capture dialog.
    list->SetText(QStringLiteral("Choose..."));
    EXPECT_EQ(list->ItemIndex(), 6);
    EXPECT_EQ(ComboOf(list)->currentText(), QStringLiteral("Choose..."));
    // Setting the index from code also updates Text and calls no handler.
    list->SetItemIndex(4);
    EXPECT_EQ(list->Text(), QStringLiteral("Red"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ListFixture, TypingKeepsTheCursorWhereTheUserHasIt)
{
    Type(list, QStringLiteral("rd"));
    QLineEdit* edit = ComboOf(list)->lineEdit();
    edit->setCursorPosition(1);
    // The 'e' goes in at position 1, so the cursor ends at 2. The match with "Red" must not
    // replace the text or move the cursor to its end.
    QTest::keyClick(edit, Qt::Key_E);  // "red" matches an entry now
    EXPECT_EQ(list->Text(), QStringLiteral("red"));
    EXPECT_EQ(edit->text(), QStringLiteral("red"));
    EXPECT_EQ(edit->cursorPosition(), 2);
}

// ---- spin field and slider ----

TEST_F(ControlsFixture, SpinFieldHoldsItsValueInItsRange)
{
    TSpinEdit& spin = *new TSpinEdit(form, QStringLiteral("spin"));
    spin.SetRange(1, 10);
    std::vector<int> changes;
    spin.OnChange = [&](TObject*) { changes.push_back(spin.Value()); };
    // With range 1..10: 5 stays 5, 50 becomes 10, 0 becomes 1, -2 becomes 1 again (no change, so
    // not recorded), and 10 is a change. That gives {5, 10, 1, 10}.
    for (int written : {5, 50, 0, -2, 10}) spin.SetValue(written);
    EXPECT_EQ(changes, (std::vector<int>{5, 10, 1, 10}));
    auto* box = static_cast<QSpinBox*>(spin.Widget());
    QTest::keyClick(box, Qt::Key_Up);  // already at the top
    EXPECT_EQ(spin.Value(), 10);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 9);
    // Typed digits that leave the range are refused.
    box->selectAll();
    // After both digits the value is 1. The "1" took effect and was recorded; the "5" would make
    // 15, which is out of range.
    QTest::keyClicks(box, QStringLiteral("15"));
    EXPECT_EQ(spin.Value(), 1);
    EXPECT_EQ(changes.back(), 1);
}

TEST_F(ControlsFixture, SliderKeepsAPositionOutsideItsRangeAndShowsTheNearest)
{
    TTrackBar& bar = *new TTrackBar(form, QStringLiteral("bar"));
    bar.SetRange(1, 4);
    auto* slider = static_cast<QSlider*>(bar.Widget());
    // Position keeps the value as written, but the slider shows the nearest end: 9 shows 4, and
    // both 0 and -3 show 1.
    for (auto [position, shown] : {std::pair{2, 2}, {9, 4}, {0, 1}, {-3, 1}, {4, 4}}) {
        bar.SetPosition(position);
        EXPECT_EQ(bar.Position(), position);
        EXPECT_EQ(slider->value(), shown) << position;
    }
    // Position 9 is shown as 4, so Left moves from 4 to 3, not from 9 to 8.
    bar.SetPosition(9);
    QTest::keyClick(slider, Qt::Key_Left);  // the player moves it from what it shows
    EXPECT_EQ(bar.Position(), 3);
}

// ---- the default button ----

struct DefaultButtonFixture : ControlsFixture {
    TEdit* edit = new TEdit(form, QStringLiteral("edit"));
    TButton* other = new TButton(form, QStringLiteral("other"));
    // ok is the default button. SetUp activates the form with focus in the edit, and its ASSERT
    // ends the test if that fails.
    TButton* ok = new TButton(form, QStringLiteral("ok"));
    std::vector<QString> clicks;
    void SetUp() override
    {
        ControlsFixture::SetUp();
        edit->SetBounds(10, 10, 100, 23);
        other->SetBounds(10, 50, 75, 30);
        ok->SetBounds(100, 50, 75, 30);
        ok->SetDefault(true);
        other->OnClick = [this](TObject*) { clicks.push_back(QStringLiteral("other")); };
        ok->OnClick = [this](TObject*) { clicks.push_back(QStringLiteral("ok")); };
        ASSERT_TRUE(Activate(form, edit));
    }
};

TEST_F(DefaultButtonFixture, ReturnPressedAndReleasedClicksIt)
{
    // The click comes on the release of Return, not the press.
    QTest::keyPress(KeyTarget(form), Qt::Key_Return);
    EXPECT_TRUE(clicks.empty()) << "the press alone clicks nothing";
    QTest::keyRelease(KeyTarget(form), Qt::Key_Return);
    EXPECT_EQ(clicks, (std::vector<QString>{"ok"}));
    // Keypad Enter also clicks the default button, making two clicks.
    QTest::keyClick(KeyTarget(form), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(DefaultButtonFixture, EscapeAndOtherKeysClickNothing)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_A}) QTest::keyClick(KeyTarget(form), key);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DefaultButtonFixture, FocusedButtonTakesItsPlace)
{
    // With a button focused, Return clicks that button instead of the default.
    other->Widget()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(KeyTarget(form), Qt::Key_Return);
    EXPECT_EQ(clicks, (std::vector<QString>{"other"}));
}

TEST_F(DefaultButtonFixture, ReleaseOfAReturnPressedInAnotherWindowClicksNothing)
{
    // A window whose key handler closes it on any key, as the key-capture
    // dialog does.
    TForm* capture = new TForm(&app, QStringLiteral("capture"));
    capture->SetClientSize(100, 100);
    capture->OnKeyDown = [capture](TObject*, std::uint16_t&, TShiftState) { capture->Close(); };
    ASSERT_TRUE(Activate(capture));
    // The capture window closes on the press itself, so the matching release reaches the form,
    // which saw no press.
    QTest::keyPress(KeyTarget(capture), Qt::Key_Return);
    EXPECT_FALSE(capture->Showing());
    ASSERT_TRUE(Activate(form, edit));
    QTest::keyRelease(KeyTarget(form), Qt::Key_Return);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ControlsFixture, WithoutADefaultButtonReturnClicksOnlyTheFocusedButton)
{
    TButton& button = *new TButton(form, QStringLiteral("b"));
    TEdit& edit = *new TEdit(form, QStringLiteral("e"));
    button.SetBounds(10, 50, 75, 30);
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    ASSERT_TRUE(Activate(form, &edit));
    // With focus in the edit and no default button, Return clicks nothing.
    QTest::keyClick(KeyTarget(form), Qt::Key_Return);
    EXPECT_EQ(clicks, 0) << "the focus is on no button";
    button.Widget()->setFocus(Qt::TabFocusReason);
    // Return and keypad Enter each click the focused button, so two clicks.
    QTest::keyClick(KeyTarget(form), Qt::Key_Return);
    QTest::keyClick(KeyTarget(form), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
}

// ---- the colour dialog ----

namespace {

// Answers the real colour dialog once it is up.
void AnswerColorDialog(std::function<void(QColorDialog*)> answer)
{
    // This must be called before Execute, which blocks in the dialog. The timer fires inside that
    // loop every 10 ms. Once a colour dialog is modal, the timer schedules its own deletion before
    // calling answer, so answer runs once.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

}  // namespace

TEST_F(ControlsFixture, RealColourDialogStartsFromItsColourAndKeepsThePick)
{
    TColorDialog& dialog = *new TColorDialog(form, QStringLiteral("cd"));
    dialog.SetTitle(QStringLiteral("Select color For the ball"));
    // In $BBGGRR the low byte is red, so 0xFFFF00 means R 0, G 255, B 255. Likewise, the pick
    // (0x12, 0x34, 0x56) reads back as 0x563412.
    dialog.SetColor(0xFFFF00);  // $BBGGRR: aqua
    QColor started;
    QString title;
    AnswerColorDialog([&](QColorDialog* d) {
        started = d->currentColor();
        title = d->windowTitle();
        d->setCurrentColor(QColor(0x12, 0x34, 0x56));
        // Calls the dialog's accept slot, as pressing OK does.
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(started, QColor(0, 255, 255));
    EXPECT_EQ(title, QStringLiteral("Select color For the ball"));
    EXPECT_EQ(dialog.Color(), 0x563412);
}

TEST_F(ControlsFixture, RealColourDialogCancelledKeepsTheOldColour)
{
    TColorDialog& dialog = *new TColorDialog(form, QStringLiteral("cd"));
    dialog.SetColor(0x0000FF);
    AnswerColorDialog([](QColorDialog* d) {
        d->setCurrentColor(Qt::green);
        // Calling the reject slot should drop the green set above, leaving 0x0000FF.
        QMetaObject::invokeMethod(d, "reject");
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), 0x0000FF);
}

// ---- labels whose font is taller than their box ----

TEST_F(ControlsFixture, LabelAskedForItsWholeTextShowsItBeyondItsBox)
{
    auto* label = new TLabel(form, QStringLiteral("l"));
    label->SetAutoSize(false);
    label->SetShowWholeText(true);
    label->SetBounds(70, 12, 60, 17);
    label->SetAlignment(TAlignment::Center);
    // A 20 pixel font does not fit the 17 pixel box, so the widget grows past the box.
    label->SetFontHeight(20);
    label->SetCaption(QStringLiteral("Paddle colour"));
    const QRect shown = label->Widget()->geometry();
    EXPECT_GE(shown.height(), QFontMetrics(label->Widget()->font()).height());
    EXPECT_GE(shown.width(), QFontMetrics(label->Widget()->font()).horizontalAdvance(QStringLiteral("Paddle colour")));
    // The box's centre x is 99, and the grown widget must stay centred on it within 1 pixel, with
    // its top left at 12.
    EXPECT_NEAR(shown.center().x(), QRect(70, 12, 60, 17).center().x(), 1) << "a centred text runs on to both sides";
    EXPECT_EQ(shown.top(), 12);
    // Left, Top, Width and Height still report the bounds as set. Only the widget's geometry
    // grows.
    EXPECT_EQ((std::vector<int>{label->Left(), label->Top(), label->Width(), label->Height()}),
              (std::vector<int>{70, 12, 60, 17}));
    label->SetShowWholeText(false);
    EXPECT_EQ(label->Widget()->geometry(), QRect(70, 12, 60, 17));
}

// ---- keys in a toolkit dialog over a form ----

TEST_F(ControlsFixture, KeysTypedInADialogOverAFormAreNotTheForms)
{
    // The colour and file dialogs stand over the window they were asked
    // from; what is typed into them is theirs alone.
    auto* button = new TButton(form, QStringLiteral("ok"));
    button->SetDefault(true);
    int formKeys = 0, clicks = 0;
    form->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++formKeys; };
    button->OnClick = [&](TObject*) { ++clicks; };
    ASSERT_TRUE(Activate(form));
    // The dialog's parent is the form's window, so it stands over the form.
    QDialog dialog(form->Window());
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 2000));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("qa"));
    QTest::keyPress(field, Qt::Key_Return);
    dialog.hide();
    ASSERT_TRUE(Activate(form));
    // The Return was pressed in the dialog, so this release on the form must not click the default
    // button.
    QTest::keyRelease(KeyTarget(form), Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("qa"));
    EXPECT_EQ(formKeys, 0);
    EXPECT_EQ(clicks, 0);
}
