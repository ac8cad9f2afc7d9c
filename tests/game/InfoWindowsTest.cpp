// The About and How-to-play windows: their layouts, texts and closing.

#include "support/GameWindows.h"

#include "game/About.h"
#include "game/TarnelKwols.h"
#include "game/uHelp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>

namespace {

// Calls CreateGameWindows before each test, so every test sees the windows as that helper builds
// them and not as an earlier test left them.
class InfoWindows : public ::testing::Test {
protected:
    void SetUp() override { CreateGameWindows(); }
};

// The expected how-to-play caption is these eight lines joined by '\r'. The comparison is
// character for character, so any change to the label's wording must be copied here.
const QStringList kHelpLines = {
    QStringLiteral("Tarnel Kwols is a simple game where a ball moves about"),
    QStringLiteral("the screen and you hit it with paddles."),
    QStringLiteral("The defualt keys to move the paddles are Q and A for"),
    QStringLiteral("player 1 and up arrow and down arrow for player 2."),
    QStringLiteral("To play, click the play button and hit the ball. If your"),
    QStringLiteral("opponet misses, you score. If you miss, your opponet"),
    QStringLiteral("scores. You can set the difficalty and other options under"),
    QStringLiteral("settings on the main menu."),
};

// Rows of the picture holding dark (text) pixels, as runs [first, last].
std::vector<std::pair<int, int>> TextRows(const QImage& image, std::vector<std::pair<int, int>>* columns)
{
    // Scans the picture top to bottom. A pixel counts as dark when its lightness is below 128.
    // Consecutive dark rows form one run, stored as {first row, last row}. When a run ends, the
    // leftmost and rightmost dark column over all its rows is pushed to *columns, so rows[i] and
    // columns[i] describe the same run. Example: dark rows 3 to 5, then a light row 6, give rows
    // {3,5}, with its columns pushed while row 6 is scanned.
    std::vector<std::pair<int, int>> rows;
    bool inRun = false;
    // Horizontal bounds of the current run. They are reset from the run's first row when a run
    // opens.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        int rowLeft = image.width(), rowRight = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128) {
                rowLeft = std::min(rowLeft, x);
                rowRight = std::max(rowRight, x);
            }
        }
        // rowRight stays -1 unless some pixel in this row was dark.
        const bool dark = rowRight >= 0;
        // A new run opens an entry and takes this row's bounds as its starting extent.
        if (dark && !inRun) {
            rows.emplace_back(y, y);
            left = rowLeft;
            right = rowRight;
        }
        if (dark) {
            rows.back().second = y;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
        }
        // A light row right after a run closes it. Its column bounds are pushed only now, so
        // columns lags behind rows while a run is open.
        if (!dark && inRun) columns->emplace_back(left, right);
        inRun = dark;
    }
    // A run reaching the bottom edge never meets a light row and is closed here. Without this
    // step, columns would be one shorter than rows and the caller's columns[i] would run past the
    // end.
    if (inRun) columns->emplace_back(left, right);
    return rows;
}

}  // namespace

// Eight lines give exactly seven '\r' separators, and '\n' must not appear anywhere.
TEST_F(InfoWindows, HelpTextIsEightLinesJoinedByCarriageReturns)
{
    const QString text = frmhowto->Label2->Caption();
    EXPECT_EQ(text, kHelpLines.join(u'\r'));
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_EQ(text.count(u'\r'), 7);
}

TEST_F(InfoWindows, HelpLinesStandOneBelowTheOtherCentred)
{
    // Shown first so the label has its laid-out size before it is grabbed.
    frmhowto->Show();
    QWidget* label = frmhowto->Label2->Widget();
    const QImage picture = label->grab().toImage();
    std::vector<std::pair<int, int>> columns;
    // Each run of dark rows should be one text line. ASSERT stops the test before columns is
    // indexed if the count is not eight.
    const auto rows = TextRows(picture, &columns);
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            // Each line must start strictly below the last dark row of the line above, so no two
            // lines touch or overlap.
            EXPECT_GT(rows[i].first, rows[i - 1].second) << i;
        }
        // Each line's middle is the label's middle.
        const double middle = (columns[i].first + columns[i].second) / 2.0;
        // The middle is the mean of the run's outermost dark pixels. For example, columns 20 and
        // 300 give 160. It must lie within 3 px of half the label's width.
        EXPECT_NEAR(middle, label->width() / 2.0, 3.0) << "line " << i + 1;
    }
    // The text lies within the window, above "Close".
    const QRect shown(label->mapTo(frmhowto->ClientWidget(), QPoint(0, 0)), label->size());
    EXPECT_GE(shown.left(), 0);
    EXPECT_LE(shown.right(), 339);
    // The label's top plus the last text row is the bottom of the text in client coordinates. It
    // must stay above y 192, where HowToPlayLayout places the Close button.
    EXPECT_LT(shown.top() + rows.back().second, 192);
}

