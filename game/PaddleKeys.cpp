// The players' paddle keys.

#include "game/TarnelKwols.h"

void TForm1::FormKeyDown(TObject*, std::uint16_t&, TShiftState) {}
