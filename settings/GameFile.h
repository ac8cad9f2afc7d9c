#pragma once
// The game file: 23 lines in the blocks "[General]", "[Player1]" and
// "[Player2]". File > Save writes the game as it stands; File > Load takes
// each value back by its line position.

#include "components/Classes.h"

#include <QString>

// The 23 lines of the game as the main window and the options dialog show
// it at this moment. Needs Form1 and frmops.
TStringList GameFileLines();

// The save dialog's name with every ".TKX" and the first ".tkx" taken out,
// twice over; the file written is this followed by ".TKX".
QString GameFileStem(const QString& dialogName);

// Checks the three header lines ("Error: Corrupt  file." and nothing more
// when one is wrong), takes each value line's own key out once and applies
// the values in their order of application. A value that does not convert
// or a missing line raises its error there; what was applied before it
// stays. Needs Form1 and frmops.
void ApplyGameFile(TStringList& lines);
