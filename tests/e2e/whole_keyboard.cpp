// Presses every key of the X server's keyboard (with xdotool, by X key
// code) into a real window: without modifiers, with Shift held, with
// AltGr (the right Alt key) held and with Caps Lock on. Checks the game's
// key codes over the whole keyboard: no two keys share a code, and each key
// keeps its code whatever is held. Run in an X server that has the layout
// under test (with_layout.sh); prints the keys it saw and exits 1 on a
// fault.
//
// Aside, as the game's key lists mean them: the left and right Shift,
// Control and Alt keys and the two Enter keys (one code each pair), the
// keypad's keys with Num Lock off (the cursor and paging codes), which
// Shift turns into digits, and two keys to which the layout gives the
// same function (Colemak's Caps Lock is a second Backspace).

#include "components/Keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

struct Press {
    quint32 place;
    quint32 symbol;
    bool keypad;
    std::uint16_t code;
};

class Recorder : public QWidget {
public:
    std::vector<Press> presses;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        presses.push_back({event->nativeScanCode(), event->nativeVirtualKey(),
                           bool(event->modifiers() & Qt::KeypadModifier), VirtualKeyOf(*event)});
    }
    void keyReleaseEvent(QKeyEvent*) override {}
};

constexpr quint32 kShift = 50, kRightAlt = 108, kCapsLock = 66, kNumLock = 77, kSpace = 65;

// X key codes of every key a keyboard can have, but the lock keys (pressed
// only to set the state) and the places where the keyboard data keeps its
// virtual modifiers (no key sends them).
std::vector<quint32> KeysToPress()
{
    std::vector<quint32> keys;
    for (quint32 place = 10; place <= 255; ++place) {
        if (place == kCapsLock || place == kNumLock || place == 92 || (place >= 203 && place <= 207)) continue;
        keys.push_back(place);
    }
    return keys;
}

// One pass: what is held, the keys, and the space bar last, which tells
// that every press has come.
bool RunPass(Recorder& recorder, const QStringList& before, const QStringList& after, std::map<quint32, Press>& seen)
{
    recorder.presses.clear();
    QStringList arguments = before;
    arguments << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("2")
              << QStringLiteral("Escape");
    for (const quint32 place : KeysToPress()) arguments << QString::number(place);
    arguments << QString::number(kSpace) << after;
    if (QProcess::execute(QStringLiteral("xdotool"), arguments) != 0) return false;
    const auto spaces = [&] {
        int n = 0;
        for (const Press& p : recorder.presses) n += p.place == kSpace;
        return n;
    };
    if (!QTest::qWaitFor([&] { return spaces() >= 2; }, 30000)) return false;
    for (const Press& p : recorder.presses) seen.emplace(p.place, p);
    return true;
}

bool IsModifierCode(std::uint16_t code) { return code == 16 || code == 17 || code == 18; }
bool IsNavigationCode(std::uint16_t code) { return code == 12 || (code >= 33 && code <= 40) || code == 45 || code == 46; }
bool IsFunctionSymbol(quint32 symbol) { return (symbol >= 0xff00 && symbol <= 0xffff) || symbol >= 0x1008ff00; }

QString NameOf(quint32 symbol)
{
    char name[64] = "";
    xkb_keysym_get_name(symbol, name, sizeof name);
    return QString::fromLatin1(name);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Recorder recorder;
    recorder.setWindowTitle(QStringLiteral("Whole keyboard"));
    recorder.resize(200, 100);
    recorder.show();
    recorder.activateWindow();
    if (!QTest::qWaitForWindowActive(&recorder, 10000)) {
        std::fprintf(stderr, "FAIL: the window does not get the keyboard\n");
        return 1;
    }

    struct Pass {
        const char* what;
        QStringList before, after;
    };
    const QString shift = QString::number(kShift), alt = QString::number(kRightAlt),
                  caps = QString::number(kCapsLock);
    const Pass passes[] = {
        {"plain", {}, {}},
        {"Shift", {"keydown", shift}, {"keyup", shift}},
        {"AltGr", {"keydown", alt}, {"keyup", alt}},
        {"Caps Lock", {"key", caps}, {"key", caps}},
    };
    std::map<quint32, Press> plain;
    int faults = 0;
    for (const Pass& pass : passes) {
        std::map<quint32, Press> seen;
        if (!RunPass(recorder, pass.before, pass.after, seen)) {
            std::fprintf(stderr, "FAIL: %s: the key presses did not all come\n", pass.what);
            return 1;
        }
        if (plain.empty()) plain = seen;
        std::map<std::uint16_t, quint32> placeOfCode;
        for (const auto& [place, press] : seen) {
            const Press& base = plain.count(place) ? plain.at(place) : press;
            if (!press.keypad && !base.keypad && press.code != base.code) {
                std::fprintf(stderr, "FAIL: %s: the key at %u (%s) gives %u, without modifiers %u\n", pass.what,
                             place, qPrintable(NameOf(press.symbol)), press.code, base.code);
                ++faults;
            }
            if (press.code == 0 || IsModifierCode(press.code) ||
                (press.keypad && (IsNavigationCode(press.code) || press.code == 13)))
                continue;
            const auto [other, fresh] = placeOfCode.emplace(press.code, place);
            if (fresh) continue;
            const quint32 otherSymbol = plain.count(other->second) ? plain.at(other->second).symbol : 0;
            if (base.symbol == otherSymbol && IsFunctionSymbol(base.symbol)) continue;  // the same function twice
            std::fprintf(stderr, "FAIL: %s: code %u at %u (%s) and %u (%s)\n", pass.what, press.code, other->second,
                         qPrintable(NameOf(seen.at(other->second).symbol)), place, qPrintable(NameOf(press.symbol)));
            ++faults;
        }
        std::printf("%s: %zu keys, %zu codes\n", pass.what, seen.size(), placeOfCode.size());
    }
    for (const auto& [place, press] : plain)
        std::printf("%3u %-20s %3u%s\n", place, qPrintable(NameOf(press.symbol)), press.code,
                    press.keypad ? " keypad" : "");
    return faults ? 1 : 0;
}
