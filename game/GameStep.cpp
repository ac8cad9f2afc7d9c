// The game step: one per tick of Timer1.

#include "game/TarnelKwols.h"

void TForm1::Timer1Timer(TObject*) {}
