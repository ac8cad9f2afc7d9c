// A name is one line: text pasted into a name field with line breaks in
// it keeps none of them, so every game saved with that name loads back.

#include "support/GameWindows.h"
#include "support/TestFiles.h"

#include "components/Classes.h"
#include "components/StdCtrls.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>
#include <string_view>
#include <tuple>

using Testing::ModalAnswer;

namespace {

// Every name field here is a TEdit whose widget is a QLineEdit; the cast relies on that.
QLineEdit* LineEditOf(TEdit* field) { return static_cast<QLineEdit*>(field->Widget()); }

// Pastes the text with Ctrl+V, as a player does, where the cursor stands.
void Paste(TEdit* field, const QString& text, int cursor)
{
    // The clipboard is filled first and the edit focused with its cursor set, because Ctrl+V
    // inserts the clipboard at the cursor of the focused edit.
    QApplication::clipboard()->setText(text);
    QLineEdit* edit = LineEditOf(field);
    edit->setFocus();
    edit->setCursorPosition(cursor);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// The field's text and cursor before the paste, the pasted text, and the text and cursor expected
// after it.
struct PasteCase {
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
    int cursorAfter;
};

// Prints only the pasted text, quoted with its escapes, so cases that differ only in their breaks
// get telling names.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.pasted)); }

class PastedName : public ::testing::TestWithParam<PasteCase> {
protected:
    void SetUp() override
    {
        // Each case has its own temporary directory, passed with a trailing slash, and the options
        // dialog is shown so its fields take focus and keys.
        CreateGameWindows(dir.path() + u'/');
        frmops->Show();
    }
    QTemporaryDir dir;
};

TEST_P(PastedName, BreakBecomesABlankAndATrailingOneGoes)
{
    const PasteCase& c = GetParam();
    frmops->P1Name->SetText(QString::fromUtf8(c.before));
    Paste(frmops->P1Name, QString::fromUtf8(c.pasted), c.cursor);
    EXPECT_EQ(frmops->P1Name->Text(), QString::fromUtf8(c.after));
    // The held text and the widget's text are checked apart, since they could drift.
    EXPECT_EQ(LineEditOf(frmops->P1Name)->text(), QString::fromUtf8(c.after)) << "the field shows what it holds";
    EXPECT_EQ(LineEditOf(frmops->P1Name)->cursorPosition(), c.cursorAfter) << "the cursor stays after the pasted text";
}

// Traces: "A\r\nB\rC\n\nD" gives "A B C  D", as CR LF is one break, a lone CR or LF one each, and
// two LFs two blanks; its 8 characters leave the cursor at 8. "Bob\n" at 1 in "XY" drops the
// trailing break and leaves the cursor at 1 + 3 = 4. "\nBob" at 1 keeps a leading blank, cursor 5.
// In "Zoë", "é\n" at 2 gives cursor 3, counted in characters, not UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(Clipboard, PastedName,
                         ::testing::Values(PasteCase{"", 0, "Ann\nLee", "Ann Lee", 7},
                                           PasteCase{"", 0, "Bob\n", "Bob", 3},
                                           PasteCase{"", 0, "Bob\r\n", "Bob", 3},
                                           PasteCase{"", 0, "A\r\nB\rC\n\nD", "A B C  D", 8},
                                           PasteCase{"", 0, "\n", "", 0},
                                           PasteCase{"XY", 1, "Bob\n", "XBobY", 4},
                                           PasteCase{"XY", 1, "\nBob", "X BobY", 5},
                                           PasteCase{"XY", 2, "\nBob\n\n", "XY Bob", 6},
                                           PasteCase{"Zo\xc3\xab", 2, "\xc3\xa9\n", "Zo\xc3\xa9\xc3\xab", 3}));

// The file that the game writes with a pasted name loads back with it;
// before, the break split the name over two lines and the game's own
// load called the file corrupt.
TEST(PastedNameInAGameFile, SavedGameLoadsBack)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    frmops->Show();
    // Both names are emptied so the pastes at 0 make the whole name.
    frmops->P1Name->SetText({});
    frmops->P2Name->SetText({});
    Paste(frmops->P1Name, QStringLiteral("Ann\nLee"), 0);
    Paste(frmops->P2Name, QStringLiteral("Bob\r\n"), 0);

