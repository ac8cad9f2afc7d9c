#include "settings/uOps.h"

Tfrmops* frmops = nullptr;

Tfrmops::Tfrmops(TComponent* owner) : TForm(owner, QStringLiteral("frmops")) { ApplyLayout(*this); }

void Tfrmops::FormCreate(TObject*) {}
void Tfrmops::P1ColorChange(TObject*) {}
void Tfrmops::P2ColorChange(TObject*) {}
void Tfrmops::BallColorChange(TObject*) {}
void Tfrmops::P1DownChange(TObject*) {}
void Tfrmops::P1UpChange(TObject*) {}
void Tfrmops::P2DownChange(TObject*) {}
void Tfrmops::P2UpChange(TObject*) {}
void Tfrmops::SpinEdit1Change(TObject*) {}
void Tfrmops::P2SizeChange(TObject*) {}
void Tfrmops::BitBtn1Click(TObject*) { Close(); }
void Tfrmops::OkClick(TObject*) { Close(); }
