#pragma once
// The real windows of the game, with the goal box answered by the test.

#include "support/GameWindows.h"

#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include <gtest/gtest.h>

class Match : public ::testing::Test {
protected:
    void SetUp() override { CreateGameWindows(); }

    // The ball at (left, top) with these speeds, the paddles where the
    // ball cannot meet them unless a test puts them there.
    static void Ball(int left, int top, int speedX = 0, int speedY = 0)
    {
        Form1->Ball->SetLeft(left);
        Form1->Ball->SetTop(top);
        BallSpeedX = static_cast<std::int8_t>(speedX);
        BallSpeedY = static_cast<std::int8_t>(speedY);
    }
    static void Paddles(int top1, int top2)
    {
        Form1->Paddle1->SetTop(top1);
        Form1->Paddle2->SetTop(top2);
    }
    static void Step() { Form1->Timer1Timer(Form1->Timer1); }

    ScriptedBoxes boxes;
};
