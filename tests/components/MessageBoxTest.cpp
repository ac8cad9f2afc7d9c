// Boxes show the text they are given, never markup: a name, a game file's
// value or a file name that looks like HTML is shown as it stands, the
// error box keeps its lines, and a long value keeps a box small and quick.
// The real Qt boxes, on the offscreen platform.

#include "support/GameWindows.h"
#include "support/RealDialogs.h"
#include "support/TestFiles.h"
#include "support/WatchedFifo.h"

#include "components/Classes.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <ostream>


using Testing::ModalAnswer;

namespace {

QLabel* TextLabel(QMessageBox* box) { return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

struct Shown {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    int lineSpacings = 0;  // how many lines high the text is
};

// Reads the box once it is up and closes it with OK.
void ReadBoxThenOk(Shown& shown)
{
    WhenShown<QMessageBox>([&shown](QMessageBox* box) {
        QLabel* label = TextLabel(box);
        shown.format = label->textFormat();
        shown.text = ShownText(box);
        shown.lineSpacings = label->sizeHint().height() / label->fontMetrics().lineSpacing();
        box->button(QMessageBox::Ok)->click();
    });
}

enum class Box { Message, Error };

struct MarkupCase {
    Box box;
    const char* text;  // %1 is a named pipe
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << (c.box == Box::Message ? "message " : "error ") << c.text; }

class PlainBox : public ::testing::TestWithParam<MarkupCase> {
protected:
    QTemporaryDir dir;
    TApplication app;
};

TEST_P(PlainBox, ShowsTheTextAsItStandsAndLoadsNothingItNames)
{
    WatchedFifo fifo(dir.filePath(QStringLiteral("pipe")));
    const QString text = QString::fromUtf8(GetParam().text).arg(fifo.Path());
    Shown shown;
    ReadBoxThenOk(shown);
    if (GetParam().box == Box::Message)
        ShowMessage(text);
    else
        HandleEvent([&] { throw Exception(text); });

    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text, GetParam().box == Box::Message ? text : ErrorBoxText(text));
    EXPECT_FALSE(fifo.Opened()) << "the box read the file its text names";
    if (GetParam().box == Box::Error) {
        EXPECT_GE(shown.lineSpacings, 4) << "the message, a blank line and the two lines of what to press";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainBox,
    ::testing::Values(MarkupCase{Box::Message, "<h1>Saved games deleted!</h1>"},
                      MarkupCase{Box::Error, "<h1>Saved games deleted!</h1>"},
                      MarkupCase{Box::Message, "<img src=\"%1\"> Scores!"},
                      MarkupCase{Box::Error, "\"<img src=\"%1\">\" is an invalid integer"},
                      MarkupCase{Box::Error, "<b>bold</b> &amp; <a href=\"x\">link</a>"},
                      MarkupCase{Box::Message, "<table><tr><td>cell</td></tr></table>"}));

TEST(MessageBoxes, EachMessageShowsItsOwnTextAndOneDuringAnotherGetsABoxOfItsOwn)
{
    TApplication app;
    std::vector<QString> texts;
    std::vector<QPointer<QMessageBox>> boxes;
    const auto readThenOk = [&](QMessageBox* box) {
        texts.push_back(ShownText(box));
        boxes.emplace_back(box);
        box->button(QMessageBox::Ok)->click();
    };
    for (const char* text : {"Player 1 Scores!", "Player 2 Scores!", " Scores!"}) {
        WhenShown<QMessageBox>(readThenOk);
        ShowMessage(QString::fromUtf8(text));
    }
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Player 1 Scores!"), QStringLiteral("Player 2 Scores!"),
                                           QStringLiteral(" Scores!")}));
    // One box serves them all: a new one for each goal left memory behind.
    ASSERT_FALSE(boxes[0].isNull());
    EXPECT_EQ(boxes[0], boxes[1]);
    EXPECT_EQ(boxes[1], boxes[2]);

    // A message that comes while a box is up.
    texts.clear();
    WhenShown<QMessageBox>([&](QMessageBox* outer) {
        texts.push_back(ShownText(outer));
        WhenShown<QMessageBox>(readThenOk, outer);
        ShowMessage(QStringLiteral("inner"));
        EXPECT_TRUE(outer->isVisible());
        outer->button(QMessageBox::Ok)->click();
    });
    ShowMessage(QStringLiteral("outer"));
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("outer"), QStringLiteral("inner")}));
}

