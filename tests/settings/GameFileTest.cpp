// File > Save and File > Load: the 23-line game file, its name, and what a
// load applies, in which order, and where it stops.

#include "support/GameWindows.h"
#include "support/TestFiles.h"

#include "components/Classes.h"
#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/GameFile.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ostream>

#include <sys/resource.h>

using Testing::ModalAnswer;
using Testing::ModalKind;

namespace {

// The exact 23 lines a save writes right after CreateGameWindows, with each line ending in "\n",
// the last line included. Besides the byte-for-byte check, LoadedCounter splits it on '\n' with
// empty parts skipped. That gives entries 0 to 22, so index 1 is GameTime, index 5 is
// PlayerOneScore, index 14 is PlayerTwoScore and index 22 is Level.
const char* const kInitialFile =
    "[General]\n"
    "GameTime=0\n"
    "BallColour=clAqua\n"
    "Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2\n"
    "[Player1]\n"
    "PlayerOneScore=0\n"
    "PlayerOneName=Player 1\n"
    "PlayerOneAuto=FALSE\n"
    "PlayerOnePosition=2\n"
    "PlayerOneColour=clLime\n"
    "PlayerOneDown=65\n"
    "PlayerOneUp=81\n"
    "PlayerOneSize=5\n"
    "[Player2]\n"
    "PlayerTwoScore=0\n"
    "PlayerTwoName=Player 2\n"
    "PlayerTwoAuto=FALSE\n"
    "PlayerTwoPosition=2\n"
    "PlayerTwoColour=clRed\n"
    "PlayerTwoDown=40\n"
    "PlayerTwoUp=38\n"
    "PlayerTwoSize=5\n"
    "Level=1\n";

// Every value differs from the one the game starts with, so each row's
// effect can be seen.
const QStringList kLoaded = {
    "[General]",           "GameTime=12",         "BallColour=clYellow",   "Obstacles=whatever",
    "[Player1]",           "PlayerOneScore=4",    "PlayerOneName=Ann",     "PlayerOneAuto=TRUE",
    "PlayerOnePosition=3", "PlayerOneColour=clBlue", "PlayerOneDown=83",   "PlayerOneUp=87",
    "PlayerOneSize=7",     "[Player2]",           "PlayerTwoScore=6",      "PlayerTwoName=Bob",
    "PlayerTwoAuto=1",     "PlayerTwoPosition=4", "PlayerTwoColour=clWhite", "PlayerTwoDown=76",
    "PlayerTwoUp=79",      "PlayerTwoSize=3",     "Level=3",
};

// The rows of a load in their order of application, each with the test
// that its effect (of kLoaded) is there.
struct Row {
    // A zero-based index into the file's lines, the same index kLoaded uses: 0 is "[General]" and
    // 22 is "Level=3".
    int line;
    // Reads the game's globals and both forms, and returns true only when that line's kLoaded
    // value shows there.
    bool (*applied)();
};

const Row kRows[] = {
    {1, [] { return Form1->LblTimeUsed->Caption() == QLatin1String("12"); }},
    {2, [] { return Form1->Ball->Brush().Color() == clYellow && frmops->BallColor->ItemIndex() == 6; }},
    {22, [] { return Form1->MenuItem10->Checked() && Form1->Timer1->Interval() == 50 && LevelSpeed == 40; }},
    {5, [] { return Form1->LblP1Score->Caption() == QLatin1String("4"); }},
    {6, [] { return frmops->P1Name->Text() == QLatin1String("Ann") && Form1->Label5->Caption() == QLatin1String("Ann's Score"); }},
    {7, [] { return frmops->P1Auto->Checked(); }},
    {8, [] { return frmops->P1IQ->Position() == 3; }},
    {9, [] { return Form1->Paddle1->Color() == clBlue && frmops->P1Color->ItemIndex() == 6; }},
    {10, [] { return P1DownKey == 83 && P1DownCustomKey == 83 && frmops->P1Down->ItemIndex() == 10; }},
    {11, [] { return P1UpKey == 87 && P1UpCustomKey == 87 && frmops->P1Up->ItemIndex() == 10; }},
    {12, [] { return frmops->P1Size->Value() == 7 && Form1->Paddle1->Height() == 84 && frmops->TestPaddle1->Height() == 84; }},
    {14, [] { return Form1->LblP2Score->Caption() == QLatin1String("6"); }},
    {15, [] { return frmops->P2Name->Text() == QLatin1String("Bob") && Form1->Label7->Caption() == QLatin1String("Bob's Score"); }},
    {16, [] { return frmops->P2Auto->Checked(); }},
    {17, [] { return frmops->P2IQ->Position() == 4; }},
    {18, [] { return Form1->Paddle2->Color() == clWhite && frmops->P2Color->ItemIndex() == 6; }},
    {19, [] { return P2DownKey == 76 && P2DownCustomKey == 76 && frmops->P2Down->ItemIndex() == 5; }},
    {20, [] { return P2UpKey == 79 && P2UpCustomKey == 79 && frmops->P2Up->ItemIndex() == 5; }},
    {21, [] { return frmops->P2Size->Value() == 3 && Form1->Paddle2->Height() == 36 && frmops->TestPaddle2->Height() == 36; }},
};

// The lines of the rows whose effects are there, in order of application.
std::vector<int> AppliedLines()
{
    // The rows are checked in kRows order, so a result equal to FirstRows(n) means the first n
    // rows took effect and no later one did.
    std::vector<int> lines;
    for (const Row& row : kRows)
        if (row.applied()) lines.push_back(row.line);
    return lines;
}

// The first n rows' lines.
std::vector<int> FirstRows(int n)
{
    // n must not exceed std::size(kRows); the loop does not check it.
    std::vector<int> lines;
    for (int i = 0; i < n; ++i) lines.push_back(kRows[i].line);
    return lines;
}

// Every line gets the break, the last one too, so Joined(kLoaded) has the same shape as
// kInitialFile. Passing "\r\n" gives a CRLF file.
QByteArray Joined(const QStringList& lines, const char* lineBreak = "\n")
{
    QByteArray bytes;
    // Each line goes in as UTF-8, the same encoding the saved "Zoë" name shows in the file.
    for (const QString& line : lines) bytes += line.toUtf8() + lineBreak;
    return bytes;
}

// Gives each test a new temporary folder and a new set of game windows. It drives Save and Load
// through their menu items, answering the file dialogs with scripted replies.
class GameFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateGameWindows takes the folder with a trailing '/'. Without a valid folder there is
        // nowhere for the test files to go.
        ASSERT_TRUE(dir.isValid());
        CreateGameWindows(dir.path() + u'/');
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // The reply must be queued before the click, because the click opens the modal save dialog at
    // once and that dialog takes the next queued answer.
    void Save(ModalAnswer answer)
    {
        boxes.Then(answer);
        Form1->MenuItem14->Click();
    }
    // OK with a name is the only reply that writes a file. Closed and Cancel write nothing, as
    // DismissedSaveDialogWritesNothing checks.
    void SaveAs(const QString& name) { Save({TModalResult::OK, name, 0}); }

