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

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

#include <ostream>


namespace {

QLabel* TextLabel(QMessageBox* box) { return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

// What a box shows, without the invisible points where it may wrap.
QString ShownText(QMessageBox* box)
{
    QString text = TextLabel(box)->text();
    text.remove(u'\u200B');
    return text;
}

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
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(Excerpt(value), shown) << value.left(40).toStdString();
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

// A bad value of 10 MB: the box used to take more than a minute to come
// and grew taller than the screen, its buttons out of sight.
TEST(LongValue, ErrorBoxComesAtOnceAndFitsOnTheScreen)
{
    TApplication app;
    const QString value(10'000'000, u'x');
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    bool fits = false, buttonsInSight = false;
    QString shown;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        shownAfter = clock.elapsed();
        const QRect screen = box->screen()->availableGeometry();
        fits = screen.contains(box->frameGeometry());
        buttonsInSight = true;
        for (QAbstractButton* b : box->buttons())
            buttonsInSight = buttonsInSight && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
        shown = ShownText(box);
        box->button(QMessageBox::Ok)->click();
    });
    clock.start();
    HandleEvent([&] { StrToInt(value); });
    ASSERT_GE(shownAfter, 0);
    // Generous for a loaded machine; the fault took over a minute.
    EXPECT_LT(shownAfter, 3000);
    EXPECT_TRUE(fits);
    EXPECT_TRUE(buttonsInSight);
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
