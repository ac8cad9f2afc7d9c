#include "game/TarnelKwols.h"

#include "game/About.h"
#include "game/OlderFiles.h"
#include "game/uHelp.h"
#include "settings/uOps.h"
#include "update/update.h"

TForm1* Form1 = nullptr;

std::int8_t BallSpeedX = 0;
std::int8_t BallSpeedY = 0;
std::int8_t LevelSpeed = 0;
std::int32_t BounceSpread = 0;
std::int8_t TickCounter = 0;
std::uint32_t TimeUsed = 0;
std::int32_t P1Score = 0;
std::int32_t P2Score = 0;
std::uint8_t P1UpKey = 0;
std::uint8_t P1DownKey = 0;
std::uint8_t P2UpKey = 0;
std::uint8_t P2DownKey = 0;

TForm1::TForm1(TComponent* owner) : TForm(owner, QStringLiteral("Form1")) { ApplyLayout(*this); }

void TForm1::FormCreate(TObject*)
{
    P1UpKey = 81;    // Q
    P1DownKey = 65;  // A
    P2UpKey = 38;    // cursor up
    P2DownKey = 40;  // cursor down
    // The first serve already spreads as the checked level says.
    if (const Level* level = CheckedLevel(*this)) LevelSpeed = level->levelSpeed;
    PutBallInTheMiddle(*this);
    // A folder without an exact name is left alone: its inexact name may
    // be another folder's.
    if (Application->LocationIsExact()) MoveOlderProgramFiles(Application->Location());
}

void TForm1::MenuItem13Click(TObject*) { Close(); }

void TForm1::MenuItem5Click(TObject*) { frmops->Show(); }
void TForm1::MenuItem16Click(TObject*) { frmupdate->Show(); }
void TForm1::MenuItem6Click(TObject*) { frmhowto->Show(); }
void TForm1::MenuItem7Click(TObject*) { Form2->Show(); }