    void Load(ModalAnswer answer)
    {
        boxes.Then(answer);
        Form1->MenuItem15->Click();
    }
    void LoadFile(const QString& name) { Load({TModalResult::OK, name, 0}); }
    // The file is always named in.TKX, so each LoadLines call in a test overwrites the last one
    // and loads it again.
    void LoadLines(const QStringList& lines)
    {
        WriteAll(Path("in.TKX"), Joined(lines));
        LoadFile(Path("in.TKX"));
    }

    // Keeps only the error boxes from everything the scripted boxes recorded. Plain messages such
    // as "Error: Corrupt  file." come from boxes.Messages() instead.
    std::vector<QString> Errors() const
    {
        std::vector<QString> texts;
        for (const auto& r : boxes.Seen())
            if (r.kind == ModalKind::Error) texts.push_back(r.text);
        return texts;
    }
    // The error box's text for a message.
    static QString ErrorBox(const QString& message) { return ErrorBoxText(message); }

    // Removed when the fixture is destroyed, taking every file a test wrote with it.
    QTemporaryDir dir;
    // Replays the queued answers in order and records each dialog or box that was shown, with its
    // kind, title, text and file name.
    ScriptedBoxes boxes;
};

}  // namespace

// ---- saving ----

TEST_F(GameFile, SaveRightAfterStartUpWritesThe23LinesByteForByte)
{
    // No extension is given, so the file is written as game.TKX.
    SaveAs(Path("game"));
    EXPECT_EQ(ReadAll(Path("game.TKX")), QByteArray(kInitialFile));
    EXPECT_TRUE(boxes.Messages().empty()) << "nothing is shown when the file has been written";
    EXPECT_TRUE(Errors().empty());
    // The save dialog is the only thing shown; a successful save shows no message.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, ModalKind::SaveFile);
    EXPECT_EQ(boxes.Seen()[0].title, QStringLiteral("Save Game As"));
}

// The save reads the labels, the colours, the globals and the options fields as they are, with no
// range checks. "abc" is written as a score, -3 as a skill and 255 as a key. A colour with a name
// is written by its name (0x8000000F becomes clBtnFace), and any other colour as "$" and eight hex
// digits. The level is 3 because only MenuItem10 stays checked. Setting a field without pressing
// OK is enough.
TEST_F(GameFile, SaveReadsTheGameAsItStandsAlsoWithoutOptionsOk)
{
    Form1->LblTimeUsed->SetCaption("37");
    Form1->LblP1Score->SetCaption("abc");
    Form1->Ball->Brush().SetColor(0x00C0C0C0);
    Form1->Paddle1->SetColor(0x00563412);
    Form1->Paddle2->SetColor(TColor(0x8000000F));
    frmops->P1Name->SetText("");
    frmops->P2Name->SetText("  =Zoë=");
    frmops->P1Auto->SetChecked(true);
    frmops->P1IQ->SetPosition(-3);
    frmops->P2IQ->SetPosition(9);
    frmops->P1Size->SetValue(8);
    P1DownKey = 255;
    P2UpKey = 0;
    Form1->MenuItem11->SetChecked(false);
    Form1->MenuItem10->SetChecked(true);
    // A size of 8 is saved, but the paddle keeps its old height, because a save applies nothing.
    const int paddleHeight = Form1->Paddle1->Height();

    SaveAs(Path("game"));
    EXPECT_EQ(ReadAll(Path("game.TKX")), QByteArray("[General]\n"
                                                    "GameTime=37\n"
                                                    "BallColour=clSilver\n"
                                                    "Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2\n"
                                                    "[Player1]\n"
                                                    "PlayerOneScore=abc\n"
                                                    "PlayerOneName=\n"
                                                    "PlayerOneAuto=TRUE\n"
                                                    "PlayerOnePosition=-3\n"
                                                    "PlayerOneColour=$00563412\n"
                                                    "PlayerOneDown=255\n"
                                                    "PlayerOneUp=81\n"
                                                    "PlayerOneSize=8\n"
                                                    "[Player2]\n"
                                                    "PlayerTwoScore=0\n"
                                                    "PlayerTwoName=  =Zo\xc3\xab=\n"
                                                    "PlayerTwoAuto=FALSE\n"
                                                    "PlayerTwoPosition=9\n"
                                                    "PlayerTwoColour=clBtnFace\n"
                                                    "PlayerTwoDown=40\n"
                                                    "PlayerTwoUp=0\n"
                                                    "PlayerTwoSize=5\n"
                                                    "Level=3\n"));
    EXPECT_EQ(Form1->Paddle1->Height(), paddleHeight) << "saving changes nothing in the game";
}

// GameFileLines() builds the lines without writing a file, and Strings(22) is the Level line.
TEST_F(GameFile, LevelNumberFollowsTheCheckedItem)
{
    struct Case {
        bool beginner, intermediant, expert;
        const char* level;
    };
    // Later tests override earlier ones: Intermediant over Expert over Beginner.
    const Case cases[] = {{true, false, false, "Level=1"}, {false, true, false, "Level=2"},
                          {false, false, true, "Level=3"}, {true, false, true, "Level=3"},
                          {false, true, true, "Level=2"},  {false, false, false, "Level=0"}};
    // The menu items: MenuItem11 is level 1, MenuItem9 level 2 and MenuItem10 level 3. With none
    // of them checked, the line reads "Level=0".
    for (const Case& c : cases) {
        Form1->MenuItem11->SetChecked(c.beginner);
        Form1->MenuItem9->SetChecked(c.intermediant);
        Form1->MenuItem10->SetChecked(c.expert);
        EXPECT_EQ(GameFileLines().Strings(22), QLatin1String(c.level));
    }
}

// One save through the dialog: the name typed, the single file expected on disk, and the stem the
// dialog holds afterwards.
struct NameCase {
    const char* chosen;   // in the dialog, below the test's folder
    const char* written;  // the file that appears
    const char* kept;     // the dialog's name afterwards
};

// gtest prints a parameter with this overload, so a failure names the case by the name that was
// typed.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.chosen; }

class SaveName : public ::testing::TestWithParam<NameCase> {};

