// The game step: its fixed order, its 8-bit speeds and counter, the goal
// lines, the bounces, the clock and the two computer players.

#include "game/MatchFixture.h"

#include "components/Menus.h"

#include "components/SysUtils.h"

#include <climits>
#include <ostream>
#include <set>
#include <vector>

namespace {

// Where the paddles cannot meet a ball in the middle rows.
constexpr int kAway = 300;

}  // namespace

// ---- Goal lines, mirror images: the ball's left at -16 and 684 is still
// in play (its right edge 2 pixels inside the field), -17 and 685 are goals ----

struct GoalCase {
    int left;
    int p1Score, p2Score;
    friend std::ostream& operator<<(std::ostream& o, const GoalCase& c) { return o << "left " << c.left; }
};

class GoalLine : public Match, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalLine, ScoresOnlyBeyondTheLine)
{
    const GoalCase c = GetParam();
    Paddles(kAway, kAway);
    Ball(c.left, 100, 3, 2);
    Form1->Timer1->SetEnabled(true);
    Form1->BtnStart->SetEnabled(false);
    Form1->MenuItem12->SetEnabled(true);
    Step();
    EXPECT_EQ(P1Score, c.p1Score);
    EXPECT_EQ(P2Score, c.p2Score);
    const bool goal = c.p1Score + c.p2Score > 0;
    if (!goal) {
        // The bounce tests and the move followed.
        EXPECT_EQ(Form1->Ball->Left(), c.left + 3);
        EXPECT_EQ(Form1->Ball->Top(), 102);
        EXPECT_TRUE(Form1->Timer1->Enabled());
        EXPECT_TRUE(boxes.Messages().empty());
        return;
    }
    // The match waits for the next serve, the ball in the middle.
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_TRUE(Form1->BtnStart->Enabled());
    EXPECT_FALSE(Form1->MenuItem12->Enabled());
    EXPECT_EQ(Form1->Ball->Left(), 334);
    EXPECT_EQ(Form1->Ball->Top(), 180);
    EXPECT_EQ(Form1->LblP1Score->Caption(), IntToStr(c.p1Score));
    EXPECT_EQ(Form1->LblP2Score->Caption(), IntToStr(c.p2Score));
    EXPECT_EQ(boxes.Messages(), std::vector<QString>{c.p1Score ? QStringLiteral("Player 1 Scores!")
                                                               : QStringLiteral("Player 2 Scores!")});
    // The speeds are kept for nothing but the next serve, which draws anew.
    EXPECT_EQ(BallSpeedX, 3);
    EXPECT_EQ(BallSpeedY, 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, GoalLine,
                         ::testing::Values(GoalCase{-16, 0, 0}, GoalCase{-17, 0, 1}, GoalCase{-400, 0, 1},
                                           GoalCase{684, 0, 0}, GoalCase{685, 1, 0}, GoalCase{5000, 1, 0}));

TEST_F(Match, GoalNamesTheScorerAsTheOptionsDialogHasItNow)
{
    Paddles(kAway, kAway);
    const QString names[] = {QStringLiteral("Ada"), QString(), QStringLiteral("  Zoë & Co ")};
    for (const QString& name : names) {
        frmops->P2Name->SetText(name);
        Ball(-17, 100);
        Step();
    }
    EXPECT_EQ(boxes.Messages(), (std::vector<QString>{QStringLiteral("Ada Scores!"), QStringLiteral(" Scores!"),
                                                       QStringLiteral("  Zoë & Co  Scores!")}));
    EXPECT_EQ(P2Score, 3);
    EXPECT_EQ(Form1->LblP2Score->Caption(), QStringLiteral("3"));
}

TEST_F(Match, GoalBoxComesAfterTheTimerStoppedAndBeforeTheBallReturns)
{
    Paddles(kAway, kAway);
    Ball(700, 50);
    Form1->Timer1->SetEnabled(true);
    Form1->MenuItem12->SetEnabled(true);
    Form1->MenuItem12->SetChecked(true);
    TickCounter = 7;
    TimeUsed = 4;
    boxes.Then([](const Testing::ModalRequest&) {
        EXPECT_FALSE(Form1->Timer1->Enabled());
        EXPECT_TRUE(Form1->BtnStart->Enabled());
        EXPECT_EQ(Form1->LblP1Score->Caption(), QStringLiteral("1"));
        EXPECT_EQ(Form1->Ball->Left(), 700);  // the ball stands where it left the field
        EXPECT_TRUE(Form1->MenuItem12->Enabled());
        return Testing::ModalAnswer{};
    });
    Step();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // A goal leaves the counts, the interval, the paddles and the mark alone.
    EXPECT_EQ(TickCounter, 8);
    EXPECT_EQ(TimeUsed, 4u);
    EXPECT_EQ(Form1->Timer1->Interval(), 100);
    EXPECT_EQ(Form1->Paddle1->Top(), kAway);
    EXPECT_TRUE(Form1->MenuItem12->Checked());
}

// ---- Walls: top 0 and bottom edge 360 (top 343) reverse; 342 does not ----

struct WallCase {
    int top;
    int speedX, speedY;
    int afterX, afterY;  // the speeds after the step
    int afterTop;
    friend std::ostream& operator<<(std::ostream& o, const WallCase& c)
    {
        return o << "top " << c.top << " speed " << c.speedX << "," << c.speedY;
    }
};

class Wall : public Match, public ::testing::WithParamInterface<WallCase> {};

TEST_P(Wall, ReversesTheVerticalSpeedAtTheEdgesAndKeepsTheBallInside)
{
    const WallCase c = GetParam();
    Paddles(kAway, kAway);
    Ball(300, c.top, c.speedX, c.speedY);
    Step();
    EXPECT_EQ(BallSpeedX, c.afterX);
    EXPECT_EQ(BallSpeedY, c.afterY);
    EXPECT_EQ(Form1->Ball->Top(), c.afterTop);
    EXPECT_EQ(Form1->Ball->Left(), 300 + c.afterX);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Wall,
    // A horizontal speed of 1 or -1 keeps its value at a wall: 1 div 2 is 0,
    // so the random change is Random(0) - 0.
    ::testing::Values(WallCase{0, -1, -4, -1, 4, 4}, WallCase{343, -1, 4, -1, -4, 339},
                      WallCase{342, -1, -4, -1, -4, 338},
                      // A move that would leave the field stops at its edge,
                      // where the next step's wall test sends the ball back.
                      WallCase{1, -1, -4, -1, -4, 0}, WallCase{342, -1, 4, -1, 4, 343},
                      WallCase{200, -1, -127, -1, -127, 73}, WallCase{60, -1, -127, -1, -127, 0},
                      WallCase{300, -1, 127, -1, 127, 343}, WallCase{0, -1, -127, -1, 127, 127},
                      // Beside the field (only a test puts it there): back
                      // in by its speed.
                      WallCase{-50, -1, -9, -1, 9, -41}, WallCase{400, -1, 9, -1, -9, 391},
                      WallCase{0, 1, -3, 1, 3, 3},
                      // straight up or down: the horizontal speed stays 0
                      WallCase{0, 0, -3, 0, 3, 3}, WallCase{343, 0, 5, 0, -5, 338}));

// A wall bounce draws a random number only when it changes the horizontal
// speed: a ball that moves straight up or down takes none of the sequence
// that the serves and other bounces share.
TEST_F(Match, WallBounceDrawsOnlyWhenItChangesTheHorizontalSpeed)
{
    struct Case {
        int top, speedX, speedY;
        bool draws;
    };
    const Case cases[] = {{0, 0, -3, false}, {343, 0, 5, false}, {0, 20, -3, true}, {343, -20, 5, true},
                          {150, 20, 3, false}};
    Testing::RestartRandom();
    const std::int32_t first = Random(1 << 30);
    for (const Case& c : cases) {
        Paddles(kAway, kAway);
        TickCounter = 0;
        Testing::RestartRandom();
        Ball(300, c.top, c.speedX, c.speedY);
        Step();
        EXPECT_EQ(Random(1 << 30) != first, c.draws) << "top " << c.top << " speed " << c.speedX;
    }
}

// Towards either side alike: a speed that changed only on the way right
// brought player 2 the slower balls.
TEST_F(Match, WallBounceChangesTheHorizontalSpeedAtRandomEitherWay)
{
    Paddles(kAway, kAway);
    for (int speed : {20, -20}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            TickCounter = 0;  // no speed-up in between
            Ball(300, 0, speed, -3);
            Step();
            const int away = speed > 0 ? BallSpeedX : -BallSpeedX;
            ASSERT_GE(away, 15) << speed;
            ASSERT_LE(away, 24) << speed;
            ASSERT_EQ(BallSpeedY, 3);
            EXPECT_EQ(BounceSpread, 10);
            seen.insert(away);
        }
        EXPECT_EQ(seen.size(), 10u) << speed;  // every value of 15 to 24 comes up
    }
}

