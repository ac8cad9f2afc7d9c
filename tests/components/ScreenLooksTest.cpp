// Looks that only the screen needs (stock glyphs, decoded pictures) may be
// made when a window first comes up; on the screen they must be there, and
// what the game reads must not depend on when they were made.

#include "components/Application.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

class TestForm : public TForm {
public:
    // A plain form with a 300 by 200 client area for the tests to place controls on.
    explicit TestForm(TComponent* owner) : TForm(owner, QStringLiteral("TestForm")) { SetClientSize(300, 200); }
};

// static_cast does not check: these assume a TBitBtn's widget is a QPushButton and a TImage's is a
// QLabel.
QPushButton* ButtonOf(TBitBtn& button) { return static_cast<QPushButton*>(button.Widget()); }
QLabel* LabelOf(TImage& image) { return static_cast<QLabel*>(image.Widget()); }

struct Screen : ::testing::Test {
    TApplication app;
    TestForm* form = nullptr;
    void SetUp() override { app.CreateForm(form); }
};

}  // namespace

TEST_F(Screen, StockGlyphsAreOnTheButtonsOfAWindowShownLater)
{
    auto* ok = new TBitBtn(form, QStringLiteral("Ok"));
    ok->SetKind(TBitBtnKind::OK);
    auto* cancel = new TBitBtn(form, QStringLiteral("Cancel"));
    cancel->SetKind(TBitBtnKind::Cancel);
    form->Show();
    const QIcon okGlyph = ok->Widget()->style()->standardIcon(QStyle::SP_DialogOkButton);
    const QIcon cancelGlyph = cancel->Widget()->style()->standardIcon(QStyle::SP_DialogCancelButton);
    ASSERT_FALSE(okGlyph.isNull());
    // Icons are compared by their 16-pixel images, so the same glyph drawn from two QIcon objects
    // matches.
    EXPECT_EQ(ButtonOf(*ok)->icon().pixmap(16).toImage(), okGlyph.pixmap(16).toImage());
    EXPECT_EQ(ButtonOf(*cancel)->icon().pixmap(16).toImage(), cancelGlyph.pixmap(16).toImage());
}

TEST_F(Screen, TheLastKindGivenIsTheGlyphShown)
{
    auto* button = new TBitBtn(form, QStringLiteral("Button"));
    button->SetKind(TBitBtnKind::OK);
    // Both kinds are given before the window is shown; only the Cancel glyph may appear.
    button->SetKind(TBitBtnKind::Cancel);
    form->Show();
    const QIcon cancelGlyph = button->Widget()->style()->standardIcon(QStyle::SP_DialogCancelButton);
    EXPECT_EQ(ButtonOf(*button)->icon().pixmap(16).toImage(), cancelGlyph.pixmap(16).toImage());
}

TEST_F(Screen, AButtonOnAVisibleWindowGetsItsGlyphAtOnce)
{
    form->Show();
    auto* button = new TBitBtn(form, QStringLiteral("Button"));
    button->SetKind(TBitBtnKind::OK);
    // Already visible, so SetKind alone must put the glyph on.
    EXPECT_FALSE(ButtonOf(*button)->icon().isNull());
}

TEST_F(Screen, APictureIsKnownBeforeItsWindowIsShownAndDrawnWhenItIs)
{
    auto* image = new TImage(form, QStringLiteral("Image"));
    // The bounds are larger than the picture, yet the label's pixmap keeps the picture's own 211
    // by 154.
    image->SetBounds(0, 0, 216, 156);
    image->SetPicture(QStringLiteral(":/pictures/devlogo.png"));
    // Whether there is a picture is known as soon as the path is set, before any window is shown.
    EXPECT_TRUE(image->HasPicture());
    auto* later = new TImage(form, QStringLiteral("Later"));
    later->SetPicture(QStringLiteral(":/pictures/yes.xpm"));
    form->Show();
    EXPECT_EQ(LabelOf(*image)->pixmap().size(), QSize(211, 154));
    EXPECT_EQ(LabelOf(*later)->pixmap().size(), QSize(18, 19));
}

TEST_F(Screen, APictureSetLaterReplacesOneNotYetDecoded)
{
    auto* image = new TImage(form, QStringLiteral("Image"));
    image->SetPicture(QStringLiteral(":/pictures/devlogo.png"));
    // An empty pixmap given after the path drops the path still waiting to be decoded, so nothing
    // is drawn after Show.
    image->SetPicture(QPixmap());
    form->Show();
    EXPECT_FALSE(image->HasPicture());
    EXPECT_TRUE(LabelOf(*image)->pixmap().isNull());

    auto* other = new TImage(form, QStringLiteral("Other"));
    // Set twice while hidden; on becoming visible it must show err.xpm at 19 by 17, not no.xpm at
    // 17 by 17.
    other->SetVisible(false);
    other->SetPicture(QStringLiteral(":/pictures/no.xpm"));
    other->SetPicture(QStringLiteral(":/pictures/err.xpm"));
    other->SetVisible(true);
    EXPECT_EQ(LabelOf(*other)->pixmap().size(), QSize(19, 17));
}

TEST_F(Screen, AMissingPictureIsNone)
{
    auto* image = new TImage(form, QStringLiteral("Image"));
    image->SetPicture(QStringLiteral(":/pictures/no-such-picture.png"));
    // A resource that does not exist gives no picture, already before the window is shown.
    EXPECT_FALSE(image->HasPicture());
    form->Show();
    EXPECT_TRUE(LabelOf(*image)->pixmap().isNull());
}