// The rule once took ".TKX" out of folder names too: "a.TKXb/g" wrote
// "ab/g.TKX", in a folder the player never chose. It changes the file's
// own name only.
TEST_P(SaveName, EveryUpperAndTheFirstLowerExtensionGoTwiceThenTkxIsAppended)
{
    // A folder of its own for each case, so the file listing below sees only what this save wrote.
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    // The dialog takes names in folders that exist.
    for (const char* folder : {"oldfiles", "old.TKXfiles", "ab", "a.TKXb", "x.tkx", "x"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    // Not the fixture's boxes, because this suite does not use GameFile.
    ScriptedBoxes boxes;
    const QString root = dir.path() + u'/';
    boxes.Then(ModalAnswer{TModalResult::OK, root + QString::fromUtf8(GetParam().chosen), 0});
    Form1->MenuItem14->Click();

    // The dialog keeps the stem, not the written name, so confirming it again writes the same
    // file.
    EXPECT_EQ(Form1->SaveDialog1->FileName(), root + QString::fromUtf8(GetParam().kept));
    EXPECT_EQ(ReadAll(root + QString::fromUtf8(GetParam().written)), QByteArray(kInitialFile));
    QStringList files;
    // Hidden files are listed too, so a stray ".TKX" with an empty stem would fail the check.
    QDirIterator all(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) files << all.next();
    EXPECT_EQ(files, QStringList{root + QString::fromUtf8(GetParam().written)});
}

// Only the last part of the path is renamed. In two passes, each pass removes every ".TKX" and the
// first ".tkx", and ".TKX" is then appended. For example, "x.tkx.tkx.tkx" becomes "x.tkx.tkx" and
// then "x.tkx". "a.T.TKXKX" becomes "a.TKX" and then "a". Mixed case such as ".Tkx" is kept.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveName,
    ::testing::Values(NameCase{"game", "game.TKX", "game"}, NameCase{"game.TKX", "game.TKX", "game"},
                      NameCase{"game.tkx", "game.TKX", "game"}, NameCase{"game.Tkx", "game.Tkx.TKX", "game.Tkx"},
                      NameCase{"game.tKX", "game.tKX.TKX", "game.tKX"},
                      NameCase{"x.tkx.tkx.tkx", "x.tkx.TKX", "x.tkx"}, NameCase{"game.TKX.bak", "game.bak.TKX", "game.bak"},
                      NameCase{"my.TKX.TKX", "my.TKX", "my"}, NameCase{"a.T.TKXKX", "a.TKX", "a"},
                      NameCase{"old.TKXfiles/g", "old.TKXfiles/g.TKX", "old.TKXfiles/g"},
                      NameCase{"a.TKXb/g", "a.TKXb/g.TKX", "a.TKXb/g"},
                      NameCase{"x.tkx/g.tkx", "x.tkx/g.TKX", "x.tkx/g"},
                      NameCase{"x.tkx/g.TKX.tkx", "x.tkx/g.TKX", "x.tkx/g"}));

// Calls the rule directly, covering edges the dialog cannot reach. A name ending in '/' keeps its
// folder part. "/.TKX" leaves "/". An empty name, or one made only of extensions, gives "".
TEST(SaveNameRule, StemOfEveryExample)
{
    const std::pair<const char*, const char*> cases[] = {
        {"game", "game"},           {"game.TKX", "game"},       {"game.tkx", "game"},
        {"game.Tkx", "game.Tkx"},   {"x.tkx.tkx.tkx", "x.tkx"}, {"game.TKX.bak", "game.bak"},
        {"my.TKX.TKX", "my"},       {"/home/u/old.TKXfiles/g", "/home/u/old.TKXfiles/g"},
        {"/a.tkx/b.TKX/g.tkx", "/a.tkx/b.TKX/g"}, {"dir.TKX/", "dir.TKX/"}, {"/.TKX", "/"},
        {"a.T.TKXKX", "a"},         {"", ""},                   {".TKX.tkx.TKX.tkx.TKX", ""},
        {"a.t.tkxkx", "a"},         {"a.tkx.TKX.tkx", "a"},
    };
    // Streaming the name into the failure message shows which case broke, since the loop runs them
    // all in one test.
    for (const auto& [name, stem] : cases) EXPECT_EQ(GameFileStem(QString::fromUtf8(name)), QLatin1String(stem)) << name;
}

TEST_F(GameFile, DialogOpensShowingTheStemAndConfirmingItWritesTheSameFileAgain)
{
    // Typed with the extension; the dialog afterwards holds the stem Path("game").
    SaveAs(Path("game.TKX"));
    Form1->LblTimeUsed->SetCaption("5");
    // Confirms exactly what the dialog holds. The single-file check below shows this wrote
    // game.TKX again, not game.TKX.TKX.
    Save({TModalResult::OK, Form1->SaveDialog1->FileName(), 0});
    ASSERT_EQ(boxes.Seen().size(), 2u);
    // The second dialog opened showing the stem, not the full file name.
    EXPECT_EQ(boxes.Seen()[1].fileName, Path("game"));
    EXPECT_TRUE(ReadAll(Path("game.TKX")).contains("GameTime=5\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"game.TKX"});
}

// A dismissed dialog leaves an empty name (Cancel) or the stem of the last
// save (Escape, close box); writing there would make ".TKX" or replace a
// file that the user kept.
TEST_F(GameFile, DismissedSaveDialogWritesNothing)
{
    SaveAs(Path("kept"));
    const QByteArray kept = ReadAll(Path("kept.TKX"));
    Form1->LblTimeUsed->SetCaption("99");

    // Closed leaves the stem of the last save in the dialog.
    Save({TModalResult::Closed, {}, 0});
    EXPECT_EQ(Form1->SaveDialog1->FileName(), Path("kept"));
    // Cancel empties the name, and the Closed that follows then has an empty name, which must not
    // be written as ".TKX".
    Save({TModalResult::Cancel, {}, 0});
    EXPECT_EQ(Form1->SaveDialog1->FileName(), QString());
    Save({TModalResult::Closed, {}, 0});

    EXPECT_EQ(ReadAll(Path("kept.TKX")), kept);
    // A relative path, so this looks in the working folder, where an empty stem would land.
    EXPECT_FALSE(QFile::exists(".TKX"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.TKX"});
    EXPECT_TRUE(Errors().empty());
}

// A folder with the target's name makes the file impossible to create.
TEST_F(GameFile, FileThatCannotBeCreatedGoesToTheErrorBoxAndTheDialogKeepsTheStem)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("game.TKX"));
    SaveAs(Path("game"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], ErrorBox(QStringLiteral("Unable to create file \"%1\"").arg(Path("game.TKX"))));
    // After the failure the dialog holds the stem, just as after a successful save.
    EXPECT_EQ(Form1->SaveDialog1->FileName(), Path("game"));
    EXPECT_TRUE(QFileInfo(Path("game.TKX")).isDir());
}

// A full disk, made real with a file-size limit: the error box says so
// and the game file saved before is still whole.
TEST_F(GameFile, WriteThatFailsGoesToTheErrorBoxAndKeepsTheOldFile)
{
    SaveAs(Path("game"));
    const QByteArray before = ReadAll(Path("game.TKX"));
    frmops->P1Name->SetText(QString(4000, u'x'));

    // Without this, going past the size limit would raise SIGXFSZ and stop the test process.
    // Ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // 1024 bytes is enough for the normal file but not for one with a 4000-character name, so only
    // this second save runs out of room.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveAs(Path("game"));
    // The limit is restored before any later assertion can end the test early and leave it in
    // place.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);

    ASSERT_EQ(Errors().size(), 1u);
    // Only the start is compared, because the text after ": " is the system's reason for the
    // failure.
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Unable to write file \"%1\": ").arg(Path("game.TKX"))))
        << Errors()[0].toStdString();
    EXPECT_EQ(ReadAll(Path("game.TKX")), before);
    // The folder still holds only the old file, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"game.TKX"});
}

