#pragma once
// Fonts for the fixed boxes of the information windows: the toolkit's font
// family at the largest size whose lines fit the box the layout gives.

#include "components/StdCtrls.h"

// Gives the label's font the largest line height (the font height of
// TControl::SetFontHeight), at most lineHeight, at which each line of its
// caption (lines split at carriage returns) is at most width pixels wide;
// a text that fits keeps lineHeight itself. lineHeight 0 takes the line
// height of the label's present font. Bold and family stay.
void FitFont(TLabel& label, int lineHeight, int width);
