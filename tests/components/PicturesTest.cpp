// Every picture the windows name by resource path must load at the size
// its window lays out, with the background it is drawn on.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>

namespace {

enum class Background { Transparent, White, AsDrawn };

struct Picture {
    const char* path;
    int width;
    int height;
    Background background;
};

void PrintTo(const Picture& p, std::ostream* os) { *os << p.path; }

const Picture kPictures[] = {
    {":/pictures/tarnelkwols.xpm", 16, 16, Background::White},
    {":/pictures/newgame.xpm", 11, 12, Background::Transparent},
    {":/pictures/load.xpm", 16, 13, Background::AsDrawn},
    {":/pictures/save.xpm", 15, 15, Background::AsDrawn},
    {":/pictures/exit.xpm", 16, 16, Background::AsDrawn},
    {":/pictures/options.xpm", 16, 16, Background::AsDrawn},
    {":/pictures/update.xpm", 16, 14, Background::AsDrawn},
    {":/pictures/howto.xpm", 13, 16, Background::AsDrawn},
    {":/pictures/about.xpm", 7, 15, Background::AsDrawn},
    {":/pictures/about-icon.xpm", 16, 16, Background::White},
    {":/pictures/selectkey.xpm", 32, 17, Background::AsDrawn},
    {":/pictures/no.xpm", 17, 17, Background::Transparent},
    {":/pictures/yes.xpm", 18, 19, Background::Transparent},
    {":/pictures/err.xpm", 19, 17, Background::Transparent},
    {":/pictures/checkupdates.xpm", 29, 28, Background::Transparent},
    {":/pictures/devlogo.png", 211, 154, Background::Transparent},
};

class PictureLoads : public ::testing::TestWithParam<Picture> {};

std::string NameOf(const ::testing::TestParamInfo<Picture>& info)
{
    std::string name = QString::fromLatin1(info.param.path).section(QLatin1Char('/'), -1).toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

} // namespace

TEST_P(PictureLoads, AtItsSize)
{
    const Picture& p = GetParam();
    QPixmap pixmap(QString::fromLatin1(p.path));
    ASSERT_FALSE(pixmap.isNull()) << p.path;
    EXPECT_EQ(pixmap.width(), p.width) << p.path;
    EXPECT_EQ(pixmap.height(), p.height) << p.path;
}

TEST_P(PictureLoads, OnItsBackground)
{
    const Picture& p = GetParam();
    const QImage image = QImage(QString::fromLatin1(p.path)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << p.path;
    // Every subject leaves the top right corner free; some stand on the
    // bottom edge or start at the left one.
    const QPoint topRight(image.width() - 1, 0);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    // Something is drawn, whatever the background.
    EXPECT_GT(opaque, image.width() * image.height() / 8) << p.path;
    switch (p.background) {
    case Background::Transparent:
        EXPECT_EQ(qAlpha(image.pixel(topRight)), 0) << p.path;
        break;
    case Background::White:
        EXPECT_EQ(opaque, image.width() * image.height()) << p.path;
        EXPECT_EQ(image.pixel(topRight), qRgb(255, 255, 255)) << p.path;
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << p.path;
        break;
    case Background::AsDrawn:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureLoads, ::testing::ValuesIn(kPictures), NameOf);

// A picture in the resource file that no window's table knows of is a
// misspelt or forgotten name.
TEST(Pictures, ResourceFileHoldsExactlyTheseNames)
{
    QSet<QString> listed;
    for (QDirIterator it(QStringLiteral(":/pictures")); it.hasNext();)
        listed.insert(it.next());
    QSet<QString> expected;
    for (const Picture& p : kPictures)
        expected.insert(QString::fromLatin1(p.path));
    EXPECT_EQ(listed, expected);
}
