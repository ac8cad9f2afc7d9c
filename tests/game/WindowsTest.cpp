// What every window does as it opens and closes: the focus it opens with,
// Return on its focused button, and the place it comes back at.

#include "support/GameWindows.h"
#include "support/UserInput.h"

#include "game/About.h"
#include "game/TarnelKwols.h"
#include "game/uHelp.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"
#include "update/update.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace UserInput;

namespace {

struct WindowCase {
    const char* name;
    TForm* (*form)();
    const char* firstControl;  // first in the window's tab order
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

// The control that the window's key presses go to.
std::string FocusedControl(TForm* form)
{
    TControl* c = TControl::FromWidget(form->Window()->focusWidget());
    return c ? c->Name().toStdString() : "(none)";
}

class EachWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { CreateGameWindows(); }
    TForm* Form() const { return GetParam().form(); }
};

}  // namespace

TEST_P(EachWindow, OpensWithTheFirstControlOfItsTabOrderFocused)
{
    for (int showing = 1; showing <= 2; ++showing) {
        ASSERT_TRUE(Activate(Form()));
        EXPECT_EQ(FocusedControl(Form()), GetParam().firstControl) << "showing " << showing;
        // Leave the focus elsewhere; the next showing starts over.
        QTest::keyClick(KeyTarget(Form()), Qt::Key_Tab);
        Form()->Close();
    }
}

TEST_P(EachWindow, ComesBackWhereItWasLeft)
{
    Form()->Show();
    const QPoint layoutPlace = Form()->Window()->pos();
    const QPoint moved = layoutPlace + QPoint(37, 23);
    Form()->Window()->move(moved);  // as the player drags it
    Form()->Close();
    Form()->Show();
    EXPECT_EQ(Form()->Window()->pos(), moved);
    // The close box, too.
    Form()->Window()->move(layoutPlace);
    Form()->Window()->close();
    Form()->Show();
    EXPECT_EQ(Form()->Window()->pos(), layoutPlace);
}

// A place that would put any of the window off the screen (1280 x 1024
// here, like the real-window tests') is moved inside it, as little as
// needed; one inside is kept.
TEST_P(EachWindow, ComesBackOnTheScreen)
{
    Form()->Show();
    const QSize frame = Form()->Window()->frameGeometry().size();
    const QPoint farCorner(1280 - frame.width(), 1024 - frame.height());
    const struct {
        QPoint left, expected;
    } places[] = {
        {{1200, 1000}, farCorner},
        {{-40, -25}, {0, 0}},
        {{-40, 1000}, {0, farCorner.y()}},
        {{farCorner.x() - 1, 3}, {farCorner.x() - 1, 3}},
    };
    for (const auto& place : places) {
        Form()->Window()->move(place.left);  // as the player drags it
        Form()->Close();
        Form()->Show();
        EXPECT_EQ(Form()->Window()->pos(), place.expected) << "left at " << place.left.x() << "," << place.left.y();
        EXPECT_EQ(Form()->Window()->frameGeometry().size(), frame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EachWindow,
    ::testing::Values(WindowCase{"About", [] { return static_cast<TForm*>(Form2); }, "Button1"},
                      WindowCase{"HowTo", [] { return static_cast<TForm*>(frmhowto); }, "Button1"},
                      WindowCase{"Options", [] { return static_cast<TForm*>(frmops); }, "Notebook1"},
                      WindowCase{"SelectKey", [] { return static_cast<TForm*>(SelectKey); }, "BitBtn1"},
                      WindowCase{"Update", [] { return static_cast<TForm*>(frmupdate); }, "Button1"}));

TEST(WindowPlace, FirstShowingIsTheLayoutsPlace)
{
    CreateGameWindows();
    Form2->Show();
    EXPECT_EQ(Form2->Window()->pos(), QPoint(368, 100));
}

struct ReturnCase {
    const char* name;
    TForm* (*form)();
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    friend void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }
};

class ReturnKey : public ::testing::TestWithParam<ReturnCase> {
protected:
    void SetUp() override { CreateGameWindows(); }
};

TEST_P(ReturnKey, PressesTheFocusedCloseButton)
{
    const ReturnCase& c = GetParam();
    TForm* form = c.form();
    ASSERT_TRUE(Activate(form));
    QTest::keyClick(KeyTarget(form), c.key, c.modifiers);
    EXPECT_FALSE(form->Showing());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ReturnKey,
    ::testing::Values(ReturnCase{"AboutReturn", [] { return static_cast<TForm*>(Form2); }, Qt::Key_Return, {}},
                      ReturnCase{"AboutKeypadEnter", [] { return static_cast<TForm*>(Form2); }, Qt::Key_Enter,
                                 Qt::KeypadModifier},
                      ReturnCase{"HowToReturn", [] { return static_cast<TForm*>(frmhowto); }, Qt::Key_Return, {}},
                      ReturnCase{"HowToKeypadEnter", [] { return static_cast<TForm*>(frmhowto); }, Qt::Key_Enter,
                                 Qt::KeypadModifier},
                      ReturnCase{"UpdateReturn", [] { return static_cast<TForm*>(frmupdate); }, Qt::Key_Return, {}},
                      ReturnCase{"UpdateKeypadEnter", [] { return static_cast<TForm*>(frmupdate); }, Qt::Key_Enter,
                                 Qt::KeypadModifier}));

TEST(ReturnKeyElsewhere, OnTheStatusListPressesNothingAndInTheMainWindowServesNothing)
{
    CreateGameWindows();
    ASSERT_TRUE(Activate(frmupdate, frmupdate->staitus));
    QTest::keyClick(KeyTarget(frmupdate), Qt::Key_Return);
    EXPECT_TRUE(frmupdate->Showing());
    EXPECT_TRUE(frmupdate->BitBtn1->Enabled()) << "no update run started";

    // A player's key: Return on the focused "Play!" starts no serve.
    ASSERT_TRUE(Activate(Form1, Form1->BtnStart));
    QTest::keyClick(KeyTarget(Form1), Qt::Key_Return);
    EXPECT_FALSE(Form1->Timer1->Enabled());
}
