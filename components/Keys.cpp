#include "components/Keys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <algorithm>
#include <memory>
#include <set>

std::uint16_t VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint16_t(vk::Numpad0 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk: return vk::Multiply;
        case Qt::Key_Plus: return vk::Add;
        case Qt::Key_Minus: return vk::Subtract;
        case Qt::Key_Slash: return vk::Divide;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vk::Decimal;
        case Qt::Key_Equal: return 146;
        case Qt::Key_ParenLeft:
        case Qt::Key_ParenRight: return 0;  // not the digit keys 9 and 0
        default: break;  // with Num Lock off the keypad gives cursor keys, below
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint16_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint16_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::uint16_t(vk::F1 + (key - Qt::Key_F1));
    switch (key) {
    // Shifted digits of the main block are still their digit keys.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Clear: return vk::Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return vk::Menu;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_CapsLock: return vk::Capital;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Print: return vk::Print;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return vk::LWin;
    case Qt::Key_Super_R: return 92;
    case Qt::Key_Menu: return vk::Apps;
    case Qt::Key_NumLock: return vk::NumLock;
    case Qt::Key_ScrollLock: return vk::Scroll;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    case Qt::Key_Back: return 166;
    case Qt::Key_Forward: return 167;
    // The Refresh key is "Reload" to X, the browser's Stop key "Cancel".
    case Qt::Key_Refresh:
    case Qt::Key_Reload: return 168;
    case Qt::Key_Stop:
    case Qt::Key_Cancel: return 169;
    case Qt::Key_Search: return 170;
    case Qt::Key_Favorites: return 171;
    case Qt::Key_HomePage: return 172;
    case Qt::Key_VolumeMute: return 173;
    case Qt::Key_VolumeDown: return 174;
    case Qt::Key_VolumeUp: return 175;
    case Qt::Key_MediaNext: return 176;
    case Qt::Key_MediaPrevious: return 177;
    case Qt::Key_MediaStop: return 178;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause: return 179;
    case Qt::Key_LaunchMail: return 180;
    case Qt::Key_Sleep: return 95;
    default: return 0;
    }
}

namespace {

// The US layout as the platform's keyboard data describes it, made once.
// Null where that data is missing; keys then go by their Qt key alone.
xkb_keymap* UsKeymap()
{
    static const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap = [] {
        std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
            xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
        xkb_rule_names names{};
        names.model = "pc105";
        names.layout = "us";
        xkb_keymap* made =
            context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        return std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>(made, &xkb_keymap_unref);
    }();
    return keymap.get();
}

std::uint16_t DigitCode(std::uint32_t symbol)
{
    return symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9 ? std::uint16_t('0' + (symbol - XKB_KEY_0)) : 0;
}

std::uint16_t LetterCode(std::uint32_t symbol)
{
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return std::uint16_t('A' + (symbol - XKB_KEY_a));
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return std::uint16_t(symbol);
    return 0;
}

// The punctuation of the classic key tables, as its keys show it unshifted.
std::uint16_t PunctuationCode(std::uint32_t symbol)
{
    switch (symbol) {
    case XKB_KEY_semicolon: return 186;
    case XKB_KEY_equal: return 187;
    case XKB_KEY_comma: return 188;
    case XKB_KEY_minus: return 189;
    case XKB_KEY_period: return 190;
    case XKB_KEY_slash: return 191;
    case XKB_KEY_grave: return 192;
    case XKB_KEY_bracketleft: return 219;
    case XKB_KEY_backslash: return 220;
    case XKB_KEY_bracketright: return 221;
    case XKB_KEY_apostrophe: return 222;
    default: return 0;
    }
}

std::uint16_t VirtualKeyOfSymbol(xkb_keysym_t symbol)
{
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return LetterCode(symbol);
    if (const std::uint16_t code = DigitCode(symbol)) return code;
    return PunctuationCode(symbol);
}

// Keys that have one code by their place whatever the layout puts on them
// and whatever is held: the codes of the classic table of PC scan codes
// for the keys that the US keyboard lacks, Print Screen (which Alt makes
// SysRq), and none for the keypad's parentheses.
struct PlaceCode {
    quint32 place;  // X11 / evdev key code
    std::uint16_t code;
};
constexpr PlaceCode kPlaceCodes[] = {
    {94, 226},   // the key beside the left Shift (ISO keyboards)
    {97, 193},   // the key left of the right Shift: ABNT2 "/?", JIS "ろ"
    {132, 223},  // the JIS yen key left of Backspace
    {129, 194},  // the ABNT2 keypad's "." beside its "+"
    {125, 146},  // keypad "="
    {187, 0},    // keypad "("
    {188, 0},    // keypad ")"
    {107, 44},   // Print Screen, also with Alt (SysRq)
};

const PlaceCode* PlaceCodeAt(quint32 place)
{
    for (const PlaceCode& fixed : kPlaceCodes)
        if (fixed.place == place) return &fixed;
    return nullptr;
}

// Of the keys above, those of the letter, digit and punctuation block.
bool InBlockByPlace(quint32 place) { return place == 94 || place == 97 || place == 132; }

// What a key of a Latin layout shows that has a code of its own.
std::uint16_t CharacterCode(const LayoutKey& key)
{
    if (const std::uint16_t code = LetterCode(key.unshifted)) return code;
    if (const std::uint16_t code = DigitCode(key.unshifted)) return code;
    if (const std::uint16_t code = DigitCode(key.shifted)) return code;
    return PunctuationCode(key.unshifted);
}

// The X server's keyboard: the codes of its layout's keys for each of its
// first two groups, read once and again when a key shows that the server
// has changed its keymap since.
class ServerLayout {
public:
    // 0 when the key is not in the table, or the server is not known.
    std::uint16_t CodeOf(const QKeyEvent& event)
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        const quint32 place = event.nativeScanCode();
        if (!x11 || !x11->connection() || place == 0) return 0;
        const unsigned group = (event.nativeModifiers() >> 13) & 3;  // the XKB group of the key's state
        if (group > 1) return 0;
        if (symbols_.empty() || !Shows(place, event.nativeVirtualKey())) Read(x11->connection());
        const auto& codes = codes_[group];
        const auto found = codes.find(place);
        return found == codes.end() ? 0 : found->second;
    }

private:
    bool Shows(quint32 place, quint32 symbol) const
    {
        if (symbol == 0 || place < first_ || place >= first_ + symbols_.size() / perKey_) return true;
        const auto row = symbols_.begin() + std::ptrdiff_t((place - first_) * perKey_);
        return std::find(row, row + perKey_, symbol) != row + perKey_;
    }