TEST_F(GameFile, NameInAFolderThatDoesNotExistIsRefusedByTheDialog)
{
    // The folder "nowhere" does not exist under the test folder.
    SaveAs(Path("nowhere/game"));
    // The refusal comes as a plain message naming the folder, not as an error box.
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{QStringLiteral("The folder \"%1\" does not exist.").arg(Path("nowhere"))});
    EXPECT_EQ(Form1->SaveDialog1->FileName(), Path("nowhere/game")) << "the chosen name is kept";
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(QFile::exists(Path("nowhere")));
}

// ---- loading ----

TEST_F(GameFile, SavedFileLoadsBackEverySetting)
{
    // Each value set here differs from the one set after the save. Level 2 comes from MenuItem9
    // with MenuItem11 cleared.
    frmops->P1Name->SetText("Ann Lee");
    frmops->P2Name->SetText("Bob");
    frmops->P1Auto->SetChecked(true);
    frmops->P2IQ->SetPosition(4);
    frmops->P1Size->SetValue(9);
    frmops->P2Size->SetValue(2);
    Form1->Ball->Brush().SetColor(clWhite);
    Form1->Paddle1->SetColor(0x00336699);
    Form1->Paddle2->SetColor(clBlack);
    P1UpKey = 87;
    P2DownKey = 98;
    Form1->MenuItem11->SetChecked(false);
    Form1->MenuItem9->SetChecked(true);
    Form1->LblTimeUsed->SetCaption("14");
    Form1->LblP2Score->SetCaption("3");
    SaveAs(Path("round"));
    const QByteArray saved = ReadAll(Path("round.TKX"));

    // Back to other values, then load.
    frmops->P1Name->SetText("x");
    frmops->P2Name->SetText("y");
    frmops->P1Auto->SetChecked(false);
    frmops->P2IQ->SetPosition(1);
    frmops->P1Size->SetValue(1);
    frmops->P2Size->SetValue(1);
    Form1->Ball->Brush().SetColor(clRed);
    Form1->Paddle1->SetColor(clRed);
    Form1->Paddle2->SetColor(clRed);
    P1UpKey = P2DownKey = 1;
    Form1->MenuItem9->SetChecked(false);
    Form1->MenuItem10->SetChecked(true);
    Form1->LblTimeUsed->SetCaption("0");
    Form1->LblP2Score->SetCaption("0");
    // Every value set since the save must be replaced by the file's value.
    LoadFile(Path("round.TKX"));

    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(Form1->Label5->Caption(), QStringLiteral("Ann Lee's Score"));
    EXPECT_EQ(Form1->Label7->Caption(), QStringLiteral("Bob's Score"));
    EXPECT_TRUE(frmops->P1Auto->Checked());
    EXPECT_EQ(frmops->P2IQ->Position(), 4);
    EXPECT_EQ(frmops->P1Size->Value(), 9);
    // Sizes 9 and 2 give heights 108 and 24, that is, 12 pixels for each step of size.
    EXPECT_EQ(Form1->Paddle1->Height(), 108);
    EXPECT_EQ(Form1->Paddle2->Height(), 24);
    EXPECT_EQ(Form1->Ball->Brush().Color(), clWhite);
    EXPECT_EQ(Form1->Paddle1->Color(), 0x00336699);
    EXPECT_EQ(Form1->Paddle2->Color(), clBlack);
    EXPECT_EQ(P1UpKey, 87);
    EXPECT_EQ(P1UpCustomKey, 87);
    EXPECT_EQ(P2DownKey, 98);
    // 65 comes from the file's untouched PlayerOneDown line. The load sets the custom keys as well
    // as the keys.
    EXPECT_EQ(P1DownCustomKey, 65);
    EXPECT_TRUE(Form1->MenuItem9->Checked());
    EXPECT_FALSE(Form1->MenuItem10->Checked());
    EXPECT_FALSE(Form1->MenuItem11->Checked());
    // Level 2 gives a timer interval of 75 and a LevelSpeed of 22.
    EXPECT_EQ(Form1->Timer1->Interval(), 75);
    EXPECT_EQ(LevelSpeed, 22);
    EXPECT_EQ(Form1->LblTimeUsed->Caption(), QStringLiteral("14"));
    EXPECT_EQ(Form1->LblP2Score->Caption(), QStringLiteral("3"));
    // After a load, each colour and key list shows its last entry, "Choose...", rather than a
    // named choice.
    for (TComboBox* list : {frmops->BallColor, frmops->P1Color, frmops->P2Color, frmops->P1Up, frmops->P1Down,
                            frmops->P2Up, frmops->P2Down}) {
        EXPECT_EQ(list->Text(), QStringLiteral("Choose...")) << list->Name().toStdString();
        EXPECT_EQ(list->ItemIndex(), list->Items().size() - 1) << list->Name().toStdString();
    }

    // And a save of what was loaded gives the same file.
    SaveAs(Path("again"));
    // A save of the loaded state gives the same bytes back.
    EXPECT_EQ(ReadAll(Path("again.TKX")), saved);
}

TEST_F(GameFile, EveryRowIsAppliedInItsOrder)
{
    // Every line of kLoaded differs from the starting value, so each row's check can only pass if
    // its line was applied.
    LoadLines(kLoaded);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(AppliedLines(), FirstRows(std::size(kRows)));
}

// Sets match state that the file has no line for, so any of it changing would show that the load
// reset the match.
TEST_F(GameFile, LoadLeavesTheMatchAlone)
{
    TickCounter = 13;
    BallSpeedX = 7;
    Form1->Timer1->SetEnabled(true);
    Form1->Ball->SetLeft(100);
    Form1->Paddle1->SetTop(20);
    KeyCaptureMode = 2;
    LoadLines(kLoaded);
    EXPECT_EQ(TickCounter, 13);
    EXPECT_EQ(BallSpeedX, 7);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Ball->Left(), 100);
    // The height goes from 60 (size 5) to 84 (size 7) while Top stays at 20.
    EXPECT_EQ(Form1->Paddle1->Top(), 20) << "the paddle grows from its top edge";
    EXPECT_EQ(KeyCaptureMode, 2);
}

