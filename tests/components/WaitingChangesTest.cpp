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
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// Raw pointers into one window made by MakeWindow, so that a case can change its controls without
// knowing how they were made; they stay valid only while that Made's form lives.
struct Controls {
    TForm* form;
    TLabel* label;
    TComboBox* combo;
    TPanel* panel;
    TLabel* labelInPanel;
};

// One parameter of the order test: PrintTo makes gtest show the case's name instead of its bytes
// when a check fails.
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
    // The flag is set only around the form's construction, so the form made here applies changes
    // at once or keeps them waiting according to changesWait.
    Testing::SetChangesWait(changesWait);
    Made made{std::make_unique<TForm>(nullptr, QStringLiteral("Form")), {}};
    // Set back to true at once, so everything after this call, in this test and later ones, runs
    // with changes waiting.
    Testing::SetChangesWait(true);
    made.form->SetClientSize(300, 200);
    made.controls.form = made.form.get();
    made.controls.label = new TLabel(made.form.get(), QStringLiteral("Label"));
    made.controls.combo = new TComboBox(made.form.get(), QStringLiteral("Combo"));
    made.controls.combo->SetBounds(10, 150, 120, 23);
    made.controls.panel = new TPanel(made.form.get(), QStringLiteral("Panel"));
    made.controls.panel->SetBounds(150, 10, 140, 130);
    made.controls.labelInPanel = new TLabel(made.controls.panel, QStringLiteral("LabelInPanel"));
    // Width and height 0 leave the size to the label, so only the place (4, 4) inside the panel is
    // fixed here.
    made.controls.labelInPanel->SetBounds(4, 4, 0, 0);
    return made;
}

class WaitingChanges : public ::testing::TestWithParam<OrderCase> {};

}  // namespace

