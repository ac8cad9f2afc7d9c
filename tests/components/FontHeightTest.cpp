// A font height is the height of a line of text, so a label as tall as
// its font height shows its text whole.

#include "support/GameWindows.h"

#include "components/Forms.h"

#include <QFontMetrics>

#include <algorithm>
#include <string>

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

// The size taken is the largest whose line fits, wherever the label's font
// started: a size too small leaves text needlessly small, one too large cuts
// it. The size is searched for from a guess, so start far below and above.
struct FontStart {
    const char* family;
    bool bold;
    int startHeight;
};

class FontHeightLargest : public ::testing::TestWithParam<FontStart> {};

TEST_P(FontHeightLargest, TakesTheLargestSizeWhoseLineFits)
{
    const FontStart start = GetParam();
    TApplication app;
    TForm form(nullptr, QStringLiteral("form"));
    auto* label = new TLabel(&form, QStringLiteral("label"));
    label->SetFontName(QString::fromLatin1(start.family));
    label->SetFontBold(start.bold);
    for (int height = 1; height <= 48; ++height) {
        label->SetFontHeight(start.startHeight);
        label->SetFontHeight(height);
        QFont font = label->Widget()->font();
        const int size = font.pixelSize();
        ASSERT_GE(size, 1);
        ASSERT_LE(size, std::max(height, 1));
        if (size > 1) {
            EXPECT_LE(QFontMetrics(font).height(), height) << "height " << height;
        }
        font.setPixelSize(size + 1);
        if (size < height) {
            EXPECT_GT(QFontMetrics(font).height(), height) << "height " << height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontHeightLargest,
                         ::testing::Values(FontStart{"sans", false, 6}, FontStart{"sans", false, 90},
                                           FontStart{"sans", true, 90}, FontStart{"serif", false, 6},
                                           FontStart{"monospace", true, 40}),
                         [](const auto& info) {
                             return std::string(info.param.family) + (info.param.bold ? "Bold" : "") + "From" +
                                    std::to_string(info.param.startHeight);
                         });
