#include "game/FitText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

void FitFont(TLabel& label, int lineHeight, int width)
{
    QFont font = label.Widget()->font();
    const QStringList lines = label.Caption().split(u'\r');
    const auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (lineHeight > 0 && metrics.height() > lineHeight) return false;
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) > width) return false;
        return true;
    };
    int pixels = lineHeight > 0 ? lineHeight : QFontInfo(font).pixelSize();
    while (pixels > 6 && !fits(pixels)) --pixels;
    label.SetFontHeight(pixels);
}
