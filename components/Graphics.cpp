#include "components/Graphics.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    if ((bits & 0xFF000000u) != 0) return QGuiApplication::palette().color(QPalette::WindowText);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}
