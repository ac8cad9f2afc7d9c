#pragma once
// The game file: 23 lines in the blocks "[General]", "[Player1]" and
// "[Player2]". File > Save writes the game as it stands; File > Load takes
// each value back by its line position.

#include "components/Classes.h"

#include <QString>

// The 23 lines of the game as the main window and the options dialog show
// it at this moment. Needs Form1 and frmops.
TStringList GameFileLines();

// The save dialog's name with every ".TKX" and the first ".tkx" taken out
// of the file's own name (after the last "/"), twice over; the folder stays
// as it is. The file written is this followed by ".TKX".
QString GameFileStem(const QString& dialogName);

// Checks the three header lines ("Error: Corrupt  file." and nothing more
// when one is wrong), takes each value line's own key out once and
// converts every value in the order of application; only when all of them
// pass are they applied, in that order. A value that does not convert or a
// missing line raises its error and the game is left as it was. A time or
// score that is a whole number its counter can hold sets the counter too.
// Needs Form1 and frmops.
void ApplyGameFile(TStringList& lines);
