// The game step: one per tick of Timer1, always in the same order:
// computer players, clock, goal test, bounces, move.

#include "game/Paddles.h"
#include "game/TarnelKwols.h"

#include "components/SysUtils.h"
#include "settings/uOps.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kLeftPaddleZone = 26;    // the ball's left at most this: at the left paddle
constexpr int kRightPaddleZone = 662;  // the ball's right edge at least this: at the right paddle
constexpr int kLeftGoalLine = -16;     // the ball's left beyond this: player 2 scores

// Positions wrap as 32-bit numbers; a ball that flies off for ever never
// makes the arithmetic undefined.
int Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// How close the ball must come (its left edge) before player 2's paddle
// goes down. Skills outside 1 to 4 (from a game file) count as the nearest
// of them, as the skill slider shows them.
int Player2Reach(int fieldWidth, int skill)
{
    const int clamped = std::clamp(skill, 1, 4);
    return fieldWidth / 2 + (5 - clamped) * 100;
}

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

// Player 1 plays only while the ball is within its reach of the left edge;
// it tries up first, then down.
void PlayComputer1(TForm1& f, int reach)
{
    if (!frmops->P1Auto->Checked() || f.Ball->Left() >= reach) return;
    const int fieldHeight = f.PnlPlayingArea->Height();
    if (BallAbove(*f.Paddle1, f.Ball->Top())) MovePaddleUp(*f.Paddle1);
    if (BallBelow(*f.Paddle1, f.Ball->Top())) MovePaddleDown(*f.Paddle1, fieldHeight);
}

// Player 2 goes down only once the ball is beyond its reach line, but up
// wherever the ball is; it tries down first, then up.
void PlayComputer2(TForm1& f, int reach)
{
    if (!frmops->P2Auto->Checked()) return;
    const int fieldHeight = f.PnlPlayingArea->Height();
    if (f.Ball->Left() > reach && BallBelow(*f.Paddle2, f.Ball->Top())) MovePaddleDown(*f.Paddle2, fieldHeight);
    if (BallAbove(*f.Paddle2, f.Ball->Top())) MovePaddleUp(*f.Paddle2);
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
    BallSpeedY = static_cast<std::int8_t>(BallSpeedY > 0 ? BallSpeedY + 2 : BallSpeedY - 2);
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
    f.Ball->SetLeft(f.PnlPlayingArea->Width() / 2);
    f.Ball->SetTop(f.PnlPlayingArea->Height() / 2);
    f.MenuItem12->SetEnabled(false);
}

// True when a player scored: the step ends there.
bool TestForGoal(TForm1& f)
{
    if (f.Ball->Left() < kLeftGoalLine) {
        Goal(f, P2Score, *f.LblP2Score, *frmops->P2Name);
        return true;
    }
    if (f.Ball->Left() >= f.PnlPlayingArea->Width()) {
        Goal(f, P1Score, *f.LblP1Score, *frmops->P1Name);
        return true;
    }
    return false;
}

// A bounce reverses one speed; the other one changes at random by about a
// quarter of itself, but only while it is positive.
void Deviate(std::int8_t& speed)
{
    if (speed <= 0) return;
    BounceSpread = speed / 2;
    speed = static_cast<std::int8_t>(speed + Random(BounceSpread) - BounceSpread / 2);
}

void BounceOffWalls(TForm1& f)
{
    const int top = f.Ball->Top();
    if (top > 0 && std::int64_t{top} + f.Ball->Height() < f.PnlPlayingArea->Height()) return;
    BallSpeedY = static_cast<std::int8_t>(-BallSpeedY);
    Deviate(BallSpeedX);
}

// A paddle is hit when the ball's top lies within its span, ends included.
bool WithinSpan(const TControl& paddle, int ballTop)
{
    return ballTop >= paddle.Top() && std::int64_t{paddle.Top()} + paddle.Height() >= ballTop;
}

void BounceOffPaddle()
{
    BallSpeedX = static_cast<std::int8_t>(-BallSpeedX);
    Deviate(BallSpeedY);
}

void BounceOffPaddles(TForm1& f)
{
    const int left = f.Ball->Left();
    const int top = f.Ball->Top();
    if (left <= kLeftPaddleZone && WithinSpan(*f.Paddle1, top)) BounceOffPaddle();
    if (std::int64_t{left} + f.Ball->Width() >= kRightPaddleZone && WithinSpan(*f.Paddle2, top)) BounceOffPaddle();
}

void MoveBall(TForm1& f)
{
    f.Ball->SetTop(Wrap32(std::int64_t{f.Ball->Top()} + BallSpeedY));
    f.Ball->SetLeft(Wrap32(std::int64_t{f.Ball->Left()} + BallSpeedX));
}

}  // namespace

void TForm1::Timer1Timer(TObject*)
{
    const int p1Reach = Wrap32(std::int64_t{frmops->P1IQ->Position()} * 100);
    const int p2Reach = Player2Reach(PnlPlayingArea->Width(), frmops->P2IQ->Position());
    PlayComputer1(*this, p1Reach);
    PlayComputer2(*this, p2Reach);
    CountTime(*this);
    if (TestForGoal(*this)) return;
    BounceOffWalls(*this);
    BounceOffPaddles(*this);
    MoveBall(*this);
}