// One text written into three lines: GameTime, PlayerOneScore and PlayerTwoScore. It gives the
// counter values expected afterwards: score when taken is true, and time, which must be 13 when
// the text does not fit.
struct CounterCase {
    const char* text;  // the value of the time and both score lines
    bool taken;        // whether the counters go on from it
    std::int32_t score;
    std::uint32_t time;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.text; }

class LoadedCounter : public ::testing::TestWithParam<CounterCase> {
protected:
    // The temporary folder is not checked for validity here, unlike in the GameFile fixture.
    void SetUp() override { CreateGameWindows(dir.path() + u'/'); }
    QTemporaryDir dir;
};

// A loaded score showed the file's number, but the next goal counted on
// from the old counter. A whole number that fits goes into the counter;
// the label keeps the file's text, so a save gives the file back.
TEST_P(LoadedCounter, WholeNumberThatFitsSetsTheCounterAndTheLabelKeepsTheText)
{
    const CounterCase& c = GetParam();
    // Starting counters that no case's file holds, so a counter left unchanged is easy to tell
    // apart.
    P1Score = 11;
    P2Score = 12;
    TimeUsed = 13;
    // After the split, entries 1, 5 and 14 are the GameTime and two score lines, as in
    // kInitialFile.
    QStringList lines = QString::fromUtf8(kInitialFile).split(u'\n', Qt::SkipEmptyParts);
    const QString text = QString::fromUtf8(c.text);
    lines[1] = "GameTime=" + text;
    lines[5] = "PlayerOneScore=" + text;
    lines[14] = "PlayerTwoScore=" + text;
    const QByteArray file = Joined(lines);
    WriteAll(dir.filePath("c.TKX"), file);
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath("c.TKX"), 0});
    Form1->MenuItem15->Click();

    EXPECT_EQ(P1Score, c.taken ? c.score : 11);
    EXPECT_EQ(P2Score, c.taken ? c.score : 12);
    EXPECT_EQ(TimeUsed, c.time);
    for (TLabel* label : {Form1->LblTimeUsed, Form1->LblP1Score, Form1->LblP2Score})
        EXPECT_EQ(label->Caption(), text) << label->Name().toStdString();
    // The labels keep the text as written (" +7", "$10"), so the lines built for a save match the
    // file that was loaded.
    EXPECT_EQ(GameFileLines().Lines(), lines) << "a save right after the load gives the file back";
}

// A leading space and a "+" are accepted, and "$" marks hex ("$10" is 16). A trailing space is
// rejected. "-1" and "$FFFFFFFF" both read as -1: that fits the signed score but not the time, so
// the time stays 13. 2147483648 is one past the largest signed 32-bit value and fits neither.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadedCounter,
    ::testing::Values(CounterCase{"5", true, 5, 5}, CounterCase{"0", true, 0, 0}, CounterCase{" +7", true, 7, 7},
                      CounterCase{"$10", true, 16, 16}, CounterCase{"2147483647", true, 2147483647, 2147483647u},
                      // Fits a score, not the unsigned time.
                      CounterCase{"-1", true, -1, 13}, CounterCase{"$FFFFFFFF", true, -1, 13},
                      // No whole number: shown as it is, counters unchanged.
                      CounterCase{"2147483648", false, 0, 13}, CounterCase{"abc", false, 0, 13},
                      CounterCase{"", false, 0, 13}, CounterCase{"5 ", false, 0, 13}));

// With the options dialog open, its OK after a load brought back the
// colours from before the load. The shown dialog takes the loaded colours
// into its colour dialogs and previews, and its OK keeps them.
TEST_F(GameFile, LoadWhileTheOptionsDialogIsShownKeepsTheLoadedColoursOnOk)
{
    // Shown, so the load also has to update the dialog's colour dialogs and preview shapes.
    frmops->Show();
    LoadLines(kLoaded);
    EXPECT_EQ(frmops->ColorDialog3->Color(), clYellow);
    EXPECT_EQ(frmops->ColorDialog1->Color(), clBlue);
    EXPECT_EQ(frmops->ColorDialog2->Color(), clWhite);
    EXPECT_EQ(frmops->TestBall->Brush().Color(), clYellow);
    EXPECT_EQ(frmops->TestPaddle1->Color(), clBlue);
    EXPECT_EQ(frmops->TestPaddle2->Color(), clWhite);
    // The preview paddle follows the loaded size: 7 times 12 is 84.
    EXPECT_EQ(frmops->TestPaddle1->Height(), 84);

    // OK writes the dialog back to the game, so any value it did not take from the load would undo
    // that load here.
    frmops->Ok->Click();
    EXPECT_EQ(Form1->Ball->Brush().Color(), clYellow);
    EXPECT_EQ(Form1->Paddle1->Color(), clBlue);
    EXPECT_EQ(Form1->Paddle2->Color(), clWhite);
    EXPECT_EQ(Form1->Paddle1->Height(), 84);
    EXPECT_EQ(Form1->Paddle2->Height(), 36);
    EXPECT_EQ(P1DownKey, 83);
    EXPECT_EQ(AppliedLines(), FirstRows(std::size(kRows))) << "OK keeps every loaded setting";
}

