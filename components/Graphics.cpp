/*
 * Converts between stored colour values, Qt colours and colour text. ToQColor and FromQColor take
 * the $00BBGGRR layout apart and put it back together. ColorNames builds, once, the table of names
 * that ColorToString searches by value and StringToColor by name. The order in which
 * MakeColorNames appends entries therefore decides which name a shared value prints as.
 */
#include "components/Graphics.h"

#include "components/SysUtils.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    // Any top byte counts, so clNone, clDefault, system and palette colours all show as window
    // text; palette value -7 is 0xFFFFFFF9 here.
    if ((bits & 0xFF000000u) != 0) return QGuiApplication::palette().color(QPalette::WindowText);
    // Red is the low byte: 0x00123456 gives red 0x56, green 0x34, blue 0x12.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    // Alpha is dropped and the top byte stays 0, so the result is always a plain colour.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

namespace {

std::vector<TColorName> MakeColorNames()
{
    const std::pair<const char*, std::uint32_t> fixed[] = {
        {"clBlack", 0x00000000},   {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
        {"clOlive", 0x00008080},   {"clNavy", 0x00800000},   {"clPurple", 0x00800080},
        {"clTeal", 0x00808000},    {"clGray", 0x00808080},   {"clSilver", 0x00C0C0C0},
        {"clRed", 0x000000FF},     {"clLime", 0x0000FF00},   {"clYellow", 0x0000FFFF},
        {"clBlue", 0x00FF0000},    {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
        {"clLtGray", 0x00C0C0C0},  {"clDkGray", 0x00808080}, {"clWhite", 0x00FFFFFF},
        {"clCream", 0x00F0FBFF},   {"clNone", 0x1FFFFFFF},   {"clDefault", 0x20000000},
    };
    std::vector<TColorName> names;
    for (const auto& [name, value] : fixed) names.push_back({QLatin1String(name), TColor(value)});
    // System colours: $80000000 plus their index.
    const char* const system[] = {
        "clScrollBar",    "clBackground",      "clActiveCaption", "clInactiveCaption",
        "clMenu",         "clWindow",          "clWindowFrame",   "clMenuText",
        "clWindowText",   "clCaptionText",     "clActiveBorder",  "clInactiveBorder",
        "clAppWorkspace", "clHighlight",       "clHighlightText", "clBtnFace",
        "clBtnShadow",    "clGrayText",        "clBtnText",       "clInactiveCaptionText",
        "clBtnHighlight", "cl3DDkShadow",      "cl3DLight",       "clInfoText",
        "clInfoBk",
    };
    std::uint32_t index = 0;
    // The 25 names take 0x80000000 to 0x80000018 in list order, so clBtnHighlight gets 0x80000014.
    for (const char* name : system) names.push_back({QLatin1String(name), TColor(0x80000000u + index++)});
    // $80000019 has no name.
    index = 0x1A;
    // These four take 0x8000001A to 0x8000001D.
    for (const char* name : {"clHotLight", "clGradientActiveCaption", "clGradientInactiveCaption", "clForm"})
        names.push_back({QLatin1String(name), TColor(0x80000000u + index++)});
    names.push_back({QStringLiteral("clEndColors"), TColor(0x80000053u)});
    // Second names; their values already have a name above.
    names.push_back({QStringLiteral("clColorDesktop"), TColor(0x80000001u)});
    // Appended after the first names, these are found by StringToColor but never chosen by
    // ColorToString.
    names.push_back({QStringLiteral("cl3DFace"), TColor(0x8000000Fu)});
    names.push_back({QStringLiteral("cl3DShadow"), TColor(0x80000010u)});
    names.push_back({QStringLiteral("cl3DHiLight"), TColor(0x80000014u)});
    names.push_back({QStringLiteral("clBtnHiLight"), TColor(0x80000014u)});
    // Palette colours: -1-k, -33-k, -65-k and -97-k for the roles k = 0..13
    // (Foreground, Button, Light, Midlight, Dark, Mid, Text, BrightText,
    // ButtonText, Base, Background, Shadow, Highlight, HighlightedText).
    const char* const roles[] = {"Foreground", "Button",     "Light",          "Midlight",  "Dark",
                                 "Mid",        "Text",       "BrightText",     "ButtonText", "Base",
                                 "Background", "Shadow",     "Highlight",      "HighlightedText"};
    for (int k = 0; k < 14; ++k) {
        // The plain group has no Background and no Highlight.
        if (k == 10 || k == 12) continue;
        // Twelve plain names: Foreground is -1, Text -7, HighlightedText -14.
        names.push_back({QStringLiteral("cl") + QLatin1String(roles[k]), TColor(-1 - k)});
    }
    // Each group names all 14 roles: Normal runs from -33 to -46, Disabled from -65 to -78, Active
    // from -97 to -110.
    for (const auto& [group, base] : {std::pair{"Normal", -33}, {"Disabled", -65}, {"Active", -97}})
        for (int k = 0; k < 14; ++k)
            names.push_back({QStringLiteral("cl") + QLatin1String(group) + QLatin1String(roles[k]), TColor(base - k)});
    return names;
}

}  // namespace

const std::vector<TColorName>& ColorNames()
{
    // A function-local static, built on first use; C++ makes that initialisation thread-safe.
    static const std::vector<TColorName> names = MakeColorNames();
    return names;
}

QString ColorToString(TColor color)
{
    for (const TColorName& entry : ColorNames())
        if (entry.value == color) return entry.name;
    // Values without a name, negative ones included, print as their 32 bits: 0x00123456 gives
    // $00123456.
    return QStringLiteral("$") + QStringLiteral("%1").arg(static_cast<std::uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text)
{
    const QString cut = text.left(255);
    // Names match case-insensitively, and the first matching entry wins.
    for (const TColorName& entry : ColorNames())
        if (SameTextAscii(cut, entry.name)) return entry.value;
    // Text that names no colour falls through to StrToInt, which decides what malformed text
    // yields.
    return StrToInt(cut);
}
