// The serve, New Game, the levels and Pause. A match's situation (waiting
// for a serve, rally, paused) is told by Timer1, "Play!" and "Pause".

#include "game/TarnelKwols.h"

#include "components/SysUtils.h"

namespace {

TMenuItem* LevelItem(const TForm1& f, int number)
{
    TMenuItem* const items[3] = {f.MenuItem11, f.MenuItem9, f.MenuItem10};
    return items[number - 1];
}

}  // namespace

int CheckedLevelNumber(const TForm1& f)
{
    if (f.MenuItem9->Checked()) return 2;
    if (f.MenuItem10->Checked()) return 3;
    if (f.MenuItem11->Checked()) return 1;
    return 0;
}

const Level* CheckedLevel(const TForm1& f)
{
    const int number = CheckedLevelNumber(f);
    return number ? &kLevels[number - 1] : nullptr;
}

void ChooseLevel(TForm1& f, int number)
{
    for (int other = 1; other <= 3; ++other) LevelItem(f, other)->SetChecked(other == number);
    f.Timer1->SetInterval(kLevels[number - 1].interval);
    LevelSpeed = kLevels[number - 1].levelSpeed;
}

// Two draws, the direction first, then the vertical speed; the ball makes
// its first move at once, the first tick comes one interval later.
void TForm1::BtnStartClick(TObject*)
{
    BallSpeedX = 20;
    if (Random(10) - 5 < 0) BallSpeedX = -20;
    BallSpeedY = static_cast<std::int8_t>(Random(LevelSpeed) - LevelSpeed / 2);
    Timer1->SetEnabled(true);
    BtnStart->SetEnabled(false);
    Ball->SetTop(Ball->Top() + BallSpeedY);
    Ball->SetLeft(Ball->Left() + BallSpeedX);
    MenuItem12->SetEnabled(true);
}

// Scores and time back to 0 and the checked level's pace; the match waits
// for a serve, as after a goal. The speeds, the level and the paddles stay
// as they are.
void TForm1::MenuItem4Click(TObject*)
{
    Timer1->SetEnabled(false);
    if (const Level* level = CheckedLevel(*this)) Timer1->SetInterval(level->interval);
    LblP1Score->SetCaption(QStringLiteral("0"));
    LblP2Score->SetCaption(QStringLiteral("0"));
    LblTimeUsed->SetCaption(QStringLiteral("0"));
    BtnStart->SetEnabled(true);
    MenuItem12->SetChecked(false);
    MenuItem12->SetEnabled(false);
    PutBallInTheMiddle(*this);
    P1Score = 0;
    P2Score = 0;
    TimeUsed = 0;
    TickCounter = 0;
}

void TForm1::MenuItem11Click(TObject*) { ChooseLevel(*this, 1); }
void TForm1::MenuItem9Click(TObject*) { ChooseLevel(*this, 2); }
void TForm1::MenuItem10Click(TObject*) { ChooseLevel(*this, 3); }

// The check mark has flipped already; only the timer is flipped here.
void TForm1::MenuItem12Click(TObject*) { Timer1->SetEnabled(!Timer1->Enabled()); }
