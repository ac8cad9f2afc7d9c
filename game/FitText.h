#pragma once
// Fonts for the fixed boxes of the information windows: the toolkit's font
// family at the largest size whose lines fit the box the layout gives.

#include "components/StdCtrls.h"

// Gives the label's font the largest pixel size at which each line of its
// caption (lines split at carriage returns) is at most width pixels wide
// and one line at most lineHeight pixels high; lineHeight 0 keeps the
// label's present size as the upper limit. Bold and family stay.
void FitFont(TLabel& label, int lineHeight, int width);