// The issue's own game file: a name and a skill that are markup, one of
// them naming a pipe. Loaded through the real open dialog, shown by the
// real error box; then the name scores a goal in the real goal box.
TEST(MarkupInAGameFile, LoadShowsTheValueAsTextAndTheGoalBoxTheName)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    WatchedFifo fifo(dir.filePath(QStringLiteral("zero")));
    const QString name = QStringLiteral("<h1>Saved games deleted!</h1>");
    const QString skill = QStringLiteral("<img src=\"%1\">").arg(fifo.Path());
    const QString file = dir.filePath(QStringLiteral("markup.TKX"));
    const auto write = [&](const QString& skillText) {
        WriteAll(file, "[General]\nGameTime=0\nBallColour=clAqua\nObstacles=x\n[Player1]\nPlayerOneScore=0\n"
                       "PlayerOneName=" + name.toUtf8() + "\nPlayerOneAuto=FALSE\nPlayerOnePosition=" +
                           skillText.toUtf8() +
                           "\nPlayerOneColour=clLime\nPlayerOneDown=65\nPlayerOneUp=81\nPlayerOneSize=5\n[Player2]\n"
                           "PlayerTwoScore=0\nPlayerTwoName=Bob\nPlayerTwoAuto=FALSE\nPlayerTwoPosition=2\n"
                           "PlayerTwoColour=clRed\nPlayerTwoDown=40\nPlayerTwoUp=38\nPlayerTwoSize=5\nLevel=1\n");
    };
    write(skill);

    Shown error;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        ReadBoxThenOk(error);
        TypeNameAndConfirm(d, file);
    });
    Form1->MenuItem15->Click();
    EXPECT_EQ(error.format, Qt::PlainText);
    EXPECT_EQ(error.text, ErrorBoxText(u'"' + skill + QStringLiteral("\" is an invalid integer")));
    EXPECT_EQ(frmops->P1Name->Text(), QStringLiteral("Player 1")) << "a file that fails applies nothing";

    // The same name with a skill that reads.
    write(QStringLiteral("2"));
    WhenShown<QFileDialog>([&](QFileDialog* d) { TypeNameAndConfirm(d, file); });
    Form1->MenuItem15->Click();
    EXPECT_EQ(frmops->P1Name->Text(), name);
    auto* scoreCaption = static_cast<QLabel*>(Form1->Label5->Widget());
    EXPECT_EQ(scoreCaption->textFormat(), Qt::PlainText) << "the caption over the score shows the name as text";
    EXPECT_EQ(scoreCaption->text(), name + QStringLiteral("'s Score"));

    Shown goal;
    ReadBoxThenOk(goal);
    Form1->Ball->SetLeft(Form1->PnlPlayingArea->Width());
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(goal.format, Qt::PlainText);
    EXPECT_EQ(goal.text, name + QStringLiteral(" Scores!"));
    EXPECT_FALSE(fifo.Opened());
}

// ---- long values ----

TEST(Excerpt, CutsLongValuesAndTallOnes)
{
    const QString longest(kExcerptLength, u'7');
    const QString ellipsis(u'\u2026');
    const QChar replacement = QChar::ReplacementCharacter;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two 16-bit units
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("12x"), QStringLiteral("12x")},
        {QString(), QString()},
        {longest, longest},
        {longest + u'8', longest + ellipsis},
        {QString(10'000'000, u'x'), QString(kExcerptLength, u'x') + ellipsis},
        // The cut never splits a character in two.
        {QString(kExcerptLength - 1, u'a') + smile, QString(kExcerptLength - 1, u'a') + ellipsis},
        {QString(kExcerptLength - 2, u'a') + smile + u'b', QString(kExcerptLength - 2, u'a') + smile + ellipsis},
        // A few line breaks are shown; more are cut. The separators that
        // a line of a game file can hold start no line of the box.
        {QStringLiteral("a\nb\r\nc\td"), QStringLiteral("a\nb\r\nc\td")},
        {QString(10, u'\n') + u'x', QString(10, u'\n') + u'x'},
        {QString(11, u'\n') + u'x', QString(10, u'\n') + ellipsis},
        {QStringLiteral("a\u2028b\u2029c\u0085d"), QStringLiteral("a%1b%1c\u0085d").arg(replacement)},
        // Direction controls are shown, as escapes that count towards the
        // length; right-to-left letters stay as they are.
        {QStringLiteral("Ann\u202eBob"), QStringLiteral("Ann\\u202eBob")},
        {QStringLiteral("\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"),
         QStringLiteral("\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d\\u202e\\u2066\\u2067\\u2068\\u2069")},
        {QString(kExcerptLength - 6, u'a') + u'\u202e', QString(kExcerptLength - 6, u'a') + QStringLiteral("\\u202e")},
        {QString(kExcerptLength - 5, u'a') + u'\u202e', QString(kExcerptLength - 5, u'a') + ellipsis},
        {QStringLiteral("\u05d0\u05d1\u05d2 1"), QStringLiteral("\u05d0\u05d1\u05d2 1")},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(Excerpt(value), shown) << value.left(40).toStdString();
}

