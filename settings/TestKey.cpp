#include "settings/TestKey.h"

using namespace std::placeholders;

TSelectKey* SelectKey = nullptr;
std::uint16_t P1DownCustomKey = 0;
std::uint16_t P1UpCustomKey = 0;
std::uint16_t P2DownCustomKey = 0;
std::uint16_t P2UpCustomKey = 0;
std::int8_t KeyCaptureMode = 0;

TSelectKey::TSelectKey(TComponent* owner) : TForm(owner, QStringLiteral("SelectKey")) { ApplyLayout(*this); }

void TSelectKey::FormKeyDown(TObject*, std::uint16_t&, TShiftState) {}

void TSelectKey::BitBtn1Click(TObject*) { Close(); }

void ApplyLayout(TSelectKey& f)
{
    f.SetCaption(QStringLiteral("Select Key"));
    f.SetClientSize(146, 98);
    f.SetPosition(139, 110);
    f.SetBorderIcons(biSystemMenu);
}
