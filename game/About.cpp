#include "game/About.h"

using namespace std::placeholders;

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner, QStringLiteral("Form2")) { ApplyLayout(*this); }

void TForm2::Button1Click(TObject*) { Close(); }

void ApplyLayout(TForm2& f)
{
    f.SetCaption(QStringLiteral("About Tarnel Kwols"));
    f.SetClientSize(299, 392);
    f.SetPosition(368, 100);
    f.Button1 = new TButton(&f, QStringLiteral("Button1"));
    f.Button1->SetBounds(112, 360, 77, 26);
    f.Button1->SetCaption(QStringLiteral("Close"));
    f.Button1->OnClick = std::bind(&TForm2::Button1Click, &f, _1);
}
