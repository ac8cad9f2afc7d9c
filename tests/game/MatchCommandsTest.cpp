// The serve, New Game, the levels, Pause and the window commands, and the
// one random sequence that the serve and the bounces share.

#include "game/MatchFixture.h"

#include "components/Menus.h"
#include "components/SysUtils.h"
#include "game/About.h"
#include "game/uHelp.h"
#include "update/update.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>

#include <cmath>

// ---- Random ----

// The program's sequence is fixed: every run, and so every replayed match,
// draws these numbers first.
TEST(Random, StartsWithTheSameNumbersOnEveryRun)
{
    Testing::RestartRandom();
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random(40));
    EXPECT_EQ(first, (std::vector<int>{37, 31, 36, 35, 27, 14, 26, 24}));
}

TEST(Random, IsUniformOverItsBound)
{
    constexpr int kDraws = 100000;
    int counts[10] = {};
    for (int i = 0; i < kDraws; ++i) {
        const int r = Random(10);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        ++counts[r];
    }
    double chiSquare = 0;
    for (int c : counts) chiSquare += std::pow(c - kDraws / 10.0, 2) / (kDraws / 10.0);
    EXPECT_LT(chiSquare, 27.9);  // 9 degrees of freedom, p = 0.001
}

TEST(Random, HasNoModuloBiasForALargeBound)
{
    // With a bound of 1.5 * 2^30, taking a 32-bit number modulo the bound
    // would put three quarters of the draws below 2^30 instead of two thirds.
    constexpr int kBound = 1610612736;
    constexpr int kDraws = 30000;
    int below = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int r = Random(kBound);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, kBound);
        if (r < (1 << 30)) ++below;
    }
    EXPECT_NEAR(below / double(kDraws), 2.0 / 3.0, 0.015);
}

TEST(Random, BoundZeroGivesZeroAndStillTakesANumber)
{
    // The second number of the sequence (31 with bound 40) goes to the draw
    // with bound 0.
    Testing::RestartRandom();
    EXPECT_EQ(Random(40), 37);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(40), 36);
}

// ---- The serve ----

TEST_F(Match, ServeDrawsTheDirectionFirstThenTheVerticalSpeed)
{
    Form1->MenuItem10->Click();  // Expert: LevelSpeed 40
    Form1->BtnStart->Click();
    // The sequence's first numbers are 37 and 31 (bound 40): 37 gives the
    // direction draw 7 (to the right), 31 - 20 the vertical speed.
    EXPECT_EQ(BallSpeedX, 20);
    EXPECT_EQ(BallSpeedY, 11);
    EXPECT_EQ(Random(40), 36);  // exactly two draws were taken
}

TEST_F(Match, ServeStartsTheRallyAndMovesTheBallOnceAtOnce)
{
    Form1->MenuItem12->SetChecked(true);
    Form1->BtnStart->Click();
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_FALSE(Form1->BtnStart->Enabled());
    EXPECT_TRUE(Form1->MenuItem12->Enabled());
    EXPECT_TRUE(Form1->MenuItem12->Checked());  // not touched
    // No level chosen yet, but the checked Beginner's spread holds: the
    // draws 7 and 1 serve to the right, 1 - 5 upwards.
    EXPECT_EQ(BallSpeedX, 20);
    EXPECT_EQ(BallSpeedY, -4);
    EXPECT_EQ(Form1->Ball->Left(), 354);
    EXPECT_EQ(Form1->Ball->Top(), 176);
}

TEST_F(Match, FirstTickComesOneIntervalAfterTheServe)
{
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    Form1->Timer1->OnTimer = [&](TObject*) {
        ticks.push_back(clock.elapsed());
        Form1->Timer1Timer(nullptr);
    };
    clock.start();
    Form1->BtnStart->Click();
    const int leftAfterServe = Form1->Ball->Left();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 2; }, 2000));
    // Not at once, but one interval later; a loaded machine may deliver it
    // late, so the upper bound is loose.
    EXPECT_GE(ticks[0], 95);
    EXPECT_LE(ticks[0], 400);
    EXPECT_EQ(Form1->Ball->Left(), leftAfterServe + 2 * BallSpeedX);
}

struct LevelCase {
    const char* name;
    bool chosen;  // else as the program starts, with the layout's mark
    int interval;
    int levelSpeed;
    int lowest, highest;  // the serve's vertical speeds
    friend std::ostream& operator<<(std::ostream& o, const LevelCase& c)
    {
        return o << c.name << (c.chosen ? " chosen" : " at start-up");
    }
};

