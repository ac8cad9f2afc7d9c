#include "game/uHelp.h"

using namespace std::placeholders;

Tfrmhowto* frmhowto = nullptr;

Tfrmhowto::Tfrmhowto(TComponent* owner) : TForm(owner, QStringLiteral("frmhowto")) { ApplyLayout(*this); }

void Tfrmhowto::FormCreate(TObject*) {}

void Tfrmhowto::Button1Click(TObject*) { Close(); }

void ApplyLayout(Tfrmhowto& f)
{
    f.SetCaption(QStringLiteral("How To Play Tarnel Kwols"));
    f.SetClientSize(339, 220);
    f.SetPosition(562, 344);
    f.OnCreate = std::bind(&Tfrmhowto::FormCreate, &f, _1);
    f.Label1 = new TLabel(&f, QStringLiteral("Label1"));
    f.Label2 = new TLabel(&f, QStringLiteral("Label2"));
    f.Button1 = new TButton(&f, QStringLiteral("Button1"));
    f.Button1->SetBounds(132, 192, 78, 22);
    f.Button1->SetCaption(QStringLiteral("Close"));
    f.Button1->OnClick = std::bind(&Tfrmhowto::Button1Click, &f, _1);
}
