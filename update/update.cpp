#include "update/update.h"

using namespace std::placeholders;

Tfrmupdate* frmupdate = nullptr;

Tfrmupdate::Tfrmupdate(TComponent* owner) : TForm(owner, QStringLiteral("frmupdate")) { ApplyLayout(*this); }

void Tfrmupdate::Button1Click(TObject*) { Close(); }

void Tfrmupdate::BitBtn1Click(TObject*) {}

void ApplyLayout(Tfrmupdate& f)
{
    f.SetCaption(QStringLiteral("Updating Tarnel Kwols"));
    f.SetClientSize(355, 311);
    f.SetPosition(462, 0);
    f.Button1 = new TButton(&f, QStringLiteral("Button1"));
    f.Button1->SetBounds(192, 272, 136, 33);
    f.Button1->SetCaption(QStringLiteral("Close"));
    f.Button1->OnClick = std::bind(&Tfrmupdate::Button1Click, &f, _1);
}