// ---- Paddles: fixed zones; hit where the ball and the paddle overlap ----

struct PaddleCase {
    int left, top;
    int paddleTop;
    bool reversed;
    friend std::ostream& operator<<(std::ostream& o, const PaddleCase& c)
    {
        return o << "ball " << c.left << "," << c.top << " paddle " << c.paddleTop;
    }
};

class PaddleHit : public Match, public ::testing::WithParamInterface<PaddleCase> {};

TEST_P(PaddleHit, ReversesTheHorizontalSpeedInsideTheZoneAndSpan)
{
    const PaddleCase c = GetParam();
    const bool left = c.left < 334;
    Paddles(left ? c.paddleTop : kAway, left ? kAway : c.paddleTop);
    const int speedX = left ? -20 : 20;
    Ball(c.left, c.top, speedX, -1);  // moving up: no random change of it
    Step();
    EXPECT_EQ(BallSpeedX, c.reversed ? -speedX : speedX);
    EXPECT_EQ(BallSpeedY, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PaddleHit,
    ::testing::Values(PaddleCase{26, 150, 136, true}, PaddleCase{27, 150, 136, false},
                      // the right zone the mirror image: the ball's right
                      // edge 26 pixels or less from the right edge
                      PaddleCase{-16, 150, 136, true}, PaddleCase{642, 150, 136, true},
                      PaddleCase{641, 150, 136, false}, PaddleCase{684, 150, 136, true},
                      // Where the ball (17 high) and the paddle (136 to
                      // 196) overlap in height, both sides alike: the ball's
                      // top 1 to 16 pixels above the paddle's top is drawn
                      // over the paddle; a ball whose top is at the
                      // paddle's bottom is drawn wholly below it.
                      PaddleCase{10, 136, 136, true}, PaddleCase{10, 135, 136, true},
                      PaddleCase{10, 120, 136, true}, PaddleCase{10, 119, 136, false},
                      PaddleCase{10, 195, 136, true}, PaddleCase{10, 196, 136, false},
                      PaddleCase{660, 136, 136, true}, PaddleCase{660, 135, 136, true},
                      PaddleCase{660, 120, 136, true}, PaddleCase{660, 119, 136, false},
                      PaddleCase{660, 195, 136, true}, PaddleCase{660, 196, 136, false},
                      // a paddle at the bottom edge, on both sides
                      PaddleCase{20, 284, 300, true}, PaddleCase{650, 284, 300, true},
                      PaddleCase{20, 283, 300, false}, PaddleCase{650, 283, 300, false}));

TEST_F(Match, WallBounceHoldsTheHorizontalSpeedWhereNoStepCrossesAPaddleZone)
{
    // 42 + (0..20) - 10 would reach 52: a move that jumps a paddle zone
    // (the ball's left 642 to 684 on the right) and passes any paddle.
    Paddles(kAway, kAway);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        TickCounter = 0;
        Ball(300, 0, 42, -3);
        Step();
        ASSERT_GE(BallSpeedX, 32);
        ASSERT_LE(BallSpeedX, 42);
        seen.insert(BallSpeedX);
    }
    EXPECT_EQ(seen.size(), 11u);
}

