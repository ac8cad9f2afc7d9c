#include "settings/TestKey.h"

using namespace std::placeholders;

TSelectKey* SelectKey = nullptr;
std::uint16_t P1DownCustomKey = 0;
std::uint16_t P1UpCustomKey = 0;
std::uint16_t P2DownCustomKey = 0;
std::uint16_t P2UpCustomKey = 0;
std::int8_t KeyCaptureMode = 0;
std::array<bool, 4> CaptureCancelled = {};

namespace {

// A key was taken since the dialog was shown.
bool keyTaken = false;

bool FillsASlot(std::int8_t mode) { return mode >= 1 && mode <= 4; }

}  // namespace

TSelectKey::TSelectKey(TComponent* owner) : TForm(owner, QStringLiteral("SelectKey")) { ApplyLayout(*this); }

// Every key counts, Return, Escape, Space and Tab too; it runs before the
// focused Cancel button could act on the key.
void TSelectKey::FormKeyDown(TObject*, std::uint16_t& key, TShiftState)
{
    switch (KeyCaptureMode) {
    case 1: P1DownCustomKey = key; break;
    case 2: P1UpCustomKey = key; break;
    case 3: P2DownCustomKey = key; break;
    case 4: P2UpCustomKey = key; break;
    default: break;
    }
    if (FillsASlot(KeyCaptureMode)) CaptureCancelled[size_t(KeyCaptureMode - 1)] = false;
    keyTaken = true;
    Close();
}

void TSelectKey::BitBtn1Click(TObject*) { Close(); }

void TSelectKey::FormClose(TObject*)
{
    if (!keyTaken && FillsASlot(KeyCaptureMode)) CaptureCancelled[size_t(KeyCaptureMode - 1)] = true;
    keyTaken = false;
}

void ApplyLayout(TSelectKey& f)
{
    f.SetCaption(QStringLiteral("Select Key"));
    f.SetClientSize(146, 98);
    f.SetPosition(139, 110);
    f.SetBorderIcons(biSystemMenu);
    f.SetIcon(QStringLiteral(":/pictures/selectkey.xpm"));
    f.OnKeyDown = std::bind(&TSelectKey::FormKeyDown, &f, _1, _2, _3);
    f.OnClose = std::bind(&TSelectKey::FormClose, &f, _1);

    f.Label1 = new TLabel(&f, QStringLiteral("Label1"));
    f.Label1->SetAutoSize(false);
    f.Label1->SetBounds(2, 4, 140, 51);
    f.Label1->SetAlignment(TAlignment::Center);
    f.Label1->SetWordWrap(true);
    f.Label1->SetColor(clNone);
    f.Label1->SetCaption(QStringLiteral("Please Press the disired key"));
    // Font height 21, or less where the font is too wide for the text to
    // fit the box in two lines.
    f.Label1->FitWrappedFont(21, 12);

    f.BitBtn1 = new TBitBtn(&f, QStringLiteral("BitBtn1"));
    f.BitBtn1->SetBounds(35, 65, 75, 30);
    f.BitBtn1->SetKind(TBitBtnKind::Cancel);
    f.BitBtn1->SetCaption(QStringLiteral("Cancel"));
    f.BitBtn1->SetTabOrder(0);
    f.BitBtn1->OnClick = std::bind(&TSelectKey::BitBtn1Click, &f, _1);
    f.BitBtn1->OnKeyDown = std::bind(&TSelectKey::FormKeyDown, &f, _1, _2, _3);
}