class Levels : public Match, public ::testing::WithParamInterface<LevelCase> {
protected:
    static TMenuItem* Item(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        return n == u"Beginner" ? Form1->MenuItem11 : n == u"Intermediant" ? Form1->MenuItem9 : Form1->MenuItem10;
    }
};

TEST_P(Levels, SetTheMarksTheIntervalAndTheSpreadOfTheServe)
{
    const LevelCase c = GetParam();
    if (c.chosen) {
        Form1->Timer1->SetInterval(35);  // as the speed-ups leave it
        Item(c.name)->Action()->trigger();
    }
    for (TMenuItem* item : {Form1->MenuItem11, Form1->MenuItem9, Form1->MenuItem10}) {
        EXPECT_EQ(item->Checked(), item == Item(c.name)) << item->Caption().toStdString();
        EXPECT_EQ(item->Action()->isChecked(), item == Item(c.name));
    }
    EXPECT_EQ(Form1->Timer1->Interval(), c.interval);
    EXPECT_EQ(LevelSpeed, c.levelSpeed);
    EXPECT_FALSE(Form1->Timer1->Enabled());  // no change of situation

    int lowest = 1000, highest = -1000, left = 0;
    for (int serve = 0; serve < 2000; ++serve) {
        Form1->BtnStartClick(nullptr);
        ASSERT_TRUE(BallSpeedX == 20 || BallSpeedX == -20);
        left += BallSpeedX < 0;
        lowest = std::min(lowest, int(BallSpeedY));
        highest = std::max(highest, int(BallSpeedY));
    }
    EXPECT_EQ(lowest, c.lowest);
    EXPECT_EQ(highest, c.highest);
    EXPECT_NEAR(left, 1000, 120);

    // New Game after the speed-ups: back to the checked level's pace.
    Form1->Timer1->SetInterval(5);
    Form1->MenuItem4->Action()->trigger();
    EXPECT_EQ(Form1->Timer1->Interval(), c.interval);
    EXPECT_EQ(LevelSpeed, c.levelSpeed);
}

INSTANTIATE_TEST_SUITE_P(Table, Levels,
                         ::testing::Values(LevelCase{"Beginner", false, 100, 10, -5, 4},
                                           LevelCase{"Beginner", true, 100, 10, -5, 4},
                                           LevelCase{"Intermediant", true, 75, 22, -11, 10},
                                           LevelCase{"Expert", true, 50, 40, -20, 19}));

TEST_F(Match, LevelDuringARallyChangesOnlyTheInterval)
{
    Form1->BtnStart->Click();
    const int speedX = BallSpeedX, speedY = BallSpeedY;
    Form1->MenuItem9->Action()->trigger();
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 75);
    EXPECT_EQ(BallSpeedX, speedX);
    EXPECT_EQ(BallSpeedY, speedY);
    EXPECT_FALSE(Form1->BtnStart->Enabled());
}

// ---- New Game and Pause ----

TEST_F(Match, NewGameDuringARallyWaitsForAServeAtTheLevelsPace)
{
    Form1->MenuItem9->Click();
    Form1->BtnStart->Click();
    Form1->Paddle1->SetTop(20);
    P1Score = 4;
    P2Score = 2;
    TimeUsed = 31;
    TickCounter = 12;
    Form1->LblP1Score->SetCaption(QStringLiteral("4"));
    Form1->LblTimeUsed->SetCaption(QStringLiteral("31"));
    Form1->Timer1->SetInterval(60);
    Form1->MenuItem12->SetChecked(true);
    const int speedX = BallSpeedX, speedY = BallSpeedY;

    Form1->MenuItem4->Action()->trigger();

    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_TRUE(Form1->BtnStart->Enabled());
    EXPECT_FALSE(Form1->MenuItem12->Checked());
    EXPECT_FALSE(Form1->MenuItem12->Enabled());
    EXPECT_EQ(Form1->LblP1Score->Caption(), QStringLiteral("0"));
    EXPECT_EQ(Form1->LblP2Score->Caption(), QStringLiteral("0"));
    EXPECT_EQ(Form1->LblTimeUsed->Caption(), QStringLiteral("0"));
    EXPECT_EQ(Form1->Ball->Left(), 334);
    EXPECT_EQ(Form1->Ball->Top(), 180);
    EXPECT_EQ(P1Score, 0);
    EXPECT_EQ(P2Score, 0);
    EXPECT_EQ(TimeUsed, 0u);
    EXPECT_EQ(TickCounter, 0);
    EXPECT_EQ(Form1->Timer1->Interval(), 75);  // Intermediant's, not the shortened 60
    // Kept: the speeds, the level, the paddles.
    EXPECT_EQ(BallSpeedX, speedX);
    EXPECT_EQ(BallSpeedY, speedY);
    EXPECT_EQ(LevelSpeed, 22);
    EXPECT_TRUE(Form1->MenuItem9->Checked());
    EXPECT_EQ(Form1->Paddle1->Top(), 20);

    // No rally without a serve: "Pause" does nothing, "Play!" serves.
    Form1->MenuItem12->Action()->trigger();
    EXPECT_FALSE(Form1->MenuItem12->Checked());
    EXPECT_FALSE(Form1->Timer1->Enabled());
    QTest::qWait(150);
    EXPECT_EQ(Form1->Ball->Left(), 334);
    Form1->BtnStart->Click();
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_FALSE(Form1->BtnStart->Enabled());
    EXPECT_TRUE(Form1->MenuItem12->Enabled());
    EXPECT_FALSE(Form1->MenuItem12->Checked());
}

