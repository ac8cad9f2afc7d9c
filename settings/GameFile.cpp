// Saving and loading game files.

#include "game/TarnelKwols.h"

void TForm1::MenuItem14Click(TObject*) {}
void TForm1::MenuItem15Click(TObject*) {}
