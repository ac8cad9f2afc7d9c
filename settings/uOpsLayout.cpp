// The options dialog's look: components, properties and event wiring.

#include "settings/uOps.h"

using namespace std::placeholders;

void ApplyLayout(Tfrmops& f)
{
    f.SetCaption(QStringLiteral("Options"));
    f.SetClientSize(296, 640);
    f.SetPosition(239, 100);

    f.Notebook1 = new TPageControl(&f, QStringLiteral("Notebook1"));
    f.Notebook1->SetBounds(0, 58, 295, 544);
    TTabSheet* player1 = f.Notebook1->AddPage(QStringLiteral("Page1"), QStringLiteral("Player 1"));
    TTabSheet* player2 = f.Notebook1->AddPage(QStringLiteral("Page2"), QStringLiteral("Player 2"));

    f.P1Name = new TEdit(player1, QStringLiteral("P1Name"));
    f.P1Name->SetBounds(70, 91, 136, 23);
    f.P1Name->SetText(QStringLiteral("Player 1"));
    f.P1Auto = new TCheckBox(player1, QStringLiteral("P1Auto"));
    f.P1Auto->SetBounds(65, 258, 141, 24);
    f.P1Auto->SetCaption(QStringLiteral("Auto Controled (A.I.)"));
    f.P1IQ = new TTrackBar(player1, QStringLiteral("P1IQ"));
    f.P1IQ->SetBounds(53, 330, 163, 20);
    f.P1IQ->SetRange(1, 4);
    f.P1IQ->SetPosition(2);

    f.P2Name = new TEdit(player2, QStringLiteral("P2Name"));
    f.P2Name->SetBounds(70, 91, 136, 23);
    f.P2Name->SetText(QStringLiteral("Player 2"));
    f.P2Auto = new TCheckBox(player2, QStringLiteral("P2Auto"));
    f.P2Auto->SetBounds(65, 258, 141, 24);
    f.P2Auto->SetCaption(QStringLiteral("Auto Controled (A.I.)"));
    f.P2IQ = new TTrackBar(player2, QStringLiteral("P2IQ"));
    f.P2IQ->SetBounds(53, 330, 163, 20);
    f.P2IQ->SetRange(1, 4);
    f.P2IQ->SetPosition(2);
}