TEST_F(GameFile, CrLfFileAndLinesAfterLine22LoadTheSame)
{
    QStringList lines = kLoaded;
    // Lines after index 22 are never read, even a second "[General]" with another level or a
    // control character.
    lines << "[General]" << "Level=1" << "garbage \x01 that is never read";
    // "\r\n" breaks still give the same values, so no "\r" is left on the end of a value.
    WriteAll(Path("crlf.TKX"), Joined(lines, "\r\n"));
    LoadFile(Path("crlf.TKX"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(AppliedLines(), FirstRows(std::size(kRows)));
}

TEST_F(GameFile, FileIsReadWhateverItsNameOrExtension)
{
    // No extension and a space in the name; the load does not go by the name.
    WriteAll(Path("no extension"), Joined(kLoaded));
    LoadFile(Path("no extension"));
    EXPECT_EQ(AppliedLines(), FirstRows(std::size(kRows)));
}

// A list's own change handler may open a colour or key-capture dialog; the
// load selects "Choose..." without running it.
TEST_F(GameFile, LoadPopsUpNoColourOrKeyDialog)
{
    // Counts runs of the replaced OnChange handlers. Any run would also open a colour dialog that
    // the boxes record.
    int runs = 0;
    TComboBox* lists[] = {frmops->BallColor, frmops->P1Color, frmops->P2Color, frmops->P1Up,
                          frmops->P1Down,    frmops->P2Up,    frmops->P2Down};
    for (TComboBox* list : lists)
        list->OnChange = [&runs](TObject*) {
            ++runs;
            frmops->ColorDialog1->Execute();
        };
    LoadLines(kLoaded);
    EXPECT_EQ(runs, 0);
    // No colour dialog was opened by any other path either.
    for (const auto& r : boxes.Seen()) EXPECT_NE(r.kind, ModalKind::Color);
    // The key-capture window SelectKey is neither marked visible nor shown as a widget.
    EXPECT_FALSE(SelectKey->Visible() && SelectKey->Widget()->isVisible());
    // The handlers are back for the user's own choices (text written by
    // the program runs none, so a keystroke does it).
    QTest::keyClick(static_cast<QComboBox*>(frmops->P1Color->Widget())->lineEdit(), Qt::Key_X);
    EXPECT_EQ(runs, 1);
}

// One line replaced in kLoaded: its index, the whole new line text, and a check of how that text
// was applied.
struct ValueCase {
    int line;
    const char* text;  // the whole line
    bool (*holds)();
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.text; }

class LoadedValue : public ::testing::TestWithParam<ValueCase> {
protected:
    void SetUp() override { CreateGameWindows(dir.path() + u'/'); }
    QTemporaryDir dir;
};

// Only the first "Key=" anywhere in the line is removed, and the match is case-sensitive. "x
// GameTime=5" leaves "x 5", "gametime=5" is kept whole, and a doubled key keeps its second copy in
// the value.
TEST_P(LoadedValue, TakesItsOwnKeyOutOnceAndAppliesTheRest)
{
    ScriptedBoxes boxes;
    QStringList lines = kLoaded;
    lines[GetParam().line] = QString::fromUtf8(GetParam().text);
    WriteAll(dir.filePath("v.TKX"), Joined(lines));
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath("v.TKX"), 0});
    Form1->MenuItem15->Click();
    // An error box would mean this line was rejected, not applied.
    for (const auto& r : boxes.Seen()) EXPECT_NE(r.kind, ModalKind::Error) << r.text.toStdString();
    EXPECT_TRUE(GetParam().holds());
    // Row 21 is the last one applied, so its effect shows that the load did not stop after the
    // changed line.
    EXPECT_TRUE(kRows[std::size(kRows) - 1].applied()) << "the load went on to its end";
}

// Level values other than 1, 2 and 3 give level 1, and "$3" reads as 3. Sizes are held to 1 to 10
// and skills to 1 to 4. Any number other than zero, or "true" in any case, counts as checked.
// Colour names ignore case and are saved in their canonical form. A key takes the low 8 bits of
// the value and its custom key the low 16: 321 gives 65 and 321, -1 gives 255 and 65535, and 65617
// gives 81 twice.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadedValue,
    ::testing::Values(
        ValueCase{1, "12", [] { return Form1->LblTimeUsed->Caption() == QLatin1String("12"); }},
        ValueCase{1, "gametime=5", [] { return Form1->LblTimeUsed->Caption() == QLatin1String("gametime=5"); }},
        ValueCase{1, "x GameTime=5", [] { return Form1->LblTimeUsed->Caption() == QLatin1String("x 5"); }},
        ValueCase{1, "GameTime=abc", [] { return Form1->LblTimeUsed->Caption() == QLatin1String("abc"); }},
        ValueCase{6, "PlayerOneName=PlayerOneName=Ann",
                  [] { return frmops->P1Name->Text() == QLatin1String("PlayerOneName=Ann") &&
                              Form1->Label5->Caption() == QLatin1String("PlayerOneName=Ann's Score"); }},
        ValueCase{6, "PlayerOneName=", [] { return frmops->P1Name->Text().isEmpty() && Form1->Label5->Caption() == QLatin1String("'s Score"); }},
        ValueCase{22, "Level=0", [] { return Form1->MenuItem11->Checked() && !Form1->MenuItem10->Checked() && Form1->Timer1->Interval() == 100 && LevelSpeed == 10; }},
        ValueCase{22, "Level=4", [] { return Form1->MenuItem11->Checked() && !Form1->MenuItem10->Checked() && Form1->Timer1->Interval() == 100 && LevelSpeed == 10; }},
        ValueCase{22, "Level=-1", [] { return Form1->MenuItem11->Checked() && !Form1->MenuItem10->Checked() && Form1->Timer1->Interval() == 100 && LevelSpeed == 10; }},
        ValueCase{22, "Level=$3", [] { return Form1->MenuItem10->Checked() && !Form1->MenuItem11->Checked() && Form1->Timer1->Interval() == 50 && LevelSpeed == 40; }},
        ValueCase{22, "Level=1", [] { return Form1->MenuItem11->Checked() && !Form1->MenuItem10->Checked() && Form1->Timer1->Interval() == 100 && LevelSpeed == 10; }},
        ValueCase{22, "Level=2", [] { return Form1->MenuItem9->Checked() && !Form1->MenuItem11->Checked() && Form1->Timer1->Interval() == 75 && LevelSpeed == 22; }},
        // Heights follow the size the field holds (a 50 gave a paddle of
        // 600 pixels, a 0 none at all while the field showed 10 and 1).
        ValueCase{12, "PlayerOneSize=50", [] { return frmops->P1Size->Value() == 10 && Form1->Paddle1->Height() == 120 && frmops->TestPaddle1->Height() == 120; }},
        ValueCase{12, "PlayerOneSize=0", [] { return frmops->P1Size->Value() == 1 && Form1->Paddle1->Height() == 12 && frmops->TestPaddle1->Height() == 12; }},
        ValueCase{12, "PlayerOneSize=-2", [] { return frmops->P1Size->Value() == 1 && Form1->Paddle1->Height() == 12 && frmops->TestPaddle1->Height() == 12; }},
        ValueCase{12, "PlayerOneSize=2147483647", [] { return frmops->P1Size->Value() == 10 && Form1->Paddle1->Height() == 120; }},
        ValueCase{12, "PlayerOneSize=$A", [] { return frmops->P1Size->Value() == 10 && Form1->Paddle1->Height() == 120 && frmops->TestPaddle1->Height() == 120; }},
        // Skills are held to the slider's 1 to 4 (a 0 made the computer
        // never move while the slider showed "Low"), and saved so.
        ValueCase{8, "PlayerOnePosition=9", [] { return frmops->P1IQ->Position() == 4 && GameFileLines().Strings(8) == QLatin1String("PlayerOnePosition=4"); }},
        ValueCase{8, "PlayerOnePosition=5", [] { return frmops->P1IQ->Position() == 4 && GameFileLines().Strings(8) == QLatin1String("PlayerOnePosition=4"); }},
        ValueCase{8, "PlayerOnePosition=0", [] { return frmops->P1IQ->Position() == 1 && GameFileLines().Strings(8) == QLatin1String("PlayerOnePosition=1"); }},
        ValueCase{17, "PlayerTwoPosition=-3", [] { return frmops->P2IQ->Position() == 1 && GameFileLines().Strings(17) == QLatin1String("PlayerTwoPosition=1"); }},
        ValueCase{17, "PlayerTwoPosition=-2147483648", [] { return frmops->P2IQ->Position() == 1; }},
        ValueCase{17, "PlayerTwoPosition=1", [] { return frmops->P2IQ->Position() == 1; }},
        ValueCase{7, "PlayerOneAuto=1", [] { return frmops->P1Auto->Checked(); }},
        ValueCase{7, "PlayerOneAuto=true", [] { return frmops->P1Auto->Checked(); }},
        ValueCase{7, "PlayerOneAuto=2.5", [] { return frmops->P1Auto->Checked(); }},
        ValueCase{16, "PlayerTwoAuto=0", [] { return !frmops->P2Auto->Checked(); }},
        ValueCase{16, "PlayerTwoAuto=0.0", [] { return !frmops->P2Auto->Checked(); }},
        ValueCase{16, "PlayerTwoAuto=FALSE", [] { return !frmops->P2Auto->Checked(); }},
        ValueCase{9, "PlayerOneColour=clred", [] { return Form1->Paddle1->Color() == clRed; }},
        ValueCase{9, "PlayerOneColour=$0000FF", [] { return Form1->Paddle1->Color() == clRed; }},
        ValueCase{9, "PlayerOneColour=255", [] { return Form1->Paddle1->Color() == clRed; }},
        ValueCase{2, "BallColour=clbtnface", [] { return Form1->Ball->Brush().Color() == TColor(0x8000000F) && GameFileLines().Strings(2) == QLatin1String("BallColour=clBtnFace"); }},
        ValueCase{10, "PlayerOneDown=321", [] { return P1DownKey == 65 && P1DownCustomKey == 321; }},
        ValueCase{10, "PlayerOneDown=-1", [] { return P1DownKey == 255 && P1DownCustomKey == 65535; }},
        ValueCase{20, "PlayerTwoUp=65617", [] { return P2UpKey == 81 && P2UpCustomKey == 81; }}));

