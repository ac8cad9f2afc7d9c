/*
 * Fills and closes the How-to-play window: the constructor builds the layout and wires the
 * creation handler, which writes the help text into the lower label and fits its font to the
 * 325-pixel width both labels share. Its Close button only closes the window.
 */
#include "game/uHelp.h"


#include <QStringList>

using namespace std::placeholders;

Tfrmhowto* frmhowto = nullptr;

// The layout, and with it OnCreate, is set before the creation handler can run, so Label2 exists
// when it is filled.
Tfrmhowto::Tfrmhowto(TComponent* owner) : TForm(owner, QStringLiteral("frmhowto")) { ApplyLayout(*this); }

const QString& HelpText()
{
    // Built on the first call only; the eight lines become one string, with each break a single
    // carriage return.
    static const QString text = QStringList{
        QStringLiteral("Tarnel Kwols is a simple game where a ball moves about"),
        QStringLiteral("the screen and you hit it with paddles."),
        QStringLiteral("The defualt keys to move the paddles are Q and A for"),
        QStringLiteral("player 1 and up arrow and down arrow for player 2."),
        QStringLiteral("To play, click the play button and hit the ball. If your"),
        QStringLiteral("opponet misses, you score. If you miss, your opponet"),
        QStringLiteral("scores. You can set the difficalty and other options under"),
        QStringLiteral("settings on the main menu."),
    }.join(u'\r');
    return text;
}

// Runs once, at start-up; hiding and showing the window keep the text.
void Tfrmhowto::FormCreate(TObject*)
{
    frmhowto->Label2->SetCaption(HelpText());
    frmhowto->Label2->FitFont(0, 325);
}

void Tfrmhowto::Button1Click(TObject*) { Close(); }

void ApplyLayout(Tfrmhowto& f)
{
    f.SetCaption(QStringLiteral("How To Play Tarnel Kwols"));
    f.SetClientSize(339, 220);
    f.SetPosition(562, 344);
    f.SetBorderIcons(biSystemMenu | biMinimize);
    f.SetIcon(QStringLiteral(":/pictures/howto.xpm"));
    f.OnCreate = std::bind(&Tfrmhowto::FormCreate, &f, _1);

    f.Label1 = new TLabel(&f, QStringLiteral("Label1"));
    f.Label1->SetAutoSize(false);
    f.Label1->SetBounds(8, 6, 325, 29);
    f.Label1->SetAlignment(TAlignment::Center);
    f.Label1->SetCaption(QStringLiteral("How To Play Tarnel Kwols"));
    f.Label1->FitFont(28, 325);
    f.Label1->SetAutoSize(true);

    f.Label2 = new TLabel(&f, QStringLiteral("Label2"));
    f.Label2->SetAutoSize(false);
    f.Label2->SetBounds(8, 42, 325, 181);
    f.Label2->SetAlignment(TAlignment::Center);
    f.Label2->SetAutoSize(true);

    f.Button1 = new TButton(&f, QStringLiteral("Button1"));
    f.Button1->SetBounds(132, 192, 78, 22);
    f.Button1->SetCaption(QStringLiteral("Close"));
    // Tab order 0 gives Close the focus when the window opens, so Return or Space closes it.
    f.Button1->SetTabOrder(0);
    f.Button1->OnClick = std::bind(&Tfrmhowto::Button1Click, &f, _1);
}
