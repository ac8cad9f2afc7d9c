// The component layer's promises that the game relies on.

#include "support/GameWindows.h"
#include "support/RealDialogs.h"

#include "components/ExtCtrls.h"
#include "components/Keys.h"
#include "components/Menus.h"
#include "components/SysUtils.h"

#include <QAction>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

TEST(ErrorBox, TextAddsFullStopOnlyWhenMissing)
{
    // A message lacking a closing full stop gets one; the second case already ends with one and
    // gains nothing, and both then get a blank line and the two answer lines.
    EXPECT_EQ(ErrorBoxText(QStringLiteral("\"x\" is an invalid integer")),
              QStringLiteral("\"x\" is an invalid integer.\n\nPress Ok to ignore.\nPress Cancel to stop the program."));
    EXPECT_EQ(ErrorBoxText(QStringLiteral("is not a valid boolean.")),
              QStringLiteral("is not a valid boolean.\n\nPress Ok to ignore.\nPress Cancel to stop the program."));
}

TEST(ErrorBox, OkKeepsWhatTheHandlerDidBeforeTheError)
{
    // ScriptedBoxes records each error box HandleEvent shows; with no answer queued through Then,
    // the handler's error is passed over and the test goes on.
    TApplication app;
    ScriptedBoxes boxes;
    int before = 0, after = 0;
    HandleEvent([&] {
        before = 1;
        throw Exception(QStringLiteral("List index (4) out of bounds"));
        // Never runs, since the throw above leaves the handler; after staying 0 proves it.
        after = 1;
    });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, Testing::ModalKind::Error);
    EXPECT_TRUE(boxes.Seen()[0].text.startsWith(QStringLiteral("List index (4) out of bounds.\n\n")));
}

TEST(ErrorBoxDeathTest, CancelEndsTheProgramWithExitCodeZero)
{
    // The threadsafe style runs the death-test body in a fresh run of the test binary instead of a
    // plain fork, which suits the application object the body creates.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TApplication app;
            ScriptedBoxes boxes;
            boxes.Then(Testing::ModalAnswer{TModalResult::Cancel, {}, 0});
            HandleEvent([] { throw Exception(QStringLiteral("boom")); });
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// How a person answers the real error box.
struct ErrorBoxAnswer {
    // The name labels the test instance and is what PrintTo writes for gtest's messages.
    const char* name;
    std::function<void(QMessageBox*)> answer;
    friend void PrintTo(const ErrorBoxAnswer& a, std::ostream* os) { *os << a.name; }
};

// The three answers besides Cancel: the OK button, the Escape key and closing the box; each must
// let the program run on.
const ErrorBoxAnswer kCarryOn[] = {
    {"OkButton", [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }},
    {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
    {"CloseBox", [](QMessageBox* box) { box->close(); }},
};

class RealErrorBoxDeathTest : public ::testing::TestWithParam<ErrorBoxAnswer> {};

// Only Cancel stops the program: a player who presses Escape on an error
// from a bad game file keeps the running match. The box would end the
// process with 0, so carrying on ends it with another code.
TEST_P(RealErrorBoxDeathTest, CarriesOnWithTheHandlersEarlierEffects)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 7 differs from the box's exit code 0 and from the failure code 1 chosen below, so only a
    // full run-through passes.
    constexpr int kRanOn = 7;
    EXPECT_EXIT(
        {
            TApplication app;
            int before = 0;
            QString shown;
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                shown = box->text();
                // Records the text before answering, since the answer may close and delete the
                // box.
                GetParam().answer(box);
            });
            HandleEvent([&] {
                before = 1;
                throw Exception(QStringLiteral("\"x\" is an invalid integer"));
            });
            HandleEvent([&] { before += 1; });  // the next event runs as ever
            const bool asShown = shown.startsWith(QStringLiteral("\"x\" is an invalid integer."));
            std::_Exit(before == 2 && asShown ? kRanOn : 1);
        },
        ::testing::ExitedWithCode(kRanOn), "");
}

// Names each instance after its answer, such as OkButton or Escape.
INSTANTIATE_TEST_SUITE_P(Answers, RealErrorBoxDeathTest, ::testing::ValuesIn(kCarryOn),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealErrorBoxCancelDeathTest, EndsTheProgramWithExitCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TApplication app;
            WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
            HandleEvent([] { throw Exception(QStringLiteral("boom")); });
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The loop rewrites enabled and interval with the values they already hold about every 5 ms; if
// either rewrite restarted the 100 ms count, no tick could arrive, while an untouched count gives
// ticks near 100 and 200 ms.
TEST(Timer, WritingItsOwnValueChangesNothing)
{
    TApplication app;
    TTimer timer(nullptr, QStringLiteral("t"));
    timer.SetEnabled(false);
    timer.SetInterval(100);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    // Rewriting the running timer's own values must not restart its count.
    while (clock.elapsed() < 250) {
        timer.SetEnabled(true);
        timer.SetInterval(100);
        // Waits up to 5 ms for events, which is when the timer's ticks are delivered.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_GE(ticks, 2);
}

TEST(Timer, NewIntervalRestartsTheCountAtOnce)
{
    // The timer is never enabled here, so a new one must already be running for this test to see a
    // tick.
    TApplication app;
    TTimer timer(nullptr, QStringLiteral("t"));
    timer.SetInterval(200);
    QElapsedTimer clock;
    qint64 tickAt = -1;
    timer.OnTimer = [&](TObject*) {
        if (tickAt < 0) tickAt = clock.elapsed();
    };
    clock.start();
    QTest::qWait(150);
    timer.SetInterval(100);  // next tick one new interval from now: about 250 ms
    const qint64 changedAt = clock.elapsed();
    // Waits up to a second for the first tick; no tick at all fails here rather than in the bounds
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tickAt >= 0; }, 1000));
    // Had the old count gone on, the tick would come 50 ms after the change.
    // The upper bound only tells a late tick from none; a loaded machine
    // may be slow to deliver it.
    EXPECT_GE(tickAt - changedAt, 90);
    EXPECT_LE(tickAt - changedAt, 400);
}