TEST_F(Match, NewGameWhilePausedClearsTheMarkAndDisablesPause)
{
    Form1->BtnStart->Click();
    Form1->MenuItem12->Action()->trigger();
    ASSERT_TRUE(Form1->MenuItem12->Checked());
    Form1->MenuItem4->Action()->trigger();
    EXPECT_FALSE(Form1->MenuItem12->Checked());
    EXPECT_FALSE(Form1->MenuItem12->Enabled());
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_TRUE(Form1->BtnStart->Enabled());
}

TEST_F(Match, PauseFlipsTheTimerOnlyWhileEnabled)
{
    TMenuItem* pause = Form1->MenuItem12;
    pause->Action()->trigger();  // before the first serve: disabled
    EXPECT_FALSE(pause->Checked());
    EXPECT_FALSE(Form1->Timer1->Enabled());

    Form1->BtnStart->Click();
    pause->Action()->trigger();
    EXPECT_TRUE(pause->Checked());
    EXPECT_FALSE(Form1->Timer1->Enabled());
    const int left = Form1->Ball->Left();
    QTest::qWait(250);  // paused: the ball stands
    EXPECT_EQ(Form1->Ball->Left(), left);

    pause->Action()->trigger();
    EXPECT_FALSE(pause->Checked());
    EXPECT_TRUE(Form1->Timer1->Enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1->Ball->Left() != left; }, 1000));
}

TEST_F(Match, RallyEndsInTheGoalBoxWithTheRealTimer)
{
    Form1->Timer1->SetInterval(10);
    Paddles(0, 0);  // the level ball at 180 passes both
    Form1->BtnStart->Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Messages().empty(); }, 3000));
    // The first serve goes right (the first draw is 7): player 1 scores.
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{QStringLiteral("Player 1 Scores!")});
    EXPECT_EQ(Form1->LblP1Score->Caption(), QStringLiteral("1"));
    QTest::qWait(50);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Ball->Left(), 334);
    EXPECT_TRUE(Form1->BtnStart->Enabled());
    EXPECT_FALSE(Form1->MenuItem12->Enabled());
}

// ---- The windows of the Help and Settings menus ----

TEST_F(Match, WindowCommandsShowTheirWindowOnceAndAgainAfterClosing)
{
    Form1->Show();
    const std::pair<TMenuItem*, TForm*> commands[] = {
        {Form1->MenuItem5, frmops}, {Form1->MenuItem16, frmupdate},
        {Form1->MenuItem6, frmhowto}, {Form1->MenuItem7, Form2}};
    for (const auto& [item, window] : commands) {
        int shown = 0;
        TNotifyEvent ownShow = window->OnShow;
        window->OnShow = [&, ownShow](TObject* sender) {
            ++shown;
            if (ownShow) ownShow(sender);
        };
        item->Action()->trigger();
        EXPECT_TRUE(window->Showing()) << item->Caption().toStdString();
        item->Action()->trigger();  // visible already: nothing happens
        EXPECT_EQ(shown, 1) << item->Caption().toStdString();
        window->Close();
        item->Action()->trigger();
        EXPECT_EQ(shown, 2) << item->Caption().toStdString();
        EXPECT_TRUE(window->Showing());
    }
    EXPECT_TRUE(Form1->Showing());
    EXPECT_FALSE(Application->Terminated());
}