    ScriptedBoxes boxes;
    // The scripted box answers the save dialog with OK and a path without extension; the file is
    // then read back as pasted.TKX.
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("pasted")), 0});
    Form1->MenuItem14->Click();
    TStringList saved;
    saved.LoadFromFile(dir.filePath(QStringLiteral("pasted.TKX")));
    // The game file has 23 lines, one per key and section; a break left in a name would add a
    // line.
    EXPECT_EQ(saved.Count(), 23);

    // The names are overwritten so only the load can bring back the pasted ones.
    frmops->P1Name->SetText(QStringLiteral("x"));
    frmops->P2Name->SetText(QStringLiteral("y"));
    // The next scripted box answers the load with the saved file.
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("pasted.TKX")), 0});
    Form1->MenuItem15->Click();
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{}) << "no \"Error: Corrupt  file.\"";
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(frmops->P2Name->Text(), QStringLiteral("Bob"));
    // The loaded second name also reaches the score caption of the main window.
    EXPECT_EQ(Form1->Label7->Caption(), QStringLiteral("Bob's Score"));
}

}  // namespace

// ---- long names ----

namespace {

// The keys a player presses in a name field.
using Keys = std::function<void(QLineEdit*)>;

// Clicks one key, with modifiers if given, on the edit.
void Press(QLineEdit* edit, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(edit, key, modifiers);
}

// One edit of a long name: its label, the keys pressed, and what follows in a field showing an
// excerpt.
struct LongNameEdit {
    const char* what;
    Keys keys;
    // In a field showing an excerpt: the keys that follow once the whole
    // name is replaced, into the emptied field; none where the name must
    // stay as it is.
    Keys afterReplacing;
    friend void PrintTo(const LongNameEdit& e, std::ostream* os) { *os << e.what; }
};

// In an excerpt field only cases that replace the whole selection change the name: for them,
// afterReplacing replays the rest of the keys on an emptied field, so "all selected, Delete"
// leaves an empty name; the nullptr cases must keep the name as loaded. The pastes take "Ann", put
// on the clipboard by the test.
const LongNameEdit kLongNameEdits[] = {
    {"typed at the end", [](QLineEdit* e) { Press(e, Qt::Key_End), QTest::keyClicks(e, "X"); }, nullptr},
    {"Backspace at the end", [](QLineEdit* e) { Press(e, Qt::Key_End), Press(e, Qt::Key_Backspace); }, nullptr},
    {"Delete at the start", [](QLineEdit* e) { Press(e, Qt::Key_Home), Press(e, Qt::Key_Delete); }, nullptr},
    {"pasted at the end", [](QLineEdit* e) { Press(e, Qt::Key_End), Press(e, Qt::Key_V, Qt::ControlModifier); },
     nullptr},
    {"part selected, typed over",
     [](QLineEdit* e) {
         Press(e, Qt::Key_Home);
         for (int i = 0; i < 3; ++i) Press(e, Qt::Key_Right, Qt::ShiftModifier);
         QTest::keyClicks(e, "Q");
     },
     nullptr},
    {"all but the end selected, typed over",
     [](QLineEdit* e) { Press(e, Qt::Key_End), Press(e, Qt::Key_Home, Qt::ShiftModifier);
                        Press(e, Qt::Key_Right, Qt::ShiftModifier), QTest::keyClicks(e, "Q"); },
     nullptr},
    {"all selected, copied", [](QLineEdit* e) { Press(e, Qt::Key_A, Qt::ControlModifier), Press(e, Qt::Key_C, Qt::ControlModifier); },
     nullptr},
    {"all selected, typed over", [](QLineEdit* e) { Press(e, Qt::Key_A, Qt::ControlModifier), QTest::keyClicks(e, "Bo"); },
     [](QLineEdit* e) { QTest::keyClicks(e, "Bo"); }},
    {"all selected, pasted over",
     [](QLineEdit* e) { Press(e, Qt::Key_A, Qt::ControlModifier), Press(e, Qt::Key_V, Qt::ControlModifier); },
     [](QLineEdit* e) { Press(e, Qt::Key_V, Qt::ControlModifier); }},
    {"all selected, Backspace", [](QLineEdit* e) { Press(e, Qt::Key_A, Qt::ControlModifier), Press(e, Qt::Key_Backspace); },
     [](QLineEdit*) {}},
    {"all selected, Delete", [](QLineEdit* e) { Press(e, Qt::Key_A, Qt::ControlModifier), Press(e, Qt::Key_Delete); },
     [](QLineEdit*) {}},
    {"replaced, then undone",
     [](QLineEdit* e) {
         Press(e, Qt::Key_A, Qt::ControlModifier), QTest::keyClicks(e, "Bo");
         // Two Ctrl+Z undo first the typed "Bo", then the replacement of the selection.
         Press(e, Qt::Key_Z, Qt::ControlModifier), Press(e, Qt::Key_Z, Qt::ControlModifier);
     },
     [](QLineEdit* e) {
         QTest::keyClicks(e, "Bo");
         Press(e, Qt::Key_Z, Qt::ControlModifier), Press(e, Qt::Key_Z, Qt::ControlModifier);
     }},
};

// What a plain line edit holding this text gives for the keys.
QString AsAPlainField(const QString& text, const Keys& keys)
{
    // The plain edit gets the same length limit as the real field, so its result is what the field
    // gives for a name it holds whole.
    QLineEdit plain;
    plain.setMaxLength(int(kWholeTextLength));
    plain.setText(text);
    keys(&plain);
    return plain.text();
}

// Each case pairs a name length with one edit.
class LongName : public ::testing::TestWithParam<std::tuple<qsizetype, LongNameEdit>> {};

}  // namespace