TEST_F(Match, PaddleBounceHoldsTheVerticalSpeedBeforeItWraps)
{
    Paddles(100, kAway);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        TickCounter = 0;
        Ball(20, 150, -20, 127);  // 127 + (0..62) - 31
        Step();
        ASSERT_GE(BallSpeedY, 96);
        ASSERT_LE(BallSpeedY, 127);
        seen.insert(BallSpeedY);
    }
    EXPECT_TRUE(seen.count(127));
    EXPECT_GT(seen.size(), 20u);
}

TEST_F(Match, PaddleCoveringTheFieldSendsBackEveryBall)
{
    // The fastest balls, at every height, meet the paddle in its zone.
    Form1->Paddle2->SetHeight(360);
    for (int speedY : {-127, -40, -3, 3, 40, 127}) {
        for (int top = 0; top <= 343; top += 7) {
            Paddles(kAway, 0);
            Ball(600, top, 42, speedY);
            TickCounter = 0;
            for (int step = 0; step < 3 && BallSpeedX > 0; ++step) {
                Step();
                ASSERT_GE(Form1->Ball->Top(), 0);
                ASSERT_LE(Form1->Ball->Top(), 343);
            }
            EXPECT_LT(BallSpeedX, 0) << "top " << top << " speed " << speedY;
            EXPECT_EQ(P1Score, 0);
        }
    }
}

