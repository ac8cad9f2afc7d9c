// The players' paddle keys.

#include "game/Paddles.h"
#include "game/TarnelKwols.h"

#include <cstdint>

void MovePaddleUp(TControl& paddle)
{
    if (std::int64_t{paddle.Top()} - 20 < 0)
        paddle.SetTop(0);
    else
        paddle.SetTop(paddle.Top() - 20);
}

void MovePaddleDown(TControl& paddle, int fieldHeight)
{
    if (std::int64_t{paddle.Top()} + paddle.Height() + 20 > fieldHeight)
        paddle.SetTop(static_cast<int>(std::int64_t{fieldHeight} - paddle.Height()));
    else
        paddle.SetTop(paddle.Top() + 20);
}

// Runs for every key press on the window or on "Play!", whatever the game
// is doing. All four tests run: a code that is two control keys moves
// twice. A code above 255 matches no 8-bit control key.
void TForm1::FormKeyDown(TObject*, std::uint16_t& key, TShiftState)
{
    const int fieldHeight = PnlPlayingArea->Height();
    if (key == std::uint16_t{P2DownKey}) MovePaddleDown(*Paddle2, fieldHeight);
    if (key == std::uint16_t{P2UpKey}) MovePaddleUp(*Paddle2);
    if (key == std::uint16_t{P1UpKey}) MovePaddleUp(*Paddle1);
    if (key == std::uint16_t{P1DownKey}) MovePaddleDown(*Paddle1, fieldHeight);
}
