// The main window as a player first sees it, and how its windows end.

#include "support/GameWindows.h"

#include "game/About.h"
#include "game/TarnelKwols.h"
#include "update/update.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Expected name and geometry of one control.
struct Bounds {
    const char* name;
    int left, top, width, height;
};

// Searches Form1's direct children, then the playing area's children, and returns the first
// control whose Name matches. Controls nested any deeper are not found, and nullptr is returned.
TControl* ControlNamed(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (TControl* c : Form1->Children())
        if (c->Name() == wanted) return c;
    for (TControl* c : Form1->PnlPlayingArea->Children())
        if (c->Name() == wanted) return c;
    return nullptr;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { CreateGameWindows(); }
};

}  // namespace

// After Show, the central widget's size must equal the reported client size. The window has a
// minimize button but no maximize button.
TEST_F(MainWindow, WindowFrame)
{
    EXPECT_EQ(Form1->Caption(), QStringLiteral("Tarnel Kwols!"));
    EXPECT_EQ(Form1->Window()->windowTitle(), QStringLiteral("Tarnel Kwols!"));
    EXPECT_EQ(Form1->ClientWidth(), 688);
    EXPECT_EQ(Form1->ClientHeight(), 434);
    const Qt::WindowFlags flags = Form1->Window()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    Form1->Show();
    EXPECT_EQ(Form1->Window()->centralWidget()->size(), QSize(688, 434));
    EXPECT_EQ(Form1->Window()->pos(), QPoint(218, 182));
}

TEST_F(MainWindow, ControlsStandWhereTheLayoutPutsThem)
{
    // The ball's place is the middle of the field, set at creation.
    const Bounds table[] = {
        {"PnlPlayingArea", 0, 0, 686, 360}, {"Paddle1", 0, 136, 14, 60}, {"Paddle2", 672, 136, 14, 60},
        {"Ball", 334, 180, 18, 17},          {"BtnStart", 248, 368, 191, 25},
    };
    // Checks both the control's own bounds and its Qt widget's geometry, so the two must agree.
    for (const Bounds& b : table) {
        TControl* c = ControlNamed(b.name);
        // ASSERT ends the whole test on a missing name, before the null control is used.
        ASSERT_NE(c, nullptr) << b.name;
        EXPECT_EQ(c->Left(), b.left) << b.name;
        EXPECT_EQ(c->Top(), b.top) << b.name;
        EXPECT_EQ(c->Width(), b.width) << b.name;
        EXPECT_EQ(c->Height(), b.height) << b.name;
        EXPECT_EQ(c->Widget()->geometry(), QRect(b.left, b.top, b.width, b.height)) << b.name;
    }
    const std::pair<TLabel*, const char*> labels[] = {
        {Form1->Label5, "Player 1s Score"}, {Form1->LblP1Score, "0"}, {Form1->LblTimeText, "Time used in game"},
        {Form1->LblTimeUsed, "0"},          {Form1->Label7, "Player 2s Score"}, {Form1->LblP2Score, "0"},
    };
    for (const auto& [label, caption] : labels) EXPECT_EQ(label->Caption(), QString::fromLatin1(caption));
    EXPECT_EQ(Form1->Label5->Left(), 9);
    EXPECT_EQ(Form1->Label5->Top(), 368);
    EXPECT_EQ(Form1->LblP2Score->Left(), 632);
    EXPECT_EQ(Form1->LblTimeUsed->Top(), 420);
    EXPECT_EQ(Form1->BtnStart->Caption(), QStringLiteral("Play!"));
    EXPECT_EQ(Form1->Paddle1->Color(), clLime);
    EXPECT_EQ(Form1->Paddle2->Color(), clRed);
    EXPECT_EQ(Form1->Ball->Brush().Color(), clAqua);
    EXPECT_EQ(Form1->Ball->Shape(), TShapeType::Circle);
}

