#include "settings/uOps.h"

#include "game/TarnelKwols.h"
#include "settings/TestKey.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

Tfrmops* frmops = nullptr;

namespace {

// The colours of the six fixed entries of each colour list, by index.
constexpr std::array<TColor, 6> kP1Colors = {0x00FF00, 0x000000, 0xFF0000, 0x00FFFF, 0x0000FF, 0xFFFFFF};
constexpr std::array<TColor, 6> kP2Colors = {0x0000FF, 0x000000, 0xFF0000, 0x00FFFF, 0x00FF00, 0xFFFFFF};
constexpr std::array<TColor, 6> kBallColors = {0xFFFF00, 0x0000FF, 0x000000, 0x00FFFF, 0x008000, 0xFFFFFF};

// The key codes of the fixed entries of each key list, by index.
constexpr std::array<std::uint8_t, 10> kP1UpKeys = {81, 87, 69, 82, 84, 49, 50, 51, 52, 53};
constexpr std::array<std::uint8_t, 10> kP1DownKeys = {65, 83, 68, 70, 71, 90, 88, 67, 86, 66};
// "- (Num Pad)" is keypad minus (109), "+ (Num Pad)" keypad plus (107).
constexpr std::array<std::uint8_t, 5> kP2UpKeys = {38, 104, 109, 33, 16};
constexpr std::array<std::uint8_t, 5> kP2DownKeys = {40, 98, 107, 34, 17};

// The colour a list stands for: a fixed entry, "Choose..." (just after the
// fixed entries) its dialog's colour; false for free text.
template <size_t N>
bool ListColor(const TComboBox& list, const std::array<TColor, N>& colors, const TColorDialog& dialog,
               TColor& color)
{
    const int index = list.ItemIndex();
    if (index >= 0 && index < int(N)) {
        color = colors[size_t(index)];
        return true;
    }
    if (index == int(N)) {
        color = dialog.Color();
        return true;
    }
    return false;
}

// A colour list's change: the preview shows the entry's colour; "Choose..."
// runs the colour dialog first, and its colour is shown whatever it returns.
template <size_t N>
void ShowListColor(const TComboBox& list, const std::array<TColor, N>& colors, TColorDialog& dialog,
                   const std::function<void(TColor)>& preview)
{
    if (list.ItemIndex() == int(N)) dialog.Execute();
    TColor color;
    if (ListColor(list, colors, dialog, color)) preview(color);
}

// The control key a list gives at OK: a fixed entry's code, or on
// "Choose..." the low 8 bits of its custom key slot. Free text, a slot that
// no key was captured or loaded into, and a cancelled capture keep it.
template <size_t N>
void ApplyListKey(const TComboBox& list, const std::array<std::uint8_t, N>& keys, std::int8_t mode,
                  std::uint16_t customKey, std::uint8_t& controlKey)
{
    const int index = list.ItemIndex();
    if (index >= 0 && index < int(N))
        controlKey = keys[size_t(index)];
    else if (index == int(N) && customKey != 0 && !CaptureCancelled[size_t(mode - 1)])
        controlKey = std::uint8_t(customKey & 0xFF);
}

// A key list's change: "Choose..." (just after the fixed entries) asks the
// key-capture dialog for the next key, into the slot of this list's mode.
void StartKeyCapture(const TComboBox& list, size_t chooseIndex, std::int8_t mode)
{
    if (list.ItemIndex() != int(chooseIndex)) return;
    KeyCaptureMode = mode;
    CaptureCancelled[size_t(mode - 1)] = false;
    SelectKey->Show();
}

// Every value the dialog holds, and the key-capture state it started.
struct DialogValues {
    std::array<QString, 2> names;
    std::array<bool, 2> computer;
    std::array<int, 2> skills;
    std::array<QString, 7> listTexts;
    std::array<TColor, 3> dialogColors;
    std::array<int, 2> sizes;
    std::array<TColor, 3> previewColors;
    std::array<int, 2> previewHeights;
    std::array<std::uint16_t, 4> customKeys;
    std::int8_t captureMode;
    std::array<bool, 4> capturesCancelled;
};

// The values as the dialog was shown; none once OK has taken them.
std::optional<DialogValues> valuesAsShown;

std::array<TComboBox*, 7> Lists(const Tfrmops& f)
{
    return {f.P1Color, f.P2Color, f.BallColor, f.P1Up, f.P1Down, f.P2Up, f.P2Down};
}

DialogValues ValuesOf(const Tfrmops& f)
{
    DialogValues v;
    v.names = {f.P1Name->Text(), f.P2Name->Text()};
    v.computer = {f.P1Auto->Checked(), f.P2Auto->Checked()};
    v.skills = {f.P1IQ->Position(), f.P2IQ->Position()};
    const auto lists = Lists(f);
    for (size_t i = 0; i < lists.size(); ++i) v.listTexts[i] = lists[i]->Text();
    v.dialogColors = {f.ColorDialog1->Color(), f.ColorDialog2->Color(), f.ColorDialog3->Color()};
    v.sizes = {f.P1Size->Value(), f.P2Size->Value()};
    v.previewColors = {f.TestPaddle1->Color(), f.TestPaddle2->Color(), f.TestBall->Brush().Color()};
    v.previewHeights = {f.TestPaddle1->Height(), f.TestPaddle2->Height()};
    v.customKeys = {P1DownCustomKey, P1UpCustomKey, P2DownCustomKey, P2UpCustomKey};
    v.captureMode = KeyCaptureMode;
    v.capturesCancelled = CaptureCancelled;
    return v;
}

// Text written into a list runs no change handler: no colour dialog or
// key capture starts.
void PutBack(Tfrmops& f, const DialogValues& v)
{
    f.P1Name->SetText(v.names[0]);
    f.P2Name->SetText(v.names[1]);
    f.P1Auto->SetChecked(v.computer[0]);
    f.P2Auto->SetChecked(v.computer[1]);
    f.P1IQ->SetPosition(v.skills[0]);
    f.P2IQ->SetPosition(v.skills[1]);
    const auto lists = Lists(f);
    for (size_t i = 0; i < lists.size(); ++i) lists[i]->SetText(v.listTexts[i]);
    f.ColorDialog1->SetColor(v.dialogColors[0]);
    f.ColorDialog2->SetColor(v.dialogColors[1]);
    f.ColorDialog3->SetColor(v.dialogColors[2]);
    f.P1Size->SetValue(v.sizes[0]);
    f.P2Size->SetValue(v.sizes[1]);
    f.TestPaddle1->SetColor(v.previewColors[0]);
    f.TestPaddle2->SetColor(v.previewColors[1]);
    f.TestBall->Brush().SetColor(v.previewColors[2]);
    f.TestPaddle1->SetHeight(v.previewHeights[0]);
    f.TestPaddle2->SetHeight(v.previewHeights[1]);
    P1DownCustomKey = v.customKeys[0];
    P1UpCustomKey = v.customKeys[1];
    P2DownCustomKey = v.customKeys[2];
    P2UpCustomKey = v.customKeys[3];
    KeyCaptureMode = v.captureMode;
    CaptureCancelled = v.capturesCancelled;
}

}  // namespace