    void Read(xcb_connection_t* connection)
    {
        symbols_.clear();
        codes_[0].clear();
        codes_[1].clear();
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                                     std::uint8_t(setup->max_keycode - setup->min_keycode + 1));
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
        if (!reply || reply->keysyms_per_keycode == 0) return;
        const xcb_keysym_t* all = xcb_get_keyboard_mapping_keysyms(reply.get());
        symbols_.assign(all, all + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
        first_ = setup->min_keycode;
        perKey_ = reply->keysyms_per_keycode;
        // The core map lists group 1 without and with Shift, then group 2;
        // a group the key lacks is group 1 again.
        for (unsigned group = 0; group < 2; ++group) {
            std::vector<LayoutKey> keys;
            for (size_t row = 0; row + perKey_ <= symbols_.size(); row += perKey_) {
                const auto at = [&](unsigned column) { return column < perKey_ ? symbols_[row + column] : 0u; };
                std::uint32_t unshifted = at(2 * group), shifted = at(2 * group + 1);
                if (unshifted == 0) unshifted = at(0), shifted = at(1);
                if (shifted == 0) shifted = unshifted;
                keys.push_back({quint32(first_ + row / perKey_), unshifted, shifted});
            }
            codes_[group] = VirtualKeysOfLayout(keys);
        }
    }

    std::vector<std::uint32_t> symbols_;
    quint32 first_ = 0;
    unsigned perKey_ = 1;
    std::map<quint32, std::uint16_t> codes_[2];
};

}  // namespace

std::uint16_t VirtualKeyAtPlace(quint32 nativeScanCode)
{
    if (InBlockByPlace(nativeScanCode)) return PlaceCodeAt(nativeScanCode)->code;
    xkb_keymap* keymap = UsKeymap();
    if (!keymap || nativeScanCode == 0) return 0;
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap, nativeScanCode, 0, 0, &symbols);
    return count == 1 ? VirtualKeyOfSymbol(symbols[0]) : 0;
}

std::map<quint32, std::uint16_t> VirtualKeysOfLayout(const std::vector<LayoutKey>& keys)
{
    std::vector<const LayoutKey*> block;
    std::set<std::uint16_t> letters;
    for (const LayoutKey& key : keys) {
        if (!VirtualKeyAtPlace(key.place)) continue;
        block.push_back(&key);
        if (const std::uint16_t letter = LetterCode(key.unshifted)) letters.insert(letter);
    }
    if (letters.size() < 26) return {};
    std::map<quint32, std::uint16_t> codes;
    std::map<std::uint16_t, quint32> placeOfCharacter;
    std::vector<quint32> byPlace;
    for (const LayoutKey* key : block) {
        if (InBlockByPlace(key->place)) {
            codes[key->place] = VirtualKeyAtPlace(key->place);
            continue;
        }
        // A second key showing a character already seen goes by its place.
        const std::uint16_t code = CharacterCode(*key);
        if (code && placeOfCharacter.emplace(code, key->place).second)
            codes[key->place] = code;
        else
            byPlace.push_back(key->place);
    }
    for (const quint32 place : byPlace) {
        std::uint16_t code = VirtualKeyAtPlace(place);
        // Each step leads to another character key's place, never back.
        for (size_t step = 0; step <= block.size(); ++step) {
            const auto taken = placeOfCharacter.find(code);
            if (taken == placeOfCharacter.end()) break;
            code = VirtualKeyAtPlace(taken->second);
        }
        codes[place] = code;
    }
    return codes;
}

std::uint16_t VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (const PlaceCode* fixed = PlaceCodeAt(event.nativeScanCode())) return fixed->code;
    // The keypad goes by its Qt key, which says whether Num Lock is on.
    if (!(event.modifiers() & Qt::KeypadModifier)) {
        static ServerLayout layout;
        if (const std::uint16_t code = layout.CodeOf(event)) return code;
        if (!(key >= Qt::Key_A && key <= Qt::Key_Z))
            if (const std::uint16_t code = VirtualKeyAtPlace(event.nativeScanCode())) return code;
    }
    // Qt makes both Super keys Meta; the symbol tells the right one.
    if (key == Qt::Key_Meta && (event.nativeVirtualKey() == XKB_KEY_Super_R || event.nativeVirtualKey() == XKB_KEY_Meta_R))
        return 92;
    return VirtualKeyOf(key, event.modifiers());
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier) state |= ssShift;
    if (modifiers & Qt::AltModifier) state |= ssAlt;
    if (modifiers & Qt::ControlModifier) state |= ssCtrl;
    return state;
}