TEST_F(MainWindow, PaintsPaddlesAndBallInTheirColours)
{
    Form1->Show();
    // The sample points lie inside each shape. x 7 falls within Paddle1's 0 to 14, x 678 within
    // Paddle2's 672 to 686, and y 166 within both paddles' 136 to 196. (343, 188) is the ball's
    // centre, 334 + 9 and 180 + 8.
    const QImage field = Form1->PnlPlayingArea->Widget()->grab().toImage();
    EXPECT_EQ(field.pixelColor(7, 166), QColor(0, 255, 0));     // left paddle
    EXPECT_EQ(field.pixelColor(678, 166), QColor(255, 0, 0));   // right paddle
    EXPECT_EQ(field.pixelColor(343, 188), QColor(0, 255, 255)); // the ball's middle
}

TEST_F(MainWindow, MenusHoldTheirItemsInOrder)
{
    struct Item {
        TMenuItem* item;
        const char* caption;
        bool enabled, checked, autoCheck;
    };
    // Initial state: only Beginner is checked, and Pause is the only disabled and auto-checking
    // item.
    const Item items[] = {
        {Form1->MenuItem1, "File", true, false, false},      {Form1->MenuItem4, "New Game", true, false, false},
        {Form1->MenuItem15, "Load", true, false, false},     {Form1->MenuItem14, "Save", true, false, false},
        {Form1->MenuItem13, "Exit", true, false, false},     {Form1->MenuItem2, "Settings", true, false, false},
        {Form1->MenuItem5, "Options...", true, false, false}, {Form1->MenuItem8, "Level", true, false, false},
        {Form1->MenuItem11, "Beginner", true, true, false},  {Form1->MenuItem9, "Intermediant", true, false, false},
        {Form1->MenuItem10, "Expert", true, false, false},   {Form1->MenuItem12, "Pause", false, false, true},
        {Form1->MenuItem3, "Help", true, false, false},      {Form1->MenuItem16, "Update...", true, false, false},
        {Form1->MenuItem6, "How To Play", true, false, false}, {Form1->MenuItem7, "About", true, false, false},
    };
    for (const Item& i : items) {
        EXPECT_EQ(i.item->Caption(), QString::fromLatin1(i.caption));
        EXPECT_EQ(i.item->Enabled(), i.enabled) << i.caption;
        EXPECT_EQ(i.item->Checked(), i.checked) << i.caption;
        EXPECT_EQ(i.item->AutoCheck(), i.autoCheck) << i.caption;
        // Each TMenuItem's state must be mirrored by its QAction, and no item has a shortcut.
        EXPECT_EQ(i.item->Action()->isEnabled(), i.enabled) << i.caption;
        EXPECT_EQ(i.item->Action()->isChecked(), i.checked) << i.caption;
        EXPECT_TRUE(i.item->Action()->shortcut().isEmpty()) << i.caption;
    }
    // What Qt shows, in order.
    QStringList shown;
    // Walks the menu bar, each top-level menu and one level of submenus, indenting submenu entries
    // by two spaces. Every top-level action is expected to carry a menu.
    for (QAction* top : Form1->MainMenu1->Bar()->actions()) {
        shown << top->text();
        for (QAction* a : top->menu()->actions()) {
            shown << a->text();
            if (a->menu())
                for (QAction* sub : a->menu()->actions()) shown << QStringLiteral("  ") + sub->text();
        }
    }
    EXPECT_EQ(shown, (QStringList{"File", "New Game", "Load", "Save", "Exit", "Settings", "Options...", "Level",
                                  "  Beginner", "  Intermediant", "  Expert", "Pause", "Help", "Update...",
                                  "How To Play", "About"}));
}

TEST_F(MainWindow, ExitAndTheCloseBoxEndTheProgram)
{
    Form1->Show();
    // Closing the main window ends the program.
    Form1->Window()->close();  // the close box
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(MainWindow, FileExitEndsTheProgram)
{
    Form1->Show();
    // Triggers Exit through its action, as the menu would, and the window is hidden as well.
    Form1->MenuItem13->Action()->trigger();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Showing());
}

TEST_F(MainWindow, CloseBoxOfAnotherWindowOnlyHidesIt)
{
    Form1->Show();
    Form2->Show();
    // The About window's close box only hides it, and it can be shown again.
    Form2->Window()->close();
    EXPECT_FALSE(Form2->Showing());
    EXPECT_FALSE(Application->Terminated());
    Form2->Show();
    EXPECT_TRUE(Form2->Showing());
}
