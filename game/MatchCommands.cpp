// The serve, New Game, the levels and Pause. A match's situation (waiting
// for a serve, rally, paused) is told by Timer1, "Play!" and "Pause".

#include "game/TarnelKwols.h"

#include "components/SysUtils.h"

namespace {

constexpr Level kBeginner{100, 10};
constexpr Level kIntermediant{75, 22};
constexpr Level kExpert{50, 40};

void ChooseLevel(TForm1& f, TMenuItem* chosen, const Level& level)
{
    chosen->SetChecked(true);
    for (TMenuItem* item : {f.MenuItem11, f.MenuItem9, f.MenuItem10})
        if (item != chosen) item->SetChecked(false);
    f.Timer1->SetInterval(level.interval);
    LevelSpeed = level.levelSpeed;
}

}  // namespace

// The marks change only as the level items and loading set them; should
// more than one be set, the one a save would write counts.
const Level* CheckedLevel(const TForm1& f)
{
    if (f.MenuItem9->Checked()) return &kIntermediant;
    if (f.MenuItem10->Checked()) return &kExpert;
    if (f.MenuItem11->Checked()) return &kBeginner;
    return nullptr;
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

void TForm1::MenuItem11Click(TObject*) { ChooseLevel(*this, MenuItem11, kBeginner); }
void TForm1::MenuItem9Click(TObject*) { ChooseLevel(*this, MenuItem9, kIntermediant); }
void TForm1::MenuItem10Click(TObject*) { ChooseLevel(*this, MenuItem10, kExpert); }

// The check mark has flipped already; only the timer is flipped here.
void TForm1::MenuItem12Click(TObject*) { Timer1->SetEnabled(!Timer1->Enabled()); }
