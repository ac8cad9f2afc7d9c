#pragma once
// Key codes as the game knows them: one virtual-key number from 0 to 255
// per key, whatever modifiers are held (the codes of the classic desktop
// key tables: letters are their upper-case character codes).

#include <QKeyEvent>
#include <cstdint>
#include <map>
#include <vector>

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
// The code of a key press. On a Latin layout the letter, digit and
// punctuation keys have the codes of what they show (see
// VirtualKeysOfLayout; the layout is the X server's, read when a key first
// needs it). On a layout of another script, or where the server's layout
// is not known, a key that shows a Latin letter is that letter and any
// other key of that block is known by its place: the code of the US key
// there, so Cyrillic or Greek layouts have the same codes at those places.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);
// The code of the US layout's key at a platform key code (an X11 / evdev
// key code, as Qt's native scan code gives it): letters, digits and
// punctuation keys, and the block's keys that the US keyboard lacks by
// the codes of their places (226 beside the left Shift, 193 left of the
// right Shift, 223 the JIS yen key); 0 for every other key.
std::uint16_t VirtualKeyAtPlace(quint32 nativeScanCode);

// A key of a keyboard layout: its platform key code and the symbols (X
// key symbols) it gives without and with Shift.
struct LayoutKey {
    quint32 place;
    std::uint32_t unshifted, shifted;
};
// The codes of a Latin layout's letter, digit and punctuation keys, by
// place, one code per key whatever modifiers are held: a key showing a
// Latin letter is that letter, one showing a digit that digit (AZERTY's
// "&1" key is 49), one showing punctuation of the classic key tables
// unshifted that character's code (apostrophe 222, comma 188, full stop
// 190, semicolon 186, ...). A key showing none of these goes by its place,
// unless a key showing that place's character has its code; then it takes
// the code of that key's place (German: "-" where US has "/" is 189, so
// "ß" where US has "-" takes 191); so does a second key showing what
// another one shows. The keys that the US keyboard lacks keep the codes
// of their places whatever they show. No two keys share a code. Empty
// for a layout whose letters are not Latin: its keys all go by their
// places.
std::map<quint32, std::uint16_t> VirtualKeysOfLayout(const std::vector<LayoutKey>& keys);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