TEST_F(Match, PaddleBounceChangesADownwardSpeedAtRandomOnly)
{
    Paddles(100, kAway);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        TickCounter = 0;
        Ball(20, 150, -20, 21);
        Step();
        ASSERT_EQ(BallSpeedX, 20);
        ASSERT_GE(BallSpeedY, 16);  // 21 + (0..9) - 5
        ASSERT_LE(BallSpeedY, 25);
        seen.insert(BallSpeedY);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(Match, CornerBouncesOffTheWallFirstThenThePaddle)
{
    // The wall changes the horizontal speed, -20 to -24..-15, which the
    // paddle reverses; the paddle bounce sees the vertical speed that the
    // wall reversed, so it changes it at random: 6 + Random(3) - 1.
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        Paddles(0, kAway);
        Ball(20, 0, -20, -6);
        Step();
        ASSERT_GE(BallSpeedX, 15);
        ASSERT_LE(BallSpeedX, 24);
        ASSERT_GE(BallSpeedY, 5);
        ASSERT_LE(BallSpeedY, 7);
        EXPECT_EQ(Form1->Ball->Top(), BallSpeedY);
        EXPECT_EQ(Form1->Ball->Left(), 20 + BallSpeedX);
        seen.insert(BallSpeedY);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// A slow ball that a paddle sent back flies on out of its zone, also when a
// wall bounce falls in the same step: sent back at every step, it stayed in
// the zone for as long as a computer paddle covered it, a rally without end.
TEST_F(Match, APaddleSendsBackOnlyABallComingTowardsIt)
{
    Paddles(100, 100);
    Ball(20, 150, -3, 0);
    Step();
    EXPECT_EQ(BallSpeedX, 3);
    EXPECT_EQ(Form1->Ball->Left(), 23);
    Step();  // still in the zone, but going away
    EXPECT_EQ(BallSpeedX, 3);
    EXPECT_EQ(Form1->Ball->Left(), 26);
    Ball(656, 150, 3, 0);
    Step();
    EXPECT_EQ(BallSpeedX, -3);
    Step();
    EXPECT_EQ(BallSpeedX, -3);
    EXPECT_EQ(Form1->Ball->Left(), 650);
    // In the corner: the wall bounce and the paddle in one step.
    Paddles(0, kAway);
    Ball(23, 0, 3, -3);
    Step();
    EXPECT_EQ(BallSpeedX, 3);
    EXPECT_EQ(BallSpeedY, 3);
    EXPECT_EQ(Form1->Ball->Left(), 26);
}

// ---- The clock ----

TEST_F(Match, EveryTwentiethTickIsOneUnitOfTime)
{
    Paddles(kAway, kAway);
    for (int tick = 1; tick <= 41; ++tick) {
        Ball(300, 100);
        Step();
        EXPECT_EQ(TickCounter, tick % 20) << tick;
        EXPECT_EQ(TimeUsed, std::uint32_t(tick / 20)) << tick;
        EXPECT_EQ(Form1->LblTimeUsed->Caption(), IntToStr(tick / 20)) << tick;
    }
}

TEST_F(Match, TimeLabelShowsTheCounterAsAnUnsignedNumber)
{
    Paddles(kAway, kAway);
    Ball(300, 100);
    TickCounter = 19;
    TimeUsed = 4294967294u;
    Step();
    EXPECT_EQ(Form1->LblTimeUsed->Caption(), QStringLiteral("4294967295"));
    TickCounter = 19;
    Step();
    EXPECT_EQ(TimeUsed, 0u);
    EXPECT_EQ(Form1->LblTimeUsed->Caption(), QStringLiteral("0"));
}

struct SpeedUpCase {
    int speedY, afterY;
    int interval, afterInterval;
    friend std::ostream& operator<<(std::ostream& o, const SpeedUpCase& c)
    {
        return o << "speed " << c.speedY << " interval " << c.interval;
    }
};

class SpeedUp : public Match, public ::testing::WithParamInterface<SpeedUpCase> {};

TEST_P(SpeedUp, EveryTenthUnitSpeedsTheBallAndTheTimer)
{
    const SpeedUpCase c = GetParam();
    Paddles(kAway, kAway);
    // Tall enough that no wall is met after the speed-up.
    Ball(300, 170, 0, c.speedY);
    Form1->Timer1->SetInterval(c.interval);
    TickCounter = 19;
    TimeUsed = 9;
    Step();
    EXPECT_EQ(TimeUsed, 10u);
    EXPECT_EQ(BallSpeedY, c.afterY);
    EXPECT_EQ(Form1->Timer1->Interval(), c.afterInterval);
    EXPECT_EQ(Form1->Ball->Top(), 170 + c.afterY);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SpeedUp,
    ::testing::Values(SpeedUpCase{3, 5, 100, 95}, SpeedUpCase{-3, -5, 75, 70}, SpeedUpCase{0, -2, 50, 45},
                      SpeedUpCase{1, 3, 10, 5}, SpeedUpCase{-1, -3, 5, 5}, SpeedUpCase{125, 127, 100, 95},
                      // Held at the largest 8-bit speed: never wrapped to the other sign.
                      SpeedUpCase{126, 127, 100, 95}, SpeedUpCase{127, 127, 100, 95},
                      SpeedUpCase{-126, -127, 100, 95}, SpeedUpCase{-127, -127, 6, 6}));

TEST_F(Match, NoSpeedUpBetweenTheTenthUnits)
{
    Paddles(kAway, kAway);
    Ball(300, 100, 0, 3);
    TickCounter = 19;
    TimeUsed = 10;
    Step();
    EXPECT_EQ(BallSpeedY, 3);
    EXPECT_EQ(Form1->Timer1->Interval(), 100);
}

// ---- The computer players ----

struct ComputerCase {
    const char* what;
    bool auto1, auto2;
    int skill1, skill2;
    int height;             // both paddles
    int top1, top2;         // before the step
    int ballLeft, ballTop;  // before the step
    int after1, after2;
    friend std::ostream& operator<<(std::ostream& o, const ComputerCase& c) { return o << c.what; }
};

class Computer : public Match, public ::testing::WithParamInterface<ComputerCase> {};

TEST_P(Computer, MovesThePaddleAsItsRulesSay)
{
    const ComputerCase c = GetParam();
    frmops->P1Auto->SetChecked(c.auto1);
    frmops->P2Auto->SetChecked(c.auto2);
    frmops->P1IQ->SetPosition(c.skill1);
    frmops->P2IQ->SetPosition(c.skill2);
    Form1->Paddle1->SetHeight(c.height);
    Form1->Paddle2->SetHeight(c.height);
    Paddles(c.top1, c.top2);
    Ball(c.ballLeft, c.ballTop);
    Step();
    EXPECT_EQ(Form1->Paddle1->Top(), c.after1) << c.what;
    EXPECT_EQ(Form1->Paddle2->Top(), c.after2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Computer,
    ::testing::Values(
        ComputerCase{"off: nothing moves", false, false, 2, 2, 60, 100, 100, 150, 300, 100, 100},
        ComputerCase{"p1 skill 2, ball at 200: out of reach", true, false, 2, 2, 60, 100, 100, 200, 300, 100, 100},
        ComputerCase{"p1 skill 2, ball at 199: down", true, false, 2, 2, 60, 100, 100, 199, 300, 120, 100},
        ComputerCase{"p1 skill 4, ball at 399: up", true, false, 4, 2, 60, 100, 100, 399, 50, 80, 100},
        ComputerCase{"p1 skill 0: never", true, false, 0, 2, 60, 100, 100, 10, 300, 100, 100},
        ComputerCase{"p1 skill 7: reach 700", true, false, 7, 2, 60, 100, 100, 650, 300, 120, 100},
        ComputerCase{"up from 15 stops at 0", true, false, 2, 2, 60, 15, 100, 50, 5, 0, 100},
        ComputerCase{"up from 20 stops at 0", true, false, 2, 2, 60, 20, 100, 50, 5, 0, 100},
        ComputerCase{"up from 21 goes to 1", true, false, 2, 2, 60, 21, 100, 50, 5, 1, 100},
        ComputerCase{"down from 280 to 300", true, false, 2, 2, 60, 280, 100, 50, 350, 300, 100},
        ComputerCase{"down from 285 to 300", true, false, 2, 2, 60, 285, 100, 50, 350, 300, 100},
        ComputerCase{"ball within the span: stays", true, false, 2, 2, 60, 100, 100, 50, 130, 100, 100},
        ComputerCase{"12-pixel paddle: up then down again", true, false, 2, 2, 12, 100, 100, 50, 95, 100, 100},
        // Player 2 mirrors player 1: the ball's right edge within its reach
        // of the right edge (686 - 18 - left), up first, then down.
        ComputerCase{"p2 skill 2, ball 200 from the edge: out of reach", false, true, 2, 2, 60, 100, 100, 468, 300, 100, 100},
        ComputerCase{"p2 skill 2, ball 199 from the edge: down", false, true, 2, 2, 60, 100, 100, 469, 300, 100, 120},
        ComputerCase{"p2 skill 4, ball 399 from the edge: up", false, true, 2, 4, 60, 100, 100, 269, 50, 100, 80},
        ComputerCase{"p2 skill 1, ball in the middle: not up either", false, true, 2, 1, 60, 100, 100, 300, 20, 100, 100},
        ComputerCase{"p2 skill 0: never", false, true, 2, 0, 60, 100, 100, 660, 300, 100, 100},
        ComputerCase{"p2 skill 7: reach 700", false, true, 2, 7, 60, 100, 100, 18, 300, 100, 120},
        ComputerCase{"p2 ball beyond the right edge", false, true, 2, 1, 60, 100, 100, 700, 300, 100, 120},
        ComputerCase{"p2 12-pixel paddle: up then down again", false, true, 2, 4, 12, 100, 100, 500, 95, 100, 100},
        ComputerCase{"p2 12-pixel paddle above the ball: down", false, true, 2, 4, 12, 100, 100, 500, 115, 100, 120},
        ComputerCase{"both at once", true, true, 4, 4, 60, 100, 100, 300, 350, 120, 120},
        ComputerCase{"ball in the middle, skill 4: both", true, true, 4, 4, 60, 100, 100, 334, 300, 120, 120},
        ComputerCase{"ball in the middle, skill 3: neither", true, true, 3, 3, 60, 100, 100, 334, 300, 100, 100},
        ComputerCase{"largest paddles below the ball: up", true, true, 4, 4, INT_MAX, 100, 100, 300, 50, 80, 80},
        ComputerCase{"largest paddles over the field: stay", true, true, 4, 4, INT_MAX, 360 - INT_MAX, 360 - INT_MAX,
                     300, 200, 360 - INT_MAX, 360 - INT_MAX},
        ComputerCase{"largest paddles at the lowest top: down", true, true, 7, 4, INT_MAX, INT_MIN, INT_MIN, 500, 300,
                     INT_MIN + 20, INT_MIN + 20}));

TEST_F(Match, ComputerPlayersMoveAlikeOnMirroredBalls)
{
    // For every skill, ball and paddle place, player 2 on the mirror image
    // of the ball (left 668 - left) moves as player 1 does.
    for (int skill = 1; skill <= 4; ++skill) {
        frmops->P1IQ->SetPosition(skill);
        frmops->P2IQ->SetPosition(skill);
        for (int left = -16; left <= 684; left += 13) {
            for (int top = 0; top <= 343; top += 31) {
                for (int paddleTop : {0, 10, 150, 290, 300}) {
                    frmops->P1Auto->SetChecked(true);
                    frmops->P2Auto->SetChecked(false);
                    Paddles(paddleTop, paddleTop);
                    Ball(left, top);
                    Step();
                    const int move1 = Form1->Paddle1->Top() - paddleTop;
                    frmops->P1Auto->SetChecked(false);
                    frmops->P2Auto->SetChecked(true);
                    Paddles(paddleTop, paddleTop);
                    Ball(668 - left, top);
                    Step();
                    ASSERT_EQ(Form1->Paddle2->Top() - paddleTop, move1)
                        << "skill " << skill << " ball " << left << "," << top << " paddle " << paddleTop;
                }
            }
        }
    }
}

// The whole step treats both sides alike: from the same random numbers, a
// ball and paddles mirrored left to right (the ball's left 668 - left,
// the horizontal speed reversed, the paddles swapped) end mirrored, and a
// goal goes to the other player. The goal lines, the paddle zones, the
// wall bounce's random change and the computer players all meet it.
TEST_F(Match, TheStepOnAMirroredFieldEndsMirrored)
{
    struct Outcome {
        int left, top, speedX, speedY, paddleNear, paddleFar, scoredByNear, scoredByFar;
    };
    const auto step = [](bool mirrored, int left, int top, int speedX, int speedY, int near, int far) {
        Testing::RestartRandom();
        TickCounter = 0;
        P1Score = P2Score = 0;
        Paddles(mirrored ? far : near, mirrored ? near : far);
        Ball(mirrored ? 668 - left : left, top, mirrored ? -speedX : speedX, speedY);
        Step();
        const int endLeft = Form1->Ball->Left();
        return mirrored ? Outcome{668 - endLeft, Form1->Ball->Top(), -BallSpeedX, BallSpeedY, Form1->Paddle2->Top(),
                                  Form1->Paddle1->Top(), P2Score, P1Score}
                        : Outcome{endLeft, Form1->Ball->Top(), BallSpeedX, BallSpeedY, Form1->Paddle1->Top(),
                                  Form1->Paddle2->Top(), P1Score, P2Score};
    };
    frmops->P1Auto->SetChecked(true);
    frmops->P2Auto->SetChecked(true);
    frmops->P1IQ->SetPosition(1);
    frmops->P2IQ->SetPosition(1);
    // Every place near the paddles and goal lines, a few in between.
    std::vector<int> lefts;
    for (int left = -30; left <= 700; left += (left < 50 || left > 610) ? 1 : 17) lefts.push_back(left);
    int goals = 0, returns = 0;
    for (int left : lefts) {
        for (int top : {0, 9, 150, 190, 343}) {
            for (int speedX : {-42, -20, -3, 3, 20, 42}) {
                for (int speedY : {-9, 0, 9}) {
                    for (int near : {0, 140, 300}) {
                        const Outcome a = step(false, left, top, speedX, speedY, near, 140);
                        const Outcome b = step(true, left, top, speedX, speedY, near, 140);
                        const auto what = [&] {
                            return ::testing::Message() << "ball " << left << "," << top << " speed " << speedX
                                                        << "," << speedY << " paddle " << near;
                        };
                        ASSERT_EQ(a.left, b.left) << what();
                        ASSERT_EQ(a.top, b.top) << what();
                        ASSERT_EQ(a.speedX, b.speedX) << what();
                        ASSERT_EQ(a.speedY, b.speedY) << what();
                        ASSERT_EQ(a.paddleNear, b.paddleNear) << what();
                        ASSERT_EQ(a.paddleFar, b.paddleFar) << what();
                        ASSERT_EQ(a.scoredByNear, b.scoredByNear) << what();
                        ASSERT_EQ(a.scoredByFar, b.scoredByFar) << what();
                        goals += a.scoredByNear + a.scoredByFar;
                        returns += (a.speedX > 0) != (speedX > 0);
                    }
                }
            }
        }
    }
    // The grid reaches the goal lines and the paddles.
    EXPECT_GT(goals, 100);
    EXPECT_GT(returns, 100);
}

TEST_F(Match, ComputerPlayerFollowsTheDialogFromTheNextStep)
{
    Paddles(100, 100);
    frmops->P1Auto->SetChecked(true);
    Ball(150, 300);
    Step();
    EXPECT_EQ(Form1->Paddle1->Top(), 120);
    frmops->P1IQ->SetPosition(1);  // reach 100: the ball at 150 is now beyond it
    Ball(150, 300);
    Step();
    EXPECT_EQ(Form1->Paddle1->Top(), 120);
    frmops->P1Auto->SetChecked(false);
    frmops->P1IQ->SetPosition(4);
    Step();
    EXPECT_EQ(Form1->Paddle1->Top(), 120);
}
