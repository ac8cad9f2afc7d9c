// Windows never shown keep their fonts and text measuring waiting, which
// is what makes start-up quick: whatever realizes them, and whenever, each
// looks exactly as if every change had been applied at once.

#include "support/GameWindows.h"
#include "support/WidgetLooks.h"

#include "game/About.h"
#include "game/TarnelKwols.h"
#include "game/uHelp.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"
#include "update/update.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row for each game window. It holds a display name, used in test names and failure output,
// and a function that fetches the window's global pointer when called, because CreateGameWindows
// makes the windows anew.
struct WindowCase {
    const char* name;
    TForm* (*form)();
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

const WindowCase kWindows[] = {
    {"main window", []() -> TForm* { return Form1; }},
    {"About", []() -> TForm* { return Form2; }},
    {"How To Play", []() -> TForm* { return frmhowto; }},
    {"Options", []() -> TForm* { return frmops; }},
    {"Select Key", []() -> TForm* { return SelectKey; }},
    {"Update", []() -> TForm* { return frmupdate; }},
};

// Windows made while this lives apply every change at once.
struct ChangesAtOnce {
    ChangesAtOnce() { Testing::SetChangesWait(false); }
    ~ChangesAtOnce() { Testing::SetChangesWait(true); }
};

struct Looks {
    std::vector<std::string> values, widgets;
};

Looks AppliedAtOnce(const WindowCase& c)
{
    // atOnce must exist before CreateGameWindows so that these windows apply each change at once.
    // It ends at the return, after the looks have been read.
    ChangesAtOnce atOnce;
    CreateGameWindows();
    // A window made with changes applied at once is already realized, so its looks serve as the
    // reference.
    EXPECT_TRUE(c.form()->Realized());
    return {WidgetLooks::ControlValues(*c.form()), WidgetLooks::Widgets(*c.form())};
}

class EachWindowWaiting : public ::testing::TestWithParam<WindowCase> {};

}  // namespace

TEST(StartUpWindows, AllWaitTillShownAndOnlyTheShownOneIsRealized)
{
    CreateGameWindows();
    for (const WindowCase& c : kWindows) EXPECT_FALSE(c.form()->Realized()) << c.name;
    Form1->Show();
    frmops->Show();
    for (const WindowCase& c : kWindows)
        EXPECT_EQ(c.form()->Realized(), c.form() == Form1 || c.form() == frmops) << c.name;
}

TEST_P(EachWindowWaiting, ReadBeforeItIsRealizedGivesTheValuesOfChangesAppliedAtOnce)
{
    const Looks expected = AppliedAtOnce(GetParam());
    // The windows made afresh here wait again, because atOnce ended inside AppliedAtOnce.
    CreateGameWindows();
    TForm* form = GetParam().form();
    EXPECT_EQ(WidgetLooks::ControlValues(*form), expected.values);
    EXPECT_FALSE(form->Realized()) << "reading a control's values realizes no window";
    EXPECT_EQ(WidgetLooks::Widgets(*form), expected.widgets);
}

TEST_P(EachWindowWaiting, RealizedLooksAsWithChangesAppliedAtOnce)
{
    const Looks expected = AppliedAtOnce(GetParam());
    CreateGameWindows();
    TForm* form = GetParam().form();
    // Realizing the window directly, rather than by showing it, checks that this route gives the
    // same looks too.
    form->Realize();
    EXPECT_EQ(WidgetLooks::Widgets(*form), expected.widgets);
    EXPECT_EQ(WidgetLooks::ControlValues(*form), expected.values);
}

INSTANTIATE_TEST_SUITE_P(Windows, EachWindowWaiting, ::testing::ValuesIn(kWindows),
                         [](const auto& info) {
                             // Test names from gtest may hold only letters, digits and
                             // underscores, so spaces become underscores: "Select Key" gives
                             // Select_Key.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });
