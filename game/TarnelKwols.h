#pragma once
// The main window: the playing field, the match state and the game's
// commands. The match state lives in the module-level variables below,
// the rest in the window's controls.

#include "components/Application.h"
#include "components/ExtCtrls.h"
#include "components/Forms.h"
#include "components/Menus.h"

#include <cstdint>

class TOpenDialog;
class TSaveDialog;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    TPanel* PnlPlayingArea;
    TLabel* Paddle1;
    TLabel* Paddle2;
    TShape* Ball;
    TLabel* Label5;
    TLabel* LblP1Score;
    TButton* BtnStart;
    TLabel* LblTimeText;
    TLabel* LblTimeUsed;
    TLabel* Label7;
    TLabel* LblP2Score;
    TTimer* Timer1;
    TMainMenu* MainMenu1;
    TMenuItem* MenuItem1;   // File
    TMenuItem* MenuItem4;   // New Game
    TMenuItem* MenuItem15;  // Load
    TMenuItem* MenuItem14;  // Save
    TMenuItem* MenuItem13;  // Exit
    TMenuItem* MenuItem2;   // Settings
    TMenuItem* MenuItem5;   // Options...
    TMenuItem* MenuItem8;   // Level
    TMenuItem* MenuItem11;  // Beginner
    TMenuItem* MenuItem9;   // Intermediant
    TMenuItem* MenuItem10;  // Expert
    TMenuItem* MenuItem12;  // Pause
    TMenuItem* MenuItem3;   // Help
    TMenuItem* MenuItem16;  // Update...
    TMenuItem* MenuItem6;   // How To Play
    TMenuItem* MenuItem7;   // About
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;

    // Runs once, as the window is created: default keys, the checked
    // level's serve spread, the ball in the middle, older program files
    // moved aside.
    void FormCreate(TObject* sender);
    // One game step per tick of Timer1.
    void Timer1Timer(TObject* sender);
    // The paddle keys, for the window and for "Play!".
    void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
    void BtnStartClick(TObject* sender);    // the serve
    void MenuItem4Click(TObject* sender);   // New Game
    void MenuItem15Click(TObject* sender);  // Load
    void MenuItem14Click(TObject* sender);  // Save
    void MenuItem13Click(TObject* sender);  // Exit
    void MenuItem5Click(TObject* sender);   // Options...
    void MenuItem11Click(TObject* sender);  // Beginner
    void MenuItem9Click(TObject* sender);   // Intermediant
    void MenuItem10Click(TObject* sender);  // Expert
    void MenuItem12Click(TObject* sender);  // Pause
    void MenuItem16Click(TObject* sender);  // Update...
    void MenuItem6Click(TObject* sender);   // How To Play
    void MenuItem7Click(TObject* sender);   // About
};

extern TForm1* Form1;

// A level: the tick interval it starts at and the spread of its serves'
// vertical speed.
struct Level {
    int interval;            // ms per tick
    std::int8_t levelSpeed;  // LevelSpeed
};
// The levels by the number a game file stores them under: 1 Beginner,
// 2 Intermediant, 3 Expert.
inline constexpr Level kLevels[3] = {{100, 10}, {75, 22}, {50, 40}};
// The number of the level whose menu item carries the check mark; 0 when
// none does. The marks change only as the level items and loading set
// them; should more than one be set, Intermediant counts before Expert
// and Expert before Beginner.
int CheckedLevelNumber(const TForm1& form);
// The level whose menu item carries the check mark; null when none does.
const Level* CheckedLevel(const TForm1& form);
// Checks level number 1 to 3 alone and sets its interval and spread.
void ChooseLevel(TForm1& form, int number);

// The ball waits for a serve here: its left side as far from the field's
// left edge as its right side from the right edge, its top at half the
// field's height.
void PutBallInTheMiddle(TForm1& form);

// The match state, all 0 when the program starts; the window's creation
// gives LevelSpeed the checked level's spread.
extern std::int8_t BallSpeedX;
extern std::int8_t BallSpeedY;
extern std::int8_t LevelSpeed;
extern std::int32_t BounceSpread;
extern std::int8_t TickCounter;
extern std::uint32_t TimeUsed;
extern std::int32_t P1Score;
extern std::int32_t P2Score;
// The control keys, virtual-key codes.
extern std::uint8_t P1UpKey;
extern std::uint8_t P1DownKey;
extern std::uint8_t P2UpKey;
extern std::uint8_t P2DownKey;

// The window's components, properties and event wiring.
void ApplyLayout(TForm1& form);