TEST_F(InfoWindows, ClosingAndReopeningShowsTheSameText)
{
    // The main window is shown first, so the test can check that closing the other windows leaves
    // it showing.
    Form1->Show();
    frmhowto->Show();
    // Close hides the window without clearing it: the reopened window still carries the full
    // caption.
    frmhowto->Button1->Click();
    EXPECT_FALSE(frmhowto->Showing());
    frmhowto->Show();
    EXPECT_EQ(frmhowto->Label2->Caption(), kHelpLines.join(u'\r'));
    frmhowto->Window()->close();  // the close box does the same
    EXPECT_FALSE(frmhowto->Showing());
    // The About window's Close likewise only hides it. The program does not terminate and the main
    // window stays showing.
    Form2->Show();
    Form2->Button1->Click();
    EXPECT_FALSE(Form2->Showing());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(Form1->Showing());
}

TEST_F(InfoWindows, HowToPlayLayout)
{
    EXPECT_EQ(frmhowto->Caption(), QStringLiteral("How To Play Tarnel Kwols"));
    EXPECT_EQ(frmhowto->ClientWidth(), 339);
    EXPECT_EQ(frmhowto->ClientHeight(), 220);
    frmhowto->Show();
    // Position is checked after Show, together with the absence of a maximize button.
    EXPECT_EQ(frmhowto->Window()->pos(), QPoint(562, 344));
    EXPECT_FALSE(frmhowto->Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(frmhowto->Label1->Caption(), QStringLiteral("How To Play Tarnel Kwols"));
    EXPECT_EQ(frmhowto->Label1->Top(), 6);
    EXPECT_EQ(frmhowto->Label2->Top(), 42);
    EXPECT_EQ(frmhowto->Button1->Caption(), QStringLiteral("Close"));
    EXPECT_EQ(frmhowto->Button1->Widget()->geometry(), QRect(132, 192, 78, 22));
    // The title fits the window, and the title and the text stay centred
    // on their boxes, which are the window's middle.
    EXPECT_LE(frmhowto->Label1->Left() + frmhowto->Label1->Width(), 339);
    // 8 + 325 / 2 = 170.5 is the middle of a box that starts at x 8 and is 325 wide. Both labels'
    // centres must lie within 1 px of it, whatever width the label ended up with.
    EXPECT_NEAR(frmhowto->Label1->Left() + frmhowto->Label1->Width() / 2.0, 8 + 325 / 2.0, 1.0);
    EXPECT_NEAR(frmhowto->Label2->Left() + frmhowto->Label2->Width() / 2.0, 8 + 325 / 2.0, 1.0);
}

TEST_F(InfoWindows, AboutLayout)
{
    EXPECT_EQ(Form2->Caption(), QStringLiteral("About Tarnel Kwols"));
    EXPECT_EQ(Form2->ClientWidth(), 299);
    EXPECT_EQ(Form2->ClientHeight(), 392);
    Form2->Show();
    EXPECT_EQ(Form2->Window()->pos(), QPoint(368, 100));
    EXPECT_FALSE(Form2->Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    struct Box {
        TControl* control;
        int left, top, width, height;  // fixed-size controls keep their box
    };
    // Expected geometry of each fixed-size control in the About window.
    const Box boxes[] = {
        {Form2->Label1, 16, 16, 265, 29},   {Form2->lblinfo, 8, 56, 281, 13}, {Form2->Label2, 8, 72, 281, 13},
        {Form2->Label5, 64, 120, 168, 13},  {Form2->Label6, 85, 152, 141, 17}, {Form2->Image1, 48, 168, 216, 156},
        {Form2->Label7, 64, 328, 184, 14},  {Form2->Button1, 112, 360, 77, 26},
    };
    // The control's name is streamed with each mismatch, so a failure names the control.
    for (const Box& b : boxes)
        EXPECT_EQ(b.control->Widget()->geometry(), QRect(b.left, b.top, b.width, b.height))
            << b.control->Name().toStdString();
    EXPECT_EQ(Form2->Label1->Caption(), QStringLiteral("About Tarnel Kwols"));
    EXPECT_EQ(Form2->Label6->Caption(), QStringLiteral("Develeped with"));
    EXPECT_TRUE(Form2->Label6->Widget()->font().bold());
    EXPECT_EQ(Form2->Button1->Caption(), QStringLiteral("Close"));
    EXPECT_TRUE(Form2->lblinfo->Caption().contains(QStringLiteral("Tarnel Kwols")));
    EXPECT_TRUE(Form2->lblinfo->Caption().contains(QStringLiteral("1.0")));
    EXPECT_EQ(Form2->Label7->Caption(), QStringLiteral("https://www.qt.io/"));
    EXPECT_TRUE(Form2->Image1->HasPicture());
    // The self-sizing labels stay centred on the boxes the layout gives.
    EXPECT_NEAR(Form2->Label3->Left() + Form2->Label3->Width() / 2.0, 8 + 281 / 2.0, 1.0);
    // Label3's box starts at x 8 and is 281 wide, so its middle is 148.5. Label4's box starts at x
    // 72 and is 147 wide, so its middle is 145.5.
    EXPECT_EQ(Form2->Label3->Top(), 88);
    EXPECT_NEAR(Form2->Label4->Left() + Form2->Label4->Width() / 2.0, 72 + 147 / 2.0, 1.0);
    EXPECT_EQ(Form2->Label4->Top(), 104);
    // Every text fits its box: nothing is cut off.
    for (TLabel* label : {Form2->Label1, Form2->lblinfo, Form2->Label2, Form2->Label3, Form2->Label4, Form2->Label5,
                          Form2->Label6, Form2->Label7}) {
        // The cast relies on each TLabel's widget being a QLabel.
        auto* qt = static_cast<QLabel*>(label->Widget());
        // sizeHint is the text's natural width, and it may exceed the label's width by at most 1
        // px.
        EXPECT_LE(qt->sizeHint().width(), label->Width() + 1) << label->Name().toStdString();
        EXPECT_LE(label->Left() + label->Width(), 299) << label->Name().toStdString();
    }
}

namespace {

// label is a function pointer rather than a TLabel*. Because the values are built when the suite
// is instantiated, Form2 and frmhowto are read only inside the test body, after SetUp has created
// the windows.
struct FontCase {
    const char* window;
    TLabel* (*label)();
    int fontHeight;  // the layout's line height
    friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.window; }
};

// Inherits InfoWindows' SetUp, so each parameter runs on freshly created windows.
class LayoutFont : public InfoWindows, public ::testing::WithParamInterface<FontCase> {};

// Each line of the label's text is no wider than the label in this font.
bool TextFits(const TLabel& label, const QFont& font)
{
    const QFontMetrics metrics(font);
    for (const QString& line : label.Caption().split(u'\r'))
        if (metrics.horizontalAdvance(line) > label.Widget()->width()) return false;
    return true;
}

}  // namespace

TEST_P(LayoutFont, IsTheTablesHeightUnlessTheTextDoesNotFit)
{
    TLabel* label = GetParam().label();
    const QFont font = label->Widget()->font();
    // A QFontMetrics height is the font's line height, and it must not exceed the table's height
    // for this label.
    const int line = QFontMetrics(font).height();
    EXPECT_LE(line, GetParam().fontHeight);
    EXPECT_TRUE(TextFits(*label, font));
    // One pixel size more either passes the height or no longer fits.
    QFont bigger = font;
    bigger.setPixelSize(font.pixelSize() + 1);
    // Checks that the font is the largest that meets both limits: one pixel larger must either
    // make the line taller than the table allows, or make some line wider than the label.
    EXPECT_TRUE(QFontMetrics(bigger).height() > GetParam().fontHeight || !TextFits(*label, bigger))
        << "line height " << line;
}

// The table heights match the boxes in AboutLayout: 29 for Label1, 13 for Label4 and Label5, 17
// for Label6, 14 for Label7. The how-to title is given 28.
INSTANTIATE_TEST_SUITE_P(
    Tables, LayoutFont,
    ::testing::Values(FontCase{"About title", [] { return Form2->Label1; }, 29},
                      FontCase{"About e-mail", [] { return Form2->Label4; }, 13},
                      FontCase{"About web", [] { return Form2->Label5; }, 13},
                      FontCase{"About Develeped with", [] { return Form2->Label6; }, 17},
                      FontCase{"About platform", [] { return Form2->Label7; }, 14},
                      FontCase{"How-to title", [] { return frmhowto->Label1; }, 28}));

// ---- FitFont ----

namespace {

// lineHeight and width form the box handed to FitFont. bold must survive the fitting.
struct FitCase {
    const char* what;
    QString caption;
    int lineHeight, width;
    bool bold;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }
};

// Cannot reuse InfoWindows because it needs TestWithParam, so it repeats the same SetUp.
class FitFontTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override { CreateGameWindows(); }
};

}  // namespace