// One line replaced with a bad value, and the error text the load must show for it.
struct FailureCase {
    int line;
    const char* text;  // the whole line
    const char* error;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.text; }

// Its own folder and windows for each case, with no shared fixture.
class LoadFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override { CreateGameWindows(dir.path() + u'/'); }
    QTemporaryDir dir;
};

// A bad value leaves no row before it applied (half a file): every line
// is read and converted first; the first error is the one a load line by
// line meets, and then nothing at all changes.
TEST_P(LoadFailure, ShowsTheFirstBadValueAndChangesNothing)
{
    // Counters that no file holds, so a partly applied load would change them.
    P1Score = 2;
    TimeUsed = 9;
    // A snapshot of what a save would write, to show afterwards that no setting moved.
    const QByteArray before = GameFileLines().Text();
    ScriptedBoxes boxes;
    QStringList lines = kLoaded;
    lines[GetParam().line] = QString::fromUtf8(GetParam().text);
    WriteAll(dir.filePath("bad.TKX"), Joined(lines));
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath("bad.TKX"), 0});
    Form1->MenuItem15->Click();

    // Two entries: the open dialog, then the single error box.
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].kind, ModalKind::Error);
    EXPECT_EQ(boxes.Seen()[1].text, ErrorBoxText(QString::fromUtf8(GetParam().error)));
    EXPECT_EQ(AppliedLines(), std::vector<int>{});
    EXPECT_EQ(GameFileLines().Text(), before);
    EXPECT_EQ(P1Score, 2);
    EXPECT_EQ(TimeUsed, 9u);
    // Level 1's interval is still in place, so the Level line did not apply.
    EXPECT_EQ(Form1->Timer1->Interval(), 100);
    // The custom key is still 0, so no key line was applied before the error.
    EXPECT_EQ(P1DownCustomKey, 0);
    // The open dialog keeps the name of the file that failed.
    EXPECT_EQ(Form1->OpenDialog1->FileName(), dir.filePath("bad.TKX"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, LoadFailure,
    ::testing::Values(
        FailureCase{2, "BallColour=red", "\"red\" is an invalid integer"},
        FailureCase{22, "Level=abc", "\"abc\" is an invalid integer"},
        FailureCase{22, "Level=", "\"\" is an invalid integer"},
        FailureCase{7, "PlayerOneAuto=yes", "\"yes\" is not a valid boolean."},
        FailureCase{8, "PlayerOnePosition=abc", "\"abc\" is an invalid integer"},
        FailureCase{10, "PlayerOneUp=87", "\"PlayerOneUp=87\" is an invalid integer"},
        FailureCase{11, "PlayerOneUp= 87 ", "\" 87 \" is an invalid integer"},
        FailureCase{12, "PlayerOneSize=2147483648", "\"2147483648\" is an invalid integer"},
        FailureCase{16, "PlayerTwoAuto=maybe", "\"maybe\" is not a valid boolean."},
        FailureCase{18, "PlayerTwoColour=clred1", "\"clred1\" is an invalid integer"},
        FailureCase{21, "PlayerTwoSize=3.0", "\"3.0\" is an invalid integer"}));

// Values are converted in the order they are applied, not the file's: of
// a bad Boolean on line 7 and a bad level on line 22, the level is named.
TEST_F(GameFile, FirstErrorIsTheFirstInTheOrderOfApplication)
{
    // Index 7 is converted after index 22 in the order of application, so the level's error is the
    // one that is shown.
    QStringList lines = kLoaded;
    lines[7] = "PlayerOneAuto=yes";
    lines[22] = "Level=x";
    LoadLines(lines);
    EXPECT_EQ(Errors(), std::vector<QString>{ErrorBoxText("\"x\" is an invalid integer")});
    EXPECT_EQ(AppliedLines(), std::vector<int>{});
}

// Computer player 1 reacts while the ball is within its skill times 100
// pixels of the left edge: a loaded 0 never moved it, a 9 reached across
// the field. It plays by the skill held to 1 to 4.
TEST_F(GameFile, ComputerPlaysByTheLoadedSkillAsTheSliderHoldsIt)
{
    // The load sets the skill from the file, then one timer tick is run and the paddle is watched
    // to see whether it moves.
    struct Case {
        const char* skill;
        int ballLeft;
        bool moves;
    };
    // Skill times 100 is the reach. 0 and -3 are held to 1, which reaches 100 and catches a ball
    // at 50. At 1, a ball at 150 is out of reach. At 4 the reach is 400: 350 moves the paddle, 450
    // does not. 5 and 9 are held to 4, so 450 is out of reach for them too.
    const Case cases[] = {{"0", 50, true}, {"-3", 50, true}, {"1", 150, false}, {"4", 350, true},
                          {"5", 450, false}, {"9", 450, false}};
    for (const Case& c : cases) {
        QStringList lines = kLoaded;
        lines[8] = QStringLiteral("PlayerOnePosition=") + c.skill;
        LoadLines(lines);
        ASSERT_TRUE(frmops->P1Auto->Checked());
        // Top 0 with the ball at 300 below it, so a move is always downward. One tick moves the
        // paddle 20 pixels.
        Form1->Paddle1->SetTop(0);
        Form1->Ball->SetLeft(c.ballLeft);
        Form1->Ball->SetTop(300);
        // With no ball speed the tick cannot carry the ball out of reach or into it.
        BallSpeedX = BallSpeedY = 0;
        Form1->Timer1Timer(Form1->Timer1);
        EXPECT_EQ(Form1->Paddle1->Top(), c.moves ? 20 : 0) << "skill " << c.skill;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameFile, ColourTextOver255CharactersIsJudgedByItsFirst255)
{
    QStringList lines = kLoaded;
    // 250 zeros and 16777215 put 255 characters of the value at "0…016777", so the colour number
    // is 16777.
    lines[18] = "PlayerTwoColour=" + QString(250, u'0') + "16777215" + "junk after the first 255";
    LoadLines(lines);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Form1->Paddle2->Color(), 16777) << "250 zeros and the first five digits";

    // The spaces start at character 8, so the first 255 characters still end in spaces, and no
    // colour name matches.
    const QString name = "clWhite" + QString(300, u' ');
    lines[18] = "PlayerTwoColour=" + name;
    LoadLines(lines);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], ErrorBoxText(u'"' + name.left(255) + "\" is an invalid integer"));
}

