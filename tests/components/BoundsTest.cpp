// Bounds of any 32-bit size: the control keeps them as given, and its Qt
// widget shows the part of them that lies in the parent, with geometry Qt
// can hold and add up without overflow.

#include "components/Application.h"
#include "components/Forms.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct BoundsCase {
    // what names the case in test names and is what operator<< prints.
    const char* what;
    int left, top, width, height;
    friend std::ostream& operator<<(std::ostream& o, const BoundsCase& c) { return o << c.what; }
};

enum class Kind { Paddle, Shape, WholeTextLabel };

std::ostream& operator<<(std::ostream& o, Kind k)
{
    return o << (k == Kind::Paddle ? "paddle" : k == Kind::Shape ? "shape" : "whole-text label");
}

// The part of [from, from + size) within the parent's [0, parentSize).
std::pair<std::int64_t, std::int64_t> Visible(std::int64_t from, std::int64_t size, std::int64_t parentSize)
{
    // Computed in 64 bits, so from + size cannot overflow even for two INT_MAX values; a negative
    // size counts as 0. From -5 with size 20 in a parent of 10: start 0, end 10, giving {0, 10}.
    const std::int64_t start = std::clamp<std::int64_t>(from, 0, parentSize);
    const std::int64_t end = std::clamp<std::int64_t>(from + std::max<std::int64_t>(size, 0), 0, parentSize);
    return {start, end - start};
}

// The form's client size, which every case clips against.
constexpr int kParentWidth = 686, kParentHeight = 360;

class AnyBounds : public ::testing::TestWithParam<std::tuple<Kind, BoundsCase>> {
protected:
    TApplication app;
    TForm form{nullptr, QStringLiteral("form")};

    TControl* MakeControl(Kind kind)
    {
        // Sets the parent size before each control is made, so Visible's limits match the real
        // form.
        form.SetClientSize(kParentWidth, kParentHeight);
        switch (kind) {
        case Kind::Paddle: {
            auto* paddle = new TLabel(&form, QStringLiteral("paddle"));
            paddle->SetAutoSize(false);
            paddle->SetColor(clLime);
            return paddle;
        }
        case Kind::Shape:
            return new TShape(&form, QStringLiteral("shape"));
        case Kind::WholeTextLabel: {
            auto* label = new TLabel(&form, QStringLiteral("label"));
            label->SetAutoSize(false);
            label->SetShowWholeText(true);
            label->SetAlignment(TAlignment::Center);
            label->SetCaption(QStringLiteral("A caption wider than a narrow box"));
            return label;
        }
        }
        // Reached only for a Kind outside the three cases above.
        return nullptr;
    }
};

}  // namespace

TEST_P(AnyBounds, AreKeptAsGivenAndHandedToQtWithinItsLimits)
{
    const auto [kind, c] = GetParam();
    TControl* control = MakeControl(kind);
    control->SetBounds(c.left, c.top, c.width, c.height);

    EXPECT_EQ(control->Left(), c.left);
    EXPECT_EQ(control->Top(), c.top);
    // Negative sizes read back as 0, while positions stay exactly as given, INT_MIN and INT_MAX
    // included.
    EXPECT_EQ(control->Width(), std::max(c.width, 0));
    EXPECT_EQ(control->Height(), std::max(c.height, 0));

    const QRect shown = control->Widget()->geometry();
    // For each axis, the widget's Qt geometry must have a size from 0 to QWIDGETSIZE_MAX, an end
    // that fits in int, and a start no lower than -QWIDGETSIZE_MAX.
    for (const auto& [from, size] : {std::pair{shown.x(), shown.width()}, std::pair{shown.y(), shown.height()}}) {
        EXPECT_GE(size, 0);
        EXPECT_LE(size, QWIDGETSIZE_MAX);
        EXPECT_LE(std::int64_t{from} + size, INT_MAX);
        EXPECT_GE(std::int64_t{from}, -std::int64_t{QWIDGETSIZE_MAX});
    }
    // A whole-text label's widget reaches past its box to show the caption, so its visible part
    // may differ.
    if (kind == Kind::WholeTextLabel) return;  // runs on beyond its box
    // In "largest height reaching back into the field", top is 360 - INT_MAX and height INT_MAX,
    // so the end is 360 and the visible part is all 360 rows.
    EXPECT_EQ(Visible(shown.x(), shown.width(), kParentWidth), Visible(c.left, c.width, kParentWidth));
    EXPECT_EQ(Visible(shown.y(), shown.height(), kParentHeight), Visible(c.top, c.height, kParentHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, AnyBounds,
    ::testing::Combine(
        ::testing::Values(Kind::Paddle, Kind::Shape, Kind::WholeTextLabel),
        ::testing::Values(BoundsCase{"ordinary", 0, 136, 14, 60},
                          BoundsCase{"largest height", 0, 136, 14, INT_MAX},
                          BoundsCase{"largest width", 672, 136, INT_MAX, 60},
                          BoundsCase{"largest sizes at the largest position", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                          BoundsCase{"largest sizes at the smallest position", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          BoundsCase{"largest height reaching back into the field", 0, 360 - INT_MAX, 14, INT_MAX},
                          BoundsCase{"smallest sizes", 10, 10, INT_MIN, INT_MIN},
                          BoundsCase{"smallest position", INT_MIN, INT_MIN, 14, 60},
                          BoundsCase{"largest position", INT_MAX, INT_MAX, 14, 60},
                          BoundsCase{"narrow box at the smallest position", INT_MIN, 0, 1, 20},
                          BoundsCase{"narrow box at the largest position", INT_MAX - 1, 0, 1, 20})),
    [](const ::testing::TestParamInfo<AnyBounds::ParamType>& info) {
        // Joins kind and case, then turns each character that is not a letter or digit into '_',
        // as in "paddle_ordinary".
        std::ostringstream name;
        name << std::get<0>(info.param) << ' ' << std::get<1>(info.param);
        std::string id = name.str();
        std::replace_if(id.begin(), id.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return id;
    });

// Where Qt holds only the visible part of a shape, its outline is still
// drawn where the control's bounds put it.
TEST(ShapeBounds, OutlineStaysWhereTheBoundsPutItWhenMostOfItIsFarAway)
{
    TApplication app;
    TForm form(nullptr, QStringLiteral("form"));
    form.SetClientSize(200, 200);
    auto* shape = new TShape(&form, QStringLiteral("shape"));
    shape->Brush().SetColor(clWhite);
    // A top of 100 - INT_MAX with height INT_MAX ends at 100, so the last row drawn is 99.
    shape->SetBounds(20, 100 - INT_MAX, 100, INT_MAX);  // the bottom edge at 100

    // Grabbing the parent renders the field as the player would see it, with only the shape's
    // visible part held by Qt.
    const QImage field = shape->Widget()->parentWidget()->grab().toImage();
    EXPECT_LT(field.pixelColor(70, 99).lightness(), 128) << "outline at the bottom edge";
    EXPECT_EQ(field.pixelColor(70, 50), QColor(Qt::white)) << "filled above it";
    EXPECT_LT(field.pixelColor(20, 50).lightness(), 128) << "outline at the left edge";
    // QRect's bottom is top + height - 1, so the widget ends on row 99, the same row the outline
    // is checked on above.
    EXPECT_EQ(shape->Widget()->geometry().bottom(), 99);
}
