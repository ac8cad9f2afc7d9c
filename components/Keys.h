#pragma once
// Key codes as the game knows them: one virtual-key number from 0 to 255
// per key, whatever modifiers are held (the codes of the classic desktop
// key tables: letters are their upper-case character codes).

#include <QKeyEvent>
#include <cstdint>

#include "components/Controls.h"

namespace vk {
constexpr std::uint16_t Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18,
                        Pause = 19, Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35,
                        Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Print = 44, Insert = 45,
                        Delete = 46, LWin = 91, Apps = 93, Numpad0 = 96, Multiply = 106, Add = 107,
                        Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, NumLock = 144, Scroll = 145;
}

// The virtual-key code of a Qt key (0 for keys without one).
std::uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The code of a key press. A key that shows a Latin letter is that letter
// (QWERTZ's Z is 90); any other key of the letter, digit and punctuation
// block is known by its place: the code of the US key there, so every
// layout, Cyrillic or Greek ones too, has the same codes at those places.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);
// The code of the US layout's key at a platform key code (an X11 / evdev
// key code, as Qt's native scan code gives it): letters, digits and
// punctuation keys; 0 for every other key.
std::uint16_t VirtualKeyAtPlace(quint32 nativeScanCode);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