Tfrmops::Tfrmops(TComponent* owner) : TForm(owner, QStringLiteral("frmops")) { ApplyLayout(*this); }

// Runs at creation and at every showing of the hidden dialog: the colour
// dialogs and the previews take the game's colours, nothing else changes.
// What the dialog then holds is what Cancel puts back.
void Tfrmops::FormCreate(TObject*)
{
    ColorDialog3->SetColor(Form1->Ball->Brush().Color());
    ColorDialog1->SetColor(Form1->Paddle1->Color());
    ColorDialog2->SetColor(Form1->Paddle2->Color());
    TestPaddle1->SetColor(Form1->Paddle1->Color());
    TestPaddle2->SetColor(Form1->Paddle2->Color());
    TestBall->Brush().SetColor(Form1->Ball->Brush().Color());
    valuesAsShown = ValuesOf(*this);
}

void Tfrmops::FormClose(TObject*)
{
    if (!valuesAsShown) return;
    const DialogValues shown = *std::exchange(valuesAsShown, std::nullopt);
    // A capture started here would fill a slot that is being put back.
    if (SelectKey) SelectKey->Close();
    PutBack(*this, shown);
}

void Tfrmops::P1ColorChange(TObject*)
{
    ShowListColor(*P1Color, kP1Colors, *ColorDialog1, [this](TColor c) { TestPaddle1->SetColor(c); });
}

void Tfrmops::P2ColorChange(TObject*)
{
    ShowListColor(*P2Color, kP2Colors, *ColorDialog2, [this](TColor c) { TestPaddle2->SetColor(c); });
}

void Tfrmops::BallColorChange(TObject*)
{
    ShowListColor(*BallColor, kBallColors, *ColorDialog3, [this](TColor c) { TestBall->Brush().SetColor(c); });
}

void Tfrmops::P1DownChange(TObject*) { StartKeyCapture(*P1Down, kP1DownKeys.size(), 1); }
void Tfrmops::P1UpChange(TObject*) { StartKeyCapture(*P1Up, kP1UpKeys.size(), 2); }
void Tfrmops::P2DownChange(TObject*) { StartKeyCapture(*P2Down, kP2DownKeys.size(), 3); }
void Tfrmops::P2UpChange(TObject*) { StartKeyCapture(*P2Up, kP2UpKeys.size(), 4); }

void Tfrmops::SpinEdit1Change(TObject*) { TestPaddle1->SetHeight(P1Size->Value() * 12); }
void Tfrmops::P2SizeChange(TObject*) { TestPaddle2->SetHeight(P2Size->Value() * 12); }

void Tfrmops::BitBtn1Click(TObject*) { Close(); }

// Every step runs on every OK, in this order; free text in a list leaves
// its setting as it is.
void Tfrmops::OkClick(TObject*)
{
    Form1->Label5->SetCaption(P1Name->Text() + QStringLiteral("'s Score"));
    Form1->Label7->SetCaption(P2Name->Text() + QStringLiteral("'s Score"));
    TColor color;
    if (ListColor(*P1Color, kP1Colors, *ColorDialog1, color)) Form1->Paddle1->SetColor(color);
    if (ListColor(*P2Color, kP2Colors, *ColorDialog2, color)) Form1->Paddle2->SetColor(color);
    Form1->Paddle1->SetHeight(P1Size->Value() * 12);
    Form1->Paddle2->SetHeight(P2Size->Value() * 12);
    if (ListColor(*BallColor, kBallColors, *ColorDialog3, color)) Form1->Ball->Brush().SetColor(color);
    ApplyListKey(*P1Up, kP1UpKeys, 2, P1UpCustomKey, P1UpKey);
    ApplyListKey(*P1Down, kP1DownKeys, 1, P1DownCustomKey, P1DownKey);
    ApplyListKey(*P2Down, kP2DownKeys, 3, P2DownCustomKey, P2DownKey);
    ApplyListKey(*P2Up, kP2UpKeys, 4, P2UpCustomKey, P2UpKey);
    valuesAsShown.reset();
    Close();
}
