/*
 * Tries line heights from the requested one downward, one pixel a step, until every caption line
 * fits the width.
 */
#include "game/FitText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

#include <algorithm>

void FitFont(TLabel& label, int lineHeight, int width)
{
    constexpr int kSmallest = 8;
    const QStringList lines = label.Caption().split(u'\r');
    if (lineHeight <= 0) lineHeight = QFontMetrics(label.Widget()->font()).height();
    // A request under 8 starts at 8; at 8 the loop stops even if a line is still too wide.
    for (int height = std::max(lineHeight, kSmallest);; --height) {
        label.SetFontHeight(height);
        const QFontMetrics metrics(label.Widget()->font());
        bool fits = true;
        for (const QString& line : lines) fits = fits && metrics.horizontalAdvance(line) <= width;
        if (fits || height == kSmallest) return;
    }
}
