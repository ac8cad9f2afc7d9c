#pragma once
// The 20-pixel paddle moves. The players' keys and the computer players
// use the same moves, kept inside the playing field.

#include "components/Controls.h"

// Up 20 pixels, or to the top edge when less is left.
void MovePaddleUp(TControl& paddle);
// Down 20 pixels, or until the paddle's bottom lies on the field's bottom
// edge (a paddle taller than the field gets a negative top).
void MovePaddleDown(TControl& paddle, int fieldHeight);