// A name the field holds whole edits as in any line edit and copies
// whole; a longer one (from a file) changes only when replaced whole. What
// a save writes is the whole name as edited, or as the file held it.
TEST_P(LongName, ChangesOnlyAsThePlayerEditedIt)
{
    const auto& [length, e] = GetParam();
    // The name ends in é after length - 1 W's, so a save that cut or mis-encoded the end would
    // show; length 1,000 gives 999 W's and é.
    const QString name = QString(length - 1, u'W') + u'\u00e9';
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    const QString file = dir.filePath(QStringLiteral("long.TKX"));
    const QByteArray nameLine = "PlayerOneName=" + name.toUtf8();
    // A game file written by hand in the game's layout; the name stands on its seventh line, index
    // 6, which is where the saved file is read later.
    WriteAll(file, "[General]\nGameTime=0\nBallColour=clAqua\nObstacles=NOT AVALABLE YET.... COMING IN VERSION 2\n"
                   "[Player1]\nPlayerOneScore=0\n" + nameLine + "\nPlayerOneAuto=FALSE\nPlayerOnePosition=2\n"
                   "PlayerOneColour=clLime\nPlayerOneDown=65\nPlayerOneUp=81\nPlayerOneSize=5\n[Player2]\n"
                   "PlayerTwoScore=0\nPlayerTwoName=Bob\nPlayerTwoAuto=FALSE\nPlayerTwoPosition=2\n"
                   "PlayerTwoColour=clRed\nPlayerTwoDown=40\nPlayerTwoUp=38\nPlayerTwoSize=5\nLevel=1\n");
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, file, 0});
    Form1->MenuItem15->Click();
    // The test stops if the load did not give the name whole, since every later check compares
    // with it.
    ASSERT_EQ(frmops->P1Name->Text(), name);
    frmops->Show();
    QApplication::clipboard()->setText(QStringLiteral("Ann"));
    QLineEdit* edit = LineEditOf(frmops->P1Name);
    // kWholeTextLength is the longest name the field holds whole; kWholeTextLength + 1 and
    // 1,000,000 must show an excerpt.
    const bool whole = length <= kWholeTextLength;
    EXPECT_EQ(frmops->P1Name->ShowsExcerpt(), !whole);

    e.keys(edit);

    // Three outcomes: a whole name edits as a plain field does; an excerpt with afterReplacing
    // becomes what those keys give on an empty field; any other excerpt keeps the name. With
    // 1,000,000 and "all selected, typed over", expected is "Bo".
    const QString expected = whole ? AsAPlainField(name, e.keys) : e.afterReplacing ? AsAPlainField({}, e.afterReplacing) : name;
    EXPECT_EQ(frmops->P1Name->Text().size(), expected.size());
    EXPECT_TRUE(frmops->P1Name->Text() == expected) << "begins " << frmops->P1Name->Text().left(20).toStdString();
    // The branch goes by the resulting length, not by whole: a long name replaced by a short one
    // must be held whole again and be editable.
    if (frmops->P1Name->Text().size() <= kWholeTextLength) {
        EXPECT_TRUE(edit->text() == frmops->P1Name->Text()) << "the field holds the whole name";
        EXPECT_FALSE(edit->isReadOnly());
    } else {
        EXPECT_EQ(edit->text(), Beginning(frmops->P1Name->Text()));
        EXPECT_TRUE(edit->isReadOnly());
    }
    // Only a whole name is copied, and Ctrl+A, Ctrl+C must give all of it.
    if (whole && std::string_view(e.what).find("copied") != std::string_view::npos) {
        EXPECT_TRUE(QApplication::clipboard()->text() == name) << "copy gives the whole name";
    }

    frmops->OkClick(nullptr);
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("saved")), 0});
    Form1->MenuItem14->Click();
    const QList<QByteArray> saved = ReadAll(dir.filePath(QStringLiteral("saved.TKX"))).split('\n');
    ASSERT_GT(saved.size(), 6);
    // The saved seventh line must hold the whole edited name, however long.
    EXPECT_TRUE(saved[6] == "PlayerOneName=" + expected.toUtf8()) << "saved whole, as edited";
    EXPECT_EQ(Form1->Label5->Caption(), expected + QStringLiteral("'s Score"));
}