// Builds the same window twice, once applying each change at once and once keeping them waiting,
// runs the same changes on both, and needs the two to end alike.
TEST_P(WaitingChanges, EndAsIfEachHadRunAtOnce)
{
    Made atOnce = MakeWindow(false);
    GetParam().changes(atOnce.controls);
    atOnce.form->DoCreate();
    Made waiting = MakeWindow(true);
    GetParam().changes(waiting.controls);
    waiting.form->DoCreate();
    // An ASSERT because, had making the window realized it, the comparisons below would not test
    // waiting changes at all.
    ASSERT_FALSE(waiting.form->Realized());
    // Both the values the controls report and the widgets' own state are compared, since either
    // can differ on its own.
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
                      // The box 10 to 210 puts the middle at x 110, and the short caption that
                      // follows must be centred there, not on the middle of the long caption's
                      // box.
                      c.label->SetBounds(10, 10, 200, 20);
                      c.label->SetCaption(QStringLiteral("Short"));
                  }},
        OrderCase{"caption, one side, caption",
                  [](Controls& c) {
                      c.label->SetBounds(150, 10, 0, 0);
                      c.label->SetAlignment(TAlignment::Center);
                      c.label->SetCaption(QStringLiteral("A much longer caption than the next"));
                      // Moves only the top, so the left and width that the long caption gave must
                      // still be in force when the short caption is centred.
                      c.label->SetTop(30);
                      c.label->SetCaption(QStringLiteral("Short"));
                  }},
        OrderCase{"font read in between",
                  [](Controls& c) {
                      c.label->SetCaption(QStringLiteral("Player 1s Score"));
                      c.label->SetFontHeight(24);
                      // Left and Width are read while the font height change may still wait: the
                      // values must already be those under the 24-pixel font.
                      c.label->SetLeft(c.label->Left() + c.label->Width());
                      c.label->SetFontBold(true);
                      // Reads the caption back between two waiting changes, so the read must give
                      // the first caption and not an older one.
                      c.label->SetCaption(c.label->Caption() + QStringLiteral("!"));
                  }},
        OrderCase{"fitted font, then self-sizing",
                  [](Controls& c) {
                      c.label->SetAutoSize(false);
                      c.label->SetBounds(8, 40, 120, 30);
                      c.label->SetCaption(QStringLiteral("Tarnel Kwols, a paddle-and-ball game"));
                      // The fitted font has to be settled before the self-sizing turned on next
                      // measures the caption with it.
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
        // A panel's or a window's font reaches the labels in it: theirs
        // made before it are made under the font they had then.
        OrderCase{"font height, then the panel's family",
                  [](Controls& c) {
                      c.labelInPanel->SetCaption(QStringLiteral("Player 1s Score"));
                      c.labelInPanel->SetFontHeight(20);
                      // The family comes after the label's own height: per the comment above, the
                      // label must end with height 20 and the panel's family, however the two
                      // waiting changes are applied.
                      c.panel->SetFontName(QStringLiteral("Monospace"));
                  }},
        OrderCase{"self-sizing caption, then the window's font",
                  [](Controls& c) {
                      c.label->SetCaption(QStringLiteral("Time used in game"));
                      // The label sized itself to this caption under the old font; the window's
                      // new height must still reach it afterwards.
                      c.form->SetFontHeight(31);
                  }},
        OrderCase{"the panel's bold, then the label's font height",
                  [](Controls& c) {
                      c.labelInPanel->SetCaption(QStringLiteral("Status:"));
                      c.panel->SetFontBold(true);
                      // Panel and label font changes alternate, so each one must be applied on top
                      // of the ones before it in this order.
                      c.labelInPanel->SetFontHeight(20);
                      c.panel->SetFontName(QStringLiteral("Monospace"));
                      c.labelInPanel->SetCaption(QStringLiteral("Status: done"));
                  }},
        OrderCase{"entries, index, other entries",
                  [](Controls& c) {
                      c.combo->SetItems({QStringLiteral("Up"), QStringLiteral("Down")});
                      c.combo->SetItemIndex(1);
                      // Replaces the entries after an index was chosen, so the index read on the
                      // next line depends on what the replacement did to it.
                      c.combo->SetItems({QStringLiteral("down"), QStringLiteral("Left")});
                      c.combo->SetEnabled(c.combo->ItemIndex() == 0);
                      c.combo->SetText(c.combo->Text() + QStringLiteral("!"));
                  }}),
    [](const auto& info) {
        // gtest test names take only letters, digits and underscores, so "caption, bounds,
        // caption" becomes "caption__bounds__caption".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(WaitingChanges, AChangeHandlerRunsAtOnceInAWindowNeverShown)
{
    Made made = MakeWindow(true);
    // The edit is added after MakeWindow, so its window keeps changes waiting and is never
    // realized here.
    auto* edit = new TEdit(made.form.get(), QStringLiteral("Edit"));
    int changes = 0;
    QString seen;
    edit->OnChange = [&](TObject*) {
        ++changes;
        seen = edit->Text();
    };
    // A handler runs at once even though the window waits: it is called once, sees the new text,
    // and the window stays unrealized.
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
    // WidgetAsIs returns the widget without settling waiting changes, so its empty text shows what
    // DoCreate left.
    auto* shown = static_cast<QLabel*>(label.WidgetAsIs());
    EXPECT_EQ(shown->text(), QString()) << "the window's making left it waiting";
    // A change after DoCreate first applies the waiting alignment, then its own caption, in the
    // order they were made.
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
    // Widget(), unlike WidgetAsIs, realizes the whole window: the label's waiting caption is
    // applied too, not only the combo's text.
    QWidget* comboWidget = made.controls.combo->Widget();
    EXPECT_TRUE(made.form->Realized());
    EXPECT_EQ(static_cast<QComboBox*>(comboWidget)->currentText(), QStringLiteral("Also waiting"));
    EXPECT_EQ(static_cast<QLabel*>(made.controls.label->WidgetAsIs())->text(), QStringLiteral("Waiting"));
}

// A freed control leaves no entry behind: the first showing, the tab order
// and the settling of waiting changes walk the lists of children.
namespace {

// A text field that a component other than its parent owns.
class OwnedElsewhere : public TControl {
public:
    // The parent places the control and the owner is a different component, so freeing either must
    // clear the other's record of it.
    OwnedElsewhere(TWinControl* parent, TComponent* owner)
        : TControl(parent, QStringLiteral("OwnedElsewhere"), new QLineEdit, owner)
    {
    }
};

struct FreeingCase {
    const char* name;
    void (*free)(std::unique_ptr<TComponent>& owner, OwnedElsewhere* control);
    friend void PrintTo(const FreeingCase& c, std::ostream* os) { *os << c.name; }
};

struct WalkCase {
    const char* name;
    void (*walk)(TForm& form);
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class FreedControl : public ::testing::TestWithParam<std::tuple<FreeingCase, WalkCase>> {};

}  // namespace

TEST_P(FreedControl, LeavesNoEntryBehind)
{
    // Each pair of a way of freeing and a walk is one test, named by the generator below, for
    // example ByItsOwner_FirstShowing.
    const auto& [freeing, walk] = GetParam();
    TApplication app;
    Made made = MakeWindow(true);
    TForm& form = *made.form;
    auto owner = std::make_unique<TComponent>(nullptr, QStringLiteral("Owner"));
    auto* panel = new TPanel(&form, QStringLiteral("Panel"));
    auto* control = new OwnedElsewhere(panel, owner.get());
    control->SetBounds(5, 5, 80, 20);
    made.controls.label->SetCaption(QStringLiteral("Waiting"));
    // The label's caption still waits after DoCreate; the walks below settle it, which the last
    // check needs.
    form.DoCreate();

    freeing.free(owner, control);

    // The panel's list of children must be empty, whichever way the control was freed, before any
    // walk reads it.
    EXPECT_TRUE(panel->Children().empty());
    walk.walk(form);  // the sanitizers catch a walk over a freed control
    // Each walk realizes the window, so the waiting caption must have reached the label's widget
    // after it.
    EXPECT_EQ(static_cast<QLabel*>(made.controls.label->WidgetAsIs())->text(), QStringLiteral("Waiting"));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, FreedControl,
    ::testing::Combine(::testing::Values(FreeingCase{"ByItsOwner",
                                                     [](std::unique_ptr<TComponent>& owner, OwnedElsewhere*) {
                                                         owner.reset();
                                                     }},
                                         FreeingCase{"ByItself",
                                                     [](std::unique_ptr<TComponent>& owner, OwnedElsewhere* control) {
                                                         delete control;
                                                         owner.reset();  // which must not free it again
                                                     }}),
                       ::testing::Values(WalkCase{"FirstShowing", [](TForm& form) { form.Show(); }},
                                         WalkCase{"TabOrder",
                                                  [](TForm& form) {
                                                      // The window is realized first so that the tab order
                                                      // is applied to widgets that exist.
                                                      form.Realize();
                                                      form.ApplyTabOrder();
                                                      form.FirstTabStop();
                                                  }},
                                         WalkCase{"Settling", [](TForm& form) { form.Realize(); }})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

TEST(FreedControl, OwnedElsewhereOutlivesItsWindow)
{
    TApplication app;
    auto owner = std::make_unique<TComponent>(nullptr, QStringLiteral("Owner"));
    auto form = std::make_unique<TForm>(nullptr, QStringLiteral("Form"));
    auto* panel = new TPanel(form.get(), QStringLiteral("Panel"));
    auto* control = new OwnedElsewhere(panel, owner.get());
    // Destroying the window also destroys the panel, while the control lives on under its other
    // owner.
    form.reset();
    EXPECT_EQ(control->Parent(), nullptr) << "its panel went with the window";
    EXPECT_EQ(control->Form(), nullptr);
    owner.reset();  // frees it without touching the window or the panel
}

TEST(FreedControl, AFreedDefaultButtonLeavesTheWindowWithoutOne)
{
    TApplication app;
    Made made = MakeWindow(true);
    auto* button = new TButton(made.form.get(), QStringLiteral("Ok"));
    button->SetDefault(true);
    ASSERT_EQ(made.form->DefaultButton(), button);
    delete button;
    EXPECT_EQ(made.form->DefaultButton(), nullptr);
    // Three children remain, the label, the combo and the panel made by MakeWindow; the label in
    // the panel is the panel's child.
    EXPECT_EQ(made.form->Children().size(), 3u);
}