// How many of kLoaded's lines the file keeps, and the index the error names as missing.
struct ShortCase {
    int lines;
    int missing;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.lines << " lines"; }

class ShortFile : public ::testing::TestWithParam<ShortCase> {
protected:
    void SetUp() override { CreateGameWindows(dir.path() + u'/'); }
    QTemporaryDir dir;
};

TEST_P(ShortFile, FirstMissingLineIsNamedAndNothingIsApplied)
{
    ScriptedBoxes boxes;
    // kLoaded.mid(0, n) keeps the first n lines. The file has n lines, each ending in "\n".
    WriteAll(dir.filePath("short.TKX"), Joined(kLoaded.mid(0, GetParam().lines)));
    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath("short.TKX"), 0});
    Form1->MenuItem15->Click();
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].text,
              ErrorBoxText(QStringLiteral("List index (%1) out of bounds").arg(GetParam().missing)));
    EXPECT_EQ(AppliedLines(), std::vector<int>{});
    // 5 is the starting size, so the size line was not applied.
    EXPECT_EQ(frmops->P1Size->Value(), 5);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortFile,
                         ::testing::Values(ShortCase{0, 0}, ShortCase{1, 4}, ShortCase{4, 4}, ShortCase{5, 13},
                                           ShortCase{13, 13}, ShortCase{14, 14}, ShortCase{20, 20},
                                           ShortCase{22, 22}));

TEST_F(GameFile, WrongHeaderShowsCorruptFileAndChangesNothing)
{
    struct Case {
        int line;
        const char* text;
        int keep;  // lines of the file
    };
    const Case cases[] = {{0, "[general]", 23}, {0, "[General] ", 23}, {0, " [General]", 23},
                          {4, "[Player 1]", 23}, {13, "[PLAYER2]", 23}, {13, "PlayerTwoScore=6", 23},
                          {0, "[general]", 3},  {4, "x", 10}};
    for (const Case& c : cases) {
        QStringList lines = kLoaded;
        lines[c.line] = c.text;
        // Each case rewrites the same in.TKX and loads it again on the same windows, so a case
        // that applied rows would also disturb the later cases.
        LoadLines(lines.mid(0, c.keep));
        EXPECT_EQ(boxes.Messages().back(), QStringLiteral("Error: Corrupt  file.")) << c.text;
        EXPECT_EQ(AppliedLines(), std::vector<int>{}) << c.text;
    }
    // Exactly one message for each case, so no case showed a second one.
    EXPECT_EQ(boxes.Messages().size(), std::size(cases));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameFile, FileThatCannotBeOpenedGoesToTheErrorBox)
{
    // A file that does not exist, then a folder, each named in its own error box.
    LoadFile(Path("gone.TKX"));
    LoadFile(dir.path());
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0], ErrorBoxText(QStringLiteral("Unable to open file \"%1\"").arg(Path("gone.TKX"))));
    EXPECT_EQ(Errors()[1], ErrorBoxText(QStringLiteral("Unable to open file \"%1\"").arg(dir.path())));
    EXPECT_EQ(AppliedLines(), std::vector<int>{});
}

// Escape and the close box keep the dialog's name but load nothing (not
// that file again over the game, nor its error again). Only a confirmed
// file loads; the dialog opens showing the name it keeps.
TEST_F(GameFile, DismissedOpenDialogLoadsNothing)
{
    // With no name in the dialog, neither reply loads anything or shows an error.
    Load({TModalResult::Closed, {}, 0});
    Load({TModalResult::Cancel, {}, 0});
    EXPECT_EQ(AppliedLines(), std::vector<int>{});
    // Only the two open dialogs were shown.
    EXPECT_EQ(boxes.Seen().size(), 2u);

    WriteAll(Path("a.TKX"), Joined(kLoaded));
    LoadFile(Path("a.TKX"));
    // Changed after the load, so a second load of a.TKX would put "Ann" and 4 back.
    frmops->P1Name->SetText("changed");
    P1Score = 0;
    // Closed keeps a.TKX in the dialog but must not load it again over the changes.
    Load({TModalResult::Closed, {}, 0});
    EXPECT_EQ(boxes.Seen().back().fileName, Path("a.TKX")) << "the dialog opens showing the name it holds";
    EXPECT_EQ(Form1->OpenDialog1->FileName(), Path("a.TKX"));
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("changed"));
    EXPECT_EQ(P1Score, 0);

    // Cancel empties the dialog's name and loads nothing.
    Load({TModalResult::Cancel, {}, 0});
    EXPECT_EQ(Form1->OpenDialog1->FileName(), QString());
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("changed"));

    // A file that failed is not read again either.
    WriteAll(Path("bad.TKX"), "[General]\n");
    LoadFile(Path("bad.TKX"));
    // The dialog still holds bad.TKX after the failure, but Closed must not read it again and show
    // the error a second time.
    Load({TModalResult::Closed, {}, 0});
    EXPECT_EQ(Errors().size(), 1u);
}