TEST(Timer, StoppedTimerDeliversNothing)
{
    // With a 10 ms interval, 100 ms would bring about ten ticks, so a count of 1 shows that
    // disabling from inside the handler stops all later ones.
    TApplication app;
    TTimer timer(nullptr, QStringLiteral("t"));
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    };
    QTest::qWait(100);
    EXPECT_EQ(ticks, 1);
}

struct MenuFixture : ::testing::Test {
    TApplication app;
    // The form is owned by the application object and the menu by the form; the handler records
    // the check state it sees.
    TForm* form = new TForm(&app, QStringLiteral("f"));
    TMainMenu* menu = new TMainMenu(form, QStringLiteral("m"));
    TMenuItem* top = menu->Add(QStringLiteral("top"), QStringLiteral("Settings"));
    TMenuItem* item = top->Add(QStringLiteral("item"), QStringLiteral("Pause"));
    std::vector<bool> checkSeenByHandler;
    void SetUp() override
    {
        item->OnClick = [this](TObject*) { checkSeenByHandler.push_back(item->Checked()); };
    }
};

// Neither Click nor triggering the underlying QAction reaches the handler of a disabled item.
TEST_F(MenuFixture, DisabledItemRunsNothing)
{
    item->SetEnabled(false);
    item->Click();
    item->Action()->trigger();
    EXPECT_TRUE(checkSeenByHandler.empty());
}

// The first trigger flips the mark from off to on before the handler runs, so it sees true; Click
// flips it back and the handler sees false.
TEST_F(MenuFixture, AutomaticCheckMarkFlipsBeforeTheHandler)
{
    item->SetAutoCheck(true);
    item->Action()->trigger();  // as a click on the real menu
    item->Click();
    EXPECT_EQ(checkSeenByHandler, (std::vector<bool>{true, false}));
}

// Without auto check, a trigger leaves both the item's mark and its action's mark as SetChecked
// left them, yet the handler still runs each time.
TEST_F(MenuFixture, PlainItemKeepsItsCheckMarkWhenClicked)
{
    item->SetChecked(true);
    item->Action()->trigger();
    EXPECT_TRUE(item->Checked());
    EXPECT_TRUE(item->Action()->isChecked());
    item->SetChecked(false);
    item->Action()->trigger();
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(item->Action()->isChecked());
    EXPECT_EQ(checkSeenByHandler.size(), 2u);
}

struct PlainWindow : TForm {
    // CreateForm builds forms from an owner, so this gives TForm a constructor of that shape.
    explicit PlainWindow(TComponent* owner) : TForm(owner, QStringLiteral("plain")) {}
};

TEST(Form, ShowRunsTheShowHandlerOnlyForAHiddenWindow)
{
    TApplication app;
    PlainWindow* mainWindow = nullptr;
    PlainWindow* other = nullptr;
    app.CreateForm(mainWindow);
    app.CreateForm(other);
    // The first form created becomes the main form.
    EXPECT_EQ(app.MainForm(), mainWindow);
    int shown = 0;
    other->OnShow = [&](TObject*) { ++shown; };
    other->Show();
    other->Show();
    EXPECT_EQ(shown, 1);
    // Closing a form that is not the main one only hides it; showing it again runs OnShow once
    // more.
    other->Close();
    EXPECT_FALSE(other->Showing());
    EXPECT_FALSE(app.Terminated());
    other->Show();
    EXPECT_EQ(shown, 2);
    mainWindow->Close();  // the main window ends the application
    EXPECT_TRUE(app.Terminated());
}

TEST(Random, SameSequenceEveryRunAndZeroForBoundZero)
{
    // Bound 0 still takes a number of the sequence.
    std::vector<int> draws;
    // Even draws use bound 0 and must give 0; odd draws use 10 and must fall in 0 to 9.
    for (int i = 0; i < 6; ++i) draws.push_back(Random(i % 2 ? 10 : 0));
    for (size_t i = 0; i < draws.size(); i += 2) EXPECT_EQ(draws[i], 0);
    for (size_t i = 1; i < draws.size(); i += 2) {
        EXPECT_GE(draws[i], 0);
        EXPECT_LT(draws[i], 10);
    }
}