TEST_P(FitFontTest, TakesTheLineHeightAndShrinksOnlyTextThatDoesNotFit)
{
    const FitCase& c = GetParam();
    TLabel& label = *new TLabel(Form2, QStringLiteral("fitted"));
    // AutoSize is turned off so the box set next is not resized to the text.
    label.SetAutoSize(false);
    label.SetBounds(0, 0, c.width, c.lineHeight);
    label.SetFontBold(c.bold);
    label.SetCaption(c.caption);
    // Called after the caption and boldness are set, so the fitting sees both.
    label.FitFont(c.lineHeight, c.width);
    const QFont font = label.Widget()->font();
    EXPECT_EQ(font.bold(), c.bold);
    int widest = 0;
    for (const QString& line : c.caption.split(u'\r'))
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(line));
    // Whatever size FitFont picks, the widest line must fit the width.
    EXPECT_LE(widest, c.width);

    // What SetFontHeight gives for the full line height, for comparison.
    TLabel& full = *new TLabel(Form2, QStringLiteral("full"));
    full.SetFontBold(c.bold);
    full.SetFontHeight(c.lineHeight);
    const QFont fullFont = full.Widget()->font();
    int fullWidest = 0;
    for (const QString& line : c.caption.split(u'\r'))
        fullWidest = std::max(fullWidest, QFontMetrics(fullFont).horizontalAdvance(line));
    // If the full-height font already fits, FitFont must keep it. Otherwise the font must be
    // smaller, and one pixel more must overflow. The 39-character "too wide" caption in 120 px
    // takes the second branch.
    if (fullWidest <= c.width) {
        EXPECT_EQ(font.pixelSize(), fullFont.pixelSize()) << "a text that fits keeps the line height";
    } else {
        EXPECT_LT(font.pixelSize(), fullFont.pixelSize());
        QFont bigger = font;
        bigger.setPixelSize(font.pixelSize() + 1);
        int biggerWidest = 0;
        for (const QString& line : c.caption.split(u'\r'))
            biggerWidest = std::max(biggerWidest, QFontMetrics(bigger).horizontalAdvance(line));
        EXPECT_GT(biggerWidest, c.width) << "shrunk no further than needed";
    }
}

// The last case's middle line is the widest, so only taking the maximum over all lines passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitFontTest,
    ::testing::Values(FitCase{"fits", QStringLiteral("Short"), 29, 265, false},
                      FitCase{"fits bold", QStringLiteral("Develeped with"), 17, 141, true},
                      FitCase{"too wide", QStringLiteral("A title far too long for its narrow box"), 29, 120, false},
                      FitCase{"widest of three lines decides",
                              QStringLiteral("one\ra much longer middle line of text\rthree"), 20, 150, false}));

// Not a fixture test, so it creates the windows itself. With line height 0, FitFont must keep the
// 17-unit height from SetFontHeight, since "Short" fits 300 px.
TEST(FitFontPresentSize, LineHeightZeroKeepsTheLabelsOwnHeight)
{
    CreateGameWindows();
    TLabel& label = *new TLabel(Form2, QStringLiteral("fitted"));
    label.SetFontHeight(17);
    const int pixels = label.Widget()->font().pixelSize();
    label.SetCaption(QStringLiteral("Short"));
    label.FitFont(0, 300);
    EXPECT_EQ(label.Widget()->font().pixelSize(), pixels);
}
