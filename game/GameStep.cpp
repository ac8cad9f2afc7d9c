// The game step: one per tick of Timer1, always in the same order:
// computer players, clock, goal test, bounces, move.

#include "game/Paddles.h"
#include "game/TarnelKwols.h"

#include "components/SysUtils.h"
#include "settings/uOps.h"

#include <algorithm>
#include <cstdint>

namespace {

// The two halves of the field are mirror images, so that neither side
// has the easier game: on the left the ball is measured by its left side
// from the left edge, on the right by its right side from the right edge.
constexpr int kPaddleZone = 26;  // the ball this near its edge: at that side's paddle
constexpr int kGoalLine = -16;   // the ball beyond this: the other player scores

// The fastest the ball goes. Vertically the speed-up and a paddle
// bounce's random change stop at the largest 8-bit speed, so the speed
// never wraps to the other sign. Horizontally a wall bounce's random change
// stops short of a paddle zone's 43 places (the ball's left from -16 to 26,
// or from 642 to 684), so that no move carries the ball over one.
constexpr int kFastestY = 127;
constexpr int kFastestX = 42;

// Positions wrap as 32-bit numbers; a ball that flies off for ever never
// makes the arithmetic undefined.
int Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::int8_t Held(int speed, int fastest) { return static_cast<std::int8_t>(std::clamp(speed, -fastest, fastest)); }

// The computer player's two rules, each a 20-pixel move of the paddle
// towards the ball's top.
bool BallAbove(const TControl& paddle, int ballTop)
{
    return ballTop < paddle.Top() && std::int64_t{paddle.Top()} + paddle.Height() > ballTop;
}

bool BallBelow(const TControl& paddle, int ballTop)
{
    return ballTop > paddle.Top() && std::int64_t{paddle.Top()} + paddle.Height() < ballTop;
}

// Both computer players play alike, mirrored: only while the ball is
// within their reach (skill times 100 pixels) of their own edge, measured
// to the ball's near side; up first, then down.
void PlayComputer(const TCheckBox& on, TControl& paddle, std::int64_t ballDistance, int reach, TForm1& f)
{
    if (!on.Checked() || ballDistance >= reach) return;
    const int fieldHeight = f.PnlPlayingArea->Height();
    if (BallAbove(paddle, f.Ball->Top())) MovePaddleUp(paddle);
    if (BallBelow(paddle, f.Ball->Top())) MovePaddleDown(paddle, fieldHeight);
}

std::int64_t FromLeft(const TForm1& f) { return f.Ball->Left(); }
std::int64_t FromRight(const TForm1& f)
{
    return std::int64_t{f.PnlPlayingArea->Width()} - f.Ball->Left() - f.Ball->Width();
}

void PlayComputers(TForm1& f, int p1Reach, int p2Reach)
{
    PlayComputer(*frmops->P1Auto, *f.Paddle1, FromLeft(f), p1Reach, f);
    PlayComputer(*frmops->P2Auto, *f.Paddle2, FromRight(f), p2Reach, f);
}

// Every 20th tick is one unit of time; every 10th unit the ball's vertical
// speed grows by 2 and the timer runs 5 ms faster, down to 5 ms.
void CountTime(TForm1& f)
{
    TickCounter = static_cast<std::int8_t>(TickCounter + 1);
    if (TickCounter != 20) return;
    TickCounter = 0;
    ++TimeUsed;
    f.LblTimeUsed->SetCaption(UIntToStr(TimeUsed));
    if (TimeUsed % 10 != 0) return;
    BallSpeedY = Held(BallSpeedY > 0 ? BallSpeedY + 2 : BallSpeedY - 2, kFastestY);
    const int interval = f.Timer1->Interval();
    if (static_cast<std::uint32_t>(interval - 5) > 1u) f.Timer1->SetInterval(interval - 5);
}

// The scorer's counter and label go up and the box names the scorer; then
// the ball waits in the middle for the next serve.
void Goal(TForm1& f, std::int32_t& score, TLabel& scoreLabel, const TEdit& scorerName)
{
    f.Timer1->SetEnabled(false);
    f.BtnStart->SetEnabled(true);
    score = Wrap32(std::int64_t{score} + 1);
    scoreLabel.SetCaption(IntToStr(score));
    ShowMessage(Excerpt(scorerName.Text()) + QStringLiteral(" Scores!"));
    PutBallInTheMiddle(f);
    f.MenuItem12->SetEnabled(false);
}

// True when a player scored: the step ends there.
bool TestForGoal(TForm1& f)
{
    if (FromLeft(f) < kGoalLine) {
        Goal(f, P2Score, *f.LblP2Score, *frmops->P2Name);
        return true;
    }
    if (FromRight(f) < kGoalLine) {
        Goal(f, P1Score, *f.LblP1Score, *frmops->P1Name);
        return true;
    }
    return false;
}

// A bounce reverses one speed; the other one changes at random by about a
// quarter of itself.
std::int8_t Deviated(int speed, int fastest)
{
    BounceSpread = speed / 2;
    return Held(speed + Random(BounceSpread) - BounceSpread / 2, fastest);
}

// A paddle bounce changes the vertical speed only while the ball moves down.
void DeviateWhenPositive(std::int8_t& speed, int fastest)
{
    if (speed > 0) speed = Deviated(speed, fastest);
}

// A wall bounce changes the horizontal speed towards either side alike,
// by its mirror image while the ball moves left: a ball that changed only
// on its way right came slower to player 2 than to player 1. A ball that
// moves straight up or down goes neither way: nothing changes, and no
// random number is drawn.
void DeviateEitherWay(std::int8_t& speed, int fastest)
{
    if (speed > 0)
        speed = Deviated(speed, fastest);
    else if (speed < 0)
        speed = static_cast<std::int8_t>(-Deviated(-int{speed}, fastest));
}

void BounceOffWalls(TForm1& f)
{
    const int top = f.Ball->Top();
    if (top > 0 && std::int64_t{top} + f.Ball->Height() < f.PnlPlayingArea->Height()) return;
    BallSpeedY = static_cast<std::int8_t>(-BallSpeedY);
    DeviateEitherWay(BallSpeedX, kFastestX);
}

// A paddle is hit where it is drawn: when the ball's box and the paddle's
// overlap in height.
bool OverlapsInHeight(const TControl& paddle, const TControl& ball)
{
    return ball.Top() < std::int64_t{paddle.Top()} + paddle.Height() &&
           std::int64_t{ball.Top()} + ball.Height() > paddle.Top();
}

void BounceOffPaddle()
{
    BallSpeedX = static_cast<std::int8_t>(-BallSpeedX);
    DeviateWhenPositive(BallSpeedY, kFastestY);
}

// A paddle sends back only a ball that comes towards it. One that it has
// just sent back, still inside its zone, flies on out: sent back again at
// every step, a slow ball would stay in the zone for as long as the paddle
// covers it, and a computer paddle always does.
void BounceOffPaddles(TForm1& f)
{
    if (BallSpeedX < 0 && FromLeft(f) <= kPaddleZone && OverlapsInHeight(*f.Paddle1, *f.Ball)) BounceOffPaddle();
    if (BallSpeedX > 0 && FromRight(f) <= kPaddleZone && OverlapsInHeight(*f.Paddle2, *f.Ball)) BounceOffPaddle();
}

// A move that would carry the ball beyond the top or bottom edge ends at
// that edge, where the next step's wall test sends it back: the ball is
// drawn whole inside the field, and a paddle's test never sees it beside
// the field.
void MoveBall(TForm1& f)
{
    std::int64_t top = std::int64_t{f.Ball->Top()} + BallSpeedY;
    const std::int64_t lowest = std::int64_t{f.PnlPlayingArea->Height()} - f.Ball->Height();
    if (BallSpeedY < 0 && top < 0) top = 0;
    if (BallSpeedY > 0 && top > lowest) top = std::max<std::int64_t>(lowest, 0);
    f.Ball->SetTop(Wrap32(top));
    f.Ball->SetLeft(Wrap32(std::int64_t{f.Ball->Left()} + BallSpeedX));
}

}  // namespace

void PutBallInTheMiddle(TForm1& f)
{
    f.Ball->SetLeft(Wrap32((std::int64_t{f.PnlPlayingArea->Width()} - f.Ball->Width()) / 2));
    f.Ball->SetTop(f.PnlPlayingArea->Height() / 2);
}

void TForm1::Timer1Timer(TObject*)
{
    const int p1Reach = Wrap32(std::int64_t{frmops->P1IQ->Position()} * 100);
    const int p2Reach = Wrap32(std::int64_t{frmops->P2IQ->Position()} * 100);
    PlayComputers(*this, p1Reach, p2Reach);
    CountTime(*this);
    if (TestForGoal(*this)) return;
    BounceOffWalls(*this);
    BounceOffPaddles(*this);
    MoveBall(*this);
}