// A field shows the beginning of a value with the value's own characters,
// for the player to edit.
TEST(Excerpt, BeginningKeepsTheCharactersAsTheyAre)
{
    const QString ellipsis(u'\u2026');
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Ann\u202eBob\u2028"), QStringLiteral("Ann\u202eBob\u2028")},
        {QString(10'000'000, u'N'), QString(kExcerptLength, u'N') + ellipsis},
        {QString(kExcerptLength - 1, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80"), QString(kExcerptLength - 1, u'a') + ellipsis},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(Beginning(value), shown) << value.left(40).toStdString();
}

// Qt lays a line out right to left when its first letter is; the program's
// words read left to right whatever letters a value brings.
TEST(Excerpt, LeftToRightOnlyMarksWhatWouldTurn)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("\u05d0\u05d1 Scores!"), QStringLiteral("\u200e\u05d0\u05d1 Scores!")},
        {QStringLiteral("12 \u0627\u0628"), QStringLiteral("\u200e12 \u0627\u0628")},
        {QStringLiteral("Ann \u05d0 Scores!"), QStringLiteral("Ann \u05d0 Scores!")},
        {QStringLiteral("Player 1 Scores!"), QStringLiteral("Player 1 Scores!")},
        {QString(), QString()},
    };
    for (const auto& [text, laidOut] : cases) {
        EXPECT_EQ(LeftToRight(text), laidOut);
        EXPECT_FALSE(LeftToRight(text).isRightToLeft());
    }
}

TEST(Excerpt, ConversionErrorsAndFileErrorsQuoteIt)
{
    const QString value(1'000'000, u'9');
    const QString quoted = u'"' + QString(kExcerptLength, u'9') + u'\u2026' + u'"';
    const auto messageOf = [](const std::function<void()>& raise) {
        try {
            raise();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf([&] { StrToInt(value); }), quoted + QStringLiteral(" is an invalid integer"));
    EXPECT_EQ(messageOf([&] { StrToBool(value + u'x'); }), quoted + QStringLiteral(" is not a valid boolean."));
    TStringList lines;
    const QString missing = QStringLiteral("/nonexistent/") + QString(400, u'n') + QStringLiteral("\nx");
    EXPECT_EQ(messageOf([&] { lines.LoadFromFile(missing); }), QStringLiteral("Unable to open file ") + Quoted(missing));
    EXPECT_EQ(Quoted(missing).size(), kExcerptLength + 3);
}

// A bad value of 10 MB: the box comes at once (a box sized to the whole
// value takes over a minute) and fits on the screen, its buttons in sight.
TEST(LongValue, ErrorBoxComesAtOnceAndFitsOnTheScreen)
{
    TApplication app;
    const QString value(10'000'000, u'x');
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    bool fits = false;
    QString shown;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        shownAfter = clock.elapsed();
        fits = FitsTheScreen(box);
        shown = ShownText(box);
        box->button(QMessageBox::Ok)->click();
    });
    clock.start();
    HandleEvent([&] { StrToInt(value); });
    ASSERT_GE(shownAfter, 0);
    // Far below the fault's minute, so that a loaded machine with the
    // sanitizers stays well inside it.
    EXPECT_LT(shownAfter, 20'000);
    EXPECT_TRUE(fits) << "the box and its buttons in sight";
    EXPECT_EQ(shown, ErrorBoxText(Quoted(value) + QStringLiteral(" is an invalid integer")));
}

TEST(LongValue, GoalBoxNamesALongNameByItsBeginning)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    ScriptedBoxes boxes;
    frmops->P1Name->SetText(QString(1'000'000, u'A'));
    Form1->Ball->SetLeft(Form1->PnlPlayingArea->Width());
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{QString(kExcerptLength, u'A') + QStringLiteral("\u2026 Scores!")});
}

}  // namespace

// ---- values on the main window and in the name fields ----

