// Changes that wait while a window is being made run later in the order
// they were made: whatever a control is read for in between, and whatever
// comes after, the control and its widget end as if each change had run at
// once.

#include "support/WidgetLooks.h"

#include "components/Application.h"
#include "components/Forms.h"
#include "components/StdCtrls.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>

namespace {

struct Controls {
    TLabel* label;
    TComboBox* combo;
};

struct OrderCase {
    const char* name;
    std::function<void(Controls&)> changes;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

struct Made {
    std::unique_ptr<TForm> form;
    Controls controls;
};

Made MakeWindow(bool changesWait)
{
    Testing::SetChangesWait(changesWait);
    Made made{std::make_unique<TForm>(nullptr, QStringLiteral("Form")), {}};
    Testing::SetChangesWait(true);
    made.form->SetClientSize(300, 200);
    made.controls.label = new TLabel(made.form.get(), QStringLiteral("Label"));
    made.controls.combo = new TComboBox(made.form.get(), QStringLiteral("Combo"));
    made.controls.combo->SetBounds(10, 150, 120, 23);
    return made;
}

class WaitingChanges : public ::testing::TestWithParam<OrderCase> {};

}  // namespace

TEST_P(WaitingChanges, EndAsIfEachHadRunAtOnce)
{
    Made atOnce = MakeWindow(false);
    GetParam().changes(atOnce.controls);
    atOnce.form->DoCreate();
    Made waiting = MakeWindow(true);
    GetParam().changes(waiting.controls);
    waiting.form->DoCreate();
    ASSERT_FALSE(waiting.form->Realized());
    EXPECT_EQ(WidgetLooks::ControlValues(*waiting.form), WidgetLooks::ControlValues(*atOnce.form));
    EXPECT_EQ(WidgetLooks::Widgets(*waiting.form), WidgetLooks::Widgets(*atOnce.form));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WaitingChanges,
    ::testing::Values(
        // A centred self-sizing label keeps the middle of the box it had at
        // each caption: bounds set between two captions move that middle.
        OrderCase{"caption, bounds, caption",
                  [](Controls& c) {
                      c.label->SetAlignment(TAlignment::Center);
                      c.label->SetCaption(QStringLiteral("A much longer caption than the next"));
                      c.label->SetBounds(10, 10, 200, 20);
                      c.label->SetCaption(QStringLiteral("Short"));
                  }},
        OrderCase{"caption, one side, caption",
                  [](Controls& c) {
                      c.label->SetBounds(150, 10, 0, 0);
                      c.label->SetAlignment(TAlignment::Center);
                      c.label->SetCaption(QStringLiteral("A much longer caption than the next"));
                      c.label->SetTop(30);
                      c.label->SetCaption(QStringLiteral("Short"));
                  }},
        OrderCase{"font read in between",
                  [](Controls& c) {
                      c.label->SetCaption(QStringLiteral("Player 1s Score"));
                      c.label->SetFontHeight(24);
                      c.label->SetLeft(c.label->Left() + c.label->Width());
                      c.label->SetFontBold(true);
                      c.label->SetCaption(c.label->Caption() + QStringLiteral("!"));
                  }},
        OrderCase{"fitted font, then self-sizing",
                  [](Controls& c) {
                      c.label->SetAutoSize(false);
                      c.label->SetBounds(8, 40, 120, 30);
                      c.label->SetCaption(QStringLiteral("Tarnel Kwols, a paddle-and-ball game"));
                      c.label->FitFont(30, 120);
                      c.label->SetAutoSize(true);
                  }},
        OrderCase{"whole text of a fixed box",
                  [](Controls& c) {
                      c.label->SetAutoSize(false);
                      c.label->SetBounds(100, 60, 20, 10);
                      c.label->SetAlignment(TAlignment::RightJustify);
                      c.label->SetShowWholeText(true);
                      c.label->SetCaption(QStringLiteral("Wider than its box"));
                      c.label->SetWordWrap(true);
                      c.label->SetColor(clYellow);
                      c.label->SetVisible(false);
                  }},
        OrderCase{"entries, index, other entries",
                  [](Controls& c) {
                      c.combo->SetItems({QStringLiteral("Up"), QStringLiteral("Down")});
                      c.combo->SetItemIndex(1);
                      c.combo->SetItems({QStringLiteral("down"), QStringLiteral("Left")});
                      c.combo->SetEnabled(c.combo->ItemIndex() == 0);
                      c.combo->SetText(c.combo->Text() + QStringLiteral("!"));
                  }}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(WaitingChanges, AChangeHandlerRunsAtOnceInAWindowNeverShown)
{
    Made made = MakeWindow(true);
    auto* edit = new TEdit(made.form.get(), QStringLiteral("Edit"));
    int changes = 0;
    QString seen;
    edit->OnChange = [&](TObject*) {
        ++changes;
        seen = edit->Text();
    };
    edit->SetText(QStringLiteral("Bob"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, QStringLiteral("Bob"));
    EXPECT_FALSE(made.form->Realized());
}

TEST(WaitingChanges, AfterTheWindowIsMadeAChangeAppliesAtOnceAfterTheWaitingOnes)
{
    Made made = MakeWindow(true);
    TLabel& label = *made.controls.label;
    label.SetAlignment(TAlignment::Center);
    label.SetCaption(QStringLiteral("Waiting"));
    made.form->DoCreate();
    auto* shown = static_cast<QLabel*>(label.WidgetAsIs());
    EXPECT_EQ(shown->text(), QString()) << "the window's making left it waiting";
    label.SetCaption(QStringLiteral("At once"));
    EXPECT_EQ(shown->text(), QStringLiteral("At once"));
    EXPECT_EQ(shown->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << "the waiting change ran first";
    EXPECT_FALSE(made.form->Realized());
}

TEST(WaitingChanges, AskingForAWidgetRealizesItsWholeWindow)
{
    Made made = MakeWindow(true);
    made.controls.label->SetCaption(QStringLiteral("Waiting"));
    made.controls.combo->SetText(QStringLiteral("Also waiting"));
    QWidget* comboWidget = made.controls.combo->Widget();
    EXPECT_TRUE(made.form->Realized());
    EXPECT_EQ(static_cast<QComboBox*>(comboWidget)->currentText(), QStringLiteral("Also waiting"));
    EXPECT_EQ(static_cast<QLabel*>(made.controls.label->WidgetAsIs())->text(), QStringLiteral("Waiting"));
}