// Lengths are taken on both sides of kWholeTextLength and far beyond it, each crossed with every
// edit.
INSTANTIATE_TEST_SUITE_P(Lengths, LongName,
                         ::testing::Combine(::testing::Values(qsizetype(1'000), kWholeTextLength, kWholeTextLength + 1,
                                                              qsizetype(1'000'000)),
                                            ::testing::ValuesIn(kLongNameEdits)));

// A name typed or pasted into the field stops at the length it holds whole.
TEST(LongNameTyped, StopsAtTheLengthTheFieldHoldsWhole)
{
    CreateGameWindows();
    frmops->Show();
    QLineEdit* edit = LineEditOf(frmops->P1Name);
    // The field holds one character less than its limit, so of "XYZ" only X fits.
    frmops->P1Name->SetText(QString(kWholeTextLength - 1, u'W'));
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("XYZ"));
    EXPECT_EQ(frmops->P1Name->Text(), QString(kWholeTextLength - 1, u'W') + u'X');
    // Pasting twice the limit into the full field keeps its length at kWholeTextLength and shows
    // no excerpt.
    Paste(frmops->P1Name, QString(kWholeTextLength * 2, u'P'), 0);
    EXPECT_EQ(frmops->P1Name->Text().size(), kWholeTextLength);
    EXPECT_FALSE(frmops->P1Name->ShowsExcerpt());
}