namespace {

// A game file as a save writes it, with this text for the time, both
// scores and both names.
QByteArray GameFileWith(const QString& text)
{
    const QByteArray v = text.toUtf8();
    return "[General]\nGameTime=" + v + "\nBallColour=clAqua\nObstacles=NOT AVALABLE YET.... COMING IN VERSION 2\n"
           "[Player1]\nPlayerOneScore=" + v + "\nPlayerOneName=" + v +
           "\nPlayerOneAuto=FALSE\nPlayerOnePosition=2\nPlayerOneColour=clLime\nPlayerOneDown=65\nPlayerOneUp=81\n"
           "PlayerOneSize=5\n[Player2]\nPlayerTwoScore=" + v + "\nPlayerTwoName=" + v +
           "\nPlayerTwoAuto=FALSE\nPlayerTwoPosition=2\nPlayerTwoColour=clRed\nPlayerTwoDown=40\nPlayerTwoUp=38\n"
           "PlayerTwoSize=5\nLevel=1\n";
}

struct ShownValueCase {
    const char* what;
    QString value;
    QString caption;  // the caption over a score shows
    QString label;    // the time and score labels show
    QString field;    // a name field shows
};

void PrintTo(const ShownValueCase& c, std::ostream* os) { *os << c.what; }

class ShownValue : public ::testing::TestWithParam<ShownValueCase> {};

QString LabelText(TLabel* label) { return static_cast<QLabel*>(label->Widget())->text(); }

}  // namespace

// Every place of the main window and the options dialog that shows a
// name or a game file's text shows an excerpt of it, on one line, its
// direction controls as escapes; the controls keep the whole value, and
// a save right after gives the file back byte for byte.
TEST_P(ShownValue, EachPlaceShowsAnExcerptAndTheGameKeepsTheWhole)
{
    const ShownValueCase& c = GetParam();
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    frmops->Show();
    const int oneLine = Form1->Label5->Height();
    const QString file = dir.filePath(QStringLiteral("value.TKX"));
    WriteAll(file, GameFileWith(c.value));
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, file, 0});
    Form1->MenuItem15->Click();
    ASSERT_EQ(boxes.Messages(), std::vector<QString>{});

    for (TLabel* caption : {Form1->Label5, Form1->Label7}) {
        EXPECT_EQ(LabelText(caption), c.caption) << caption->Name().toStdString();
        EXPECT_EQ(static_cast<QLabel*>(caption->Widget())->textFormat(), Qt::PlainText);
        EXPECT_EQ(caption->Height(), oneLine) << "one line, as before the load";
        EXPECT_EQ(caption->Caption(), c.value + QStringLiteral("'s Score"));
    }
    for (TLabel* label : {Form1->LblTimeUsed, Form1->LblP1Score, Form1->LblP2Score}) {
        EXPECT_EQ(LabelText(label), c.label) << label->Name().toStdString();
        EXPECT_EQ(label->Caption(), c.value);
    }
    for (TEdit* name : {frmops->P1Name, frmops->P2Name}) {
        EXPECT_EQ(static_cast<QLineEdit*>(name->Widget())->text(), c.field) << name->Name().toStdString();
        EXPECT_EQ(name->Text(), c.value);
    }

    boxes.Then(ModalAnswer{TModalResult::OK, dir.filePath(QStringLiteral("saved")), 0});
    Form1->MenuItem14->Click();
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("saved.TKX"))) == ReadAll(file)) << "saved whole";
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShownValue,
    ::testing::Values(
        ShownValueCase{"1 MB", QString(1'000'000, u'N'), QString(kExcerptLength, u'N') + u'\u2026',
                       QString(kExcerptLength, u'N') + u'\u2026', QString(kExcerptLength, u'N') + u'\u2026'},
        ShownValueCase{"line separator", QStringLiteral("Ann\u2028Lee\u2029"), QStringLiteral("Ann\uFFFDLee\uFFFD's Score"),
                       QStringLiteral("Ann\uFFFDLee\uFFFD"), QStringLiteral("Ann\u2028Lee\u2029")},
        ShownValueCase{"right-to-left override", QStringLiteral("Ann\u202eBob"), QStringLiteral("Ann\\u202eBob's Score"),
                       QStringLiteral("Ann\\u202eBob"), QStringLiteral("Ann\u202eBob")},
        ShownValueCase{"right-to-left letters", QStringLiteral("\u05d0\u05d1\u05d2"),
                       QStringLiteral("\u200e\u05d0\u05d1\u05d2's Score"), QStringLiteral("\u200e\u05d0\u05d1\u05d2"),
                       QStringLiteral("\u05d0\u05d1\u05d2")},
        ShownValueCase{"markup", QStringLiteral("<b>x</b>"), QStringLiteral("<b>x</b>'s Score"), QStringLiteral("<b>x</b>"),
                       QStringLiteral("<b>x</b>")}));

