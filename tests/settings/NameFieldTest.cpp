// A name is one line: text pasted into a name field with line breaks in
// it keeps none of them, so every game saved with that name loads back.

#include "support/GameWindows.h"
#include "support/TestFiles.h"

#include "components/Classes.h"
#include "components/StdCtrls.h"
#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>

using Testing::ModalAnswer;

namespace {

QLineEdit* LineEditOf(TEdit* field) { return static_cast<QLineEdit*>(field->Widget()); }

// Pastes the text with Ctrl+V, as a player does, where the cursor stands.
void Paste(TEdit* field, const QString& text, int cursor)
{
    QApplication::clipboard()->setText(text);
    QLineEdit* edit = LineEditOf(field);
    edit->setFocus();
    edit->setCursorPosition(cursor);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

struct PasteCase {
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
    int cursorAfter;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.pasted)); }

class PastedName : public ::testing::TestWithParam<PasteCase> {
protected:
    void SetUp() override
    {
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
    EXPECT_EQ(LineEditOf(frmops->P1Name)->text(), QString::fromUtf8(c.after)) << "the field shows what it holds";
    EXPECT_EQ(LineEditOf(frmops->P1Name)->cursorPosition(), c.cursorAfter) << "the cursor stays after the pasted text";
}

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
    frmops->P1Name->SetText({});
    frmops->P2Name->SetText({});
    Paste(frmops->P1Name, QStringLiteral("Ann\nLee"), 0);
    Paste(frmops->P2Name, QStringLiteral("Bob\r\n"), 0);

    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("pasted")), 0});
    Form1->MenuItem14->Click();
    TStringList saved;
    saved.LoadFromFile(dir.filePath(QStringLiteral("pasted.TKX")));
    EXPECT_EQ(saved.Count(), 23);

    frmops->P1Name->SetText(QStringLiteral("x"));
    frmops->P2Name->SetText(QStringLiteral("y"));
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("pasted.TKX")), 0});
    Form1->MenuItem15->Click();
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{}) << "no \"Error: Corrupt  file.\"";
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(frmops->P2Name->Text(), QStringLiteral("Bob"));
    EXPECT_EQ(Form1->Label7->Caption(), QStringLiteral("Bob's Score"));
}

}  // namespace
