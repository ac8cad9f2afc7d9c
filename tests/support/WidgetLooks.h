#pragma once
// Everything the game and the screen can see of a window, as lines of text
// that tests compare: what its controls hold and what their widgets show.

#include "components/Forms.h"
#include "components/StdCtrls.h"

#include <string>
#include <vector>

namespace WidgetLooks {

// The values of the window's controls, read through the controls (never
// from Qt), depth first in the order they were made.
std::vector<std::string> ControlValues(const TForm& form);

// The window and each control's widget: geometry, font, text, pictures,
// colours, state, and the order Tab walks the focus chain in.
std::vector<std::string> Widgets(TForm& form);

}  // namespace WidgetLooks
