// A font height is the height of a line of text, so a label as tall as
// its font height shows its text whole.

#include "support/GameWindows.h"

#include "components/Forms.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(FontHeight, IsTheLineHeightOfTheText)
{
    TApplication app;
    TForm form(nullptr, QStringLiteral("form"));
    for (int height : {14, 17, 20, 30}) {
        auto* label = new TLabel(&form, QStringLiteral("label"));  // the form frees it
        label->SetFontHeight(height);
        const int line = QFontMetrics(label->Widget()->font()).height();
        EXPECT_LE(line, height);
        EXPECT_GE(line, height - 3);
    }
}