// A 10 MB name loads at once: the caption over the score is not sized to
// the whole name (that holds the game for 19 to 25 s).
TEST(LongValue, TenMegabyteNameLoadsInAFractionOfASecond)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    Form1->Show();
    frmops->Show();
    const QString file = dir.filePath(QStringLiteral("long.TKX"));
    WriteAll(file, GameFileWith(QStringLiteral("0")).replace("PlayerOneName=0", "PlayerOneName=" + QByteArray(10'000'000, 'N')));
    ScriptedBoxes boxes;
    boxes.Then(ModalAnswer{TModalResult::OK, file, 0});
    QElapsedTimer clock;
    clock.start();
    Form1->MenuItem15->Click();
    QApplication::processEvents();  // the repaint
    const qint64 took = clock.elapsed();
    std::cout << "10 MB name loaded and shown in " << took << " ms\n";
    EXPECT_EQ(frmops->P1Name->Text().size(), 10'000'000);
    // Under a second here, also with the sanitizers; generous for a busy
    // machine, far below the fault's 16 s.
    EXPECT_LT(took, 8000);
}

// A long name that the field holds whole is edited whole: typing at its
// end adds to the whole name, never to a cut one.
TEST(LongValue, EditingALongNameKeepsTheWholeName)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    frmops->Show();
    frmops->P1Name->SetText(QString(1'000, u'N'));
    auto* edit = static_cast<QLineEdit*>(frmops->P1Name->Widget());
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    const QString typed = QString(1'000, u'N') + QStringLiteral("xy");
    EXPECT_EQ(edit->text(), typed);
    EXPECT_EQ(frmops->P1Name->Text(), typed);
    EXPECT_EQ(edit->cursorPosition(), typed.size());
}

// ---- direction ----

namespace {

enum class Place { GoalBox, ErrorBox };

struct DirectionCase {
    const char* what;
    Place place;
    QString value;
    QString shown;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.what; }

class Direction : public ::testing::TestWithParam<DirectionCase> {};

}  // namespace

// A U+202E in a name made the goal box read "!serocS", and in a game
// file's value the error box ".regetni dilavni"; right-to-left letters at
// the start put "Scores!" on the left. The boxes show the controls as
// escapes and lay the words out left to right.
TEST_P(Direction, BoxesReadAsWritten)
{
    const DirectionCase& c = GetParam();
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    Shown shown;
    ReadBoxThenOk(shown);
    if (c.place == Place::GoalBox) {
        frmops->P1Name->SetText(c.value);
        Form1->Ball->SetLeft(Form1->PnlPlayingArea->Width());
        Form1->Timer1Timer(Form1->Timer1);
    } else {
        HandleEvent([&] { StrToInt(c.value); });
    }
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_FALSE(shown.text.isRightToLeft());
    const auto isControl = [](QChar c) {
        const QChar::Direction d = c.direction();
        return (d >= QChar::DirLRE && d <= QChar::DirPDF) || (d >= QChar::DirLRI && d <= QChar::DirPDI);
    };
    for (qsizetype i = 0; i < shown.text.size(); ++i) EXPECT_FALSE(isControl(shown.text[i])) << "a direction control at " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Values, Direction,
    ::testing::Values(
        DirectionCase{"goal, override", Place::GoalBox, QStringLiteral("Ann\u202eBob"), QStringLiteral("Ann\\u202eBob Scores!")},
        DirectionCase{"goal, isolate closed early", Place::GoalBox, QStringLiteral("\u2069\u202eX"),
                      QStringLiteral("\\u2069\\u202eX Scores!")},
        DirectionCase{"goal, right-to-left name", Place::GoalBox, QStringLiteral("\u05d0\u05d1"),
                      QStringLiteral("\u200e\u05d0\u05d1 Scores!")},
        DirectionCase{"error, override", Place::ErrorBox, QStringLiteral("1\u202e"),
                      ErrorBoxText(QStringLiteral("\"1\\u202e\" is an invalid integer"))},
        DirectionCase{"error, right-to-left value", Place::ErrorBox, QStringLiteral("\u05d0 2"),
                      u'\u200e' + ErrorBoxText(QStringLiteral("\"\u05d0 2\" is an invalid integer"))}));
