#pragma once
// Colours as the game stores them: a 32-bit value $00BBGGRR for plain
// colours (the top byte marks system and palette colours).

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour a plain $00BBGGRR value stands for on screen. Values with a
// top byte (system and palette colours) show as the toolkit's window text.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// Colour text, as the game file stores colours: the name of the first entry
// of the colour name table with that value, else "$" and 8 upper-case
// hexadecimal digits.
QString ColorToString(TColor color);
// The text's first 255 characters: a name of the colour name table (case
// ignored), else a whole number as StrToInt reads it, with its error.
TColor StringToColor(const QString& text);

struct TColorName {
    QString name;
    TColor value;
};
// The colour name table, in the order that decides which name a value gets.
const std::vector<TColorName>& ColorNames();
