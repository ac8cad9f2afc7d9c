// The options dialog's look: components, properties and event wiring.

#include "settings/uOps.h"

using namespace std::placeholders;

namespace {

// Builds a label whose box keeps the given bounds: a fontHeight of 0 keeps the default font
// (Label20 and Label19 pass 0), and centred only sets the alignment, with the caption set last.
TLabel* AddLabel(TWinControl* parent, const char* name, int left, int top, int width, int height,
                 const char* caption, int fontHeight, bool centred)
{
    auto* label = new TLabel(parent, QString::fromLatin1(name));
    // With auto size off, the width and height passed to SetBounds are kept and not fitted to the
    // caption.
    label->SetAutoSize(false);
    // The fonts are taller than many boxes: the text runs on below them.
    label->SetShowWholeText(true);
    label->SetBounds(left, top, width, height);
    // Only a positive height changes the font; most labels in the dialog pass 20 or 27.
    if (fontHeight > 0) label->SetFontHeight(fontHeight);
    if (centred) label->SetAlignment(TAlignment::Center);
    label->SetCaption(QString::fromLatin1(caption));
    return label;
}

// Fills a drop-down list and selects its first entry, so each list opens on a real choice such as
// "Green" and never on "Choose...", which every item list keeps last.
TComboBox* AddList(TWinControl* parent, const char* name, int left, int top, int width, int height,
                   const QStringList& items, int tabOrder)
{
    auto* list = new TComboBox(parent, QString::fromLatin1(name));
    list->SetBounds(left, top, width, height);
    list->SetItems(items);
    // Selecting here runs no change handler, because ApplyLayout wires those only after every list
    // is built.
    list->SetItemIndex(0);
    list->SetTabOrder(tabOrder);
    return list;
}

// Every paddle size box allows 1 to 10 and starts at 5; only the height is fixed, at 20.
TSpinEdit* AddSize(TWinControl* parent, const char* name, int left, int top, int width, int tabOrder)
{
    auto* spin = new TSpinEdit(parent, QString::fromLatin1(name));
    spin->SetBounds(left, top, width, 20);
    spin->SetRange(1, 10);
    spin->SetValue(5);
    spin->SetTabOrder(tabOrder);
    return spin;
}

// Both pages place this box at the same spot; only the name and tab order differ.
TCheckBox* AddAuto(TWinControl* parent, const char* name, int tabOrder)
{
    auto* box = new TCheckBox(parent, QString::fromLatin1(name));
    box->SetBounds(65, 258, 141, 24);
    box->SetCaption(QStringLiteral("Auto Controled (A.I.)"));
    box->SetTabOrder(tabOrder);
    return box;
}

// The four positions 1 to 4 sit under the four words "Low", "Med", "High" and "Very High" of the
// label above, so the start value 2 shows "Med"; the tab order is 6 on both pages.
TTrackBar* AddSkill(TWinControl* parent, const char* name)
{
    auto* bar = new TTrackBar(parent, QString::fromLatin1(name));
    bar->SetBounds(53, 330, 163, 20);
    bar->SetRange(1, 4);
    bar->SetPosition(2);
    bar->SetTabOrder(6);
    return bar;
}

TEdit* AddName(TWinControl* parent, const char* name, const char* text, int tabOrder)
{
    auto* edit = new TEdit(parent, QString::fromLatin1(name));
    edit->SetBounds(70, 91, 136, 23);
    edit->SetText(QString::fromLatin1(text));
    edit->SetTabOrder(tabOrder);
    return edit;
}

// A 14 by 60 label that shows a paddle in a colour; each caller passes the same value it gives
// that player's colour dialog.
TLabel* AddPreviewPaddle(TWinControl* parent, const char* name, TColor color)
{
    auto* paddle = new TLabel(parent, QString::fromLatin1(name));
    paddle->SetAutoSize(false);
    paddle->SetBounds(134, 394, 14, 60);
    paddle->SetColor(color);
    return paddle;
}

}  // namespace

// Each list is a function-local static, built on its first call and then shared by every caller;
// "Choose..." is at index 6 in the three colour lists.
const QStringList& P1ColorItems()
{
    static const QStringList items = {"Green", "Black", "Blue", "Yellow", "Red", "White", "Choose..."};
    return items;
}

const QStringList& P2ColorItems()
{
    static const QStringList items = {"Red", "Black", "Blue", "Yellow", "Green", "White", "Choose..."};
    return items;
}

const QStringList& BallColorItems()
{
    static const QStringList items = {"Blue", "Red", "Black", "Yellow", "Green", "White", "Choose..."};
    return items;
}

// Player 1's key lists hold ten keys each, so "Choose..." is index 10 there, while player 2's
// lists hold five keys and put it at index 5.
const QStringList& P1UpItems()
{
    static const QStringList items = {"Q", "W", "E", "R", "T", "1", "2", "3", "4", "5", "Choose..."};
    return items;
}

const QStringList& P1DownItems()
{
    static const QStringList items = {"A", "S", "D", "F", "G", "Z", "X", "C", "V", "B", "Choose..."};
    return items;
}

const QStringList& P2UpItems()
{
    static const QStringList items = {"Up", "Up (Num Pad)", "- (Num Pad)", "Page Up", "Left Shift", "Choose..."};
    return items;
}

const QStringList& P2DownItems()
{
    static const QStringList items = {"Down", "Down (Num Pad)", "+ (Num Pad)", "Page Down", "Left Control",
                                      "Choose..."};
    return items;
}

// Creates every control on f, stores each in the field of the same name, and binds the form,
// button and change events to f's own methods through f's address.
void ApplyLayout(Tfrmops& f)
{
    f.SetCaption(QStringLiteral("Options"));
    f.SetClientSize(296, 640);
    f.SetPosition(239, 100);
    f.SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    f.SetIcon(QStringLiteral(":/pictures/options.xpm"));
    // OnCreate and OnShow both run FormCreate, which takes the snapshot that Cancel restores;
    // OnShow fires only when a hidden window is shown, so a second Show on the open dialog does
    // not take a new one.
    f.OnCreate = std::bind(&Tfrmops::FormCreate, &f, _1);
    f.OnShow = std::bind(&Tfrmops::FormCreate, &f, _1);
    f.OnClose = std::bind(&Tfrmops::FormClose, &f, _1);

    // A 40 font in a 41-high box: the page control below starts at 58.
    f.Label1 = AddLabel(&f, "Label1", 64, 8, 158, 41, "Options:", 40, false);

    f.Notebook1 = new TPageControl(&f, QStringLiteral("Notebook1"));
    f.Notebook1->SetBounds(0, 58, 295, 544);
    f.Notebook1->SetTabOrder(0);
    // Pages appear in the order added: Player 1, Player 2, Other.
    TTabSheet* p1 = f.Notebook1->AddPage(QStringLiteral("Page1"), QStringLiteral("Player 1"));
    TTabSheet* p2 = f.Notebook1->AddPage(QStringLiteral("Page2"), QStringLiteral("Player 2"));
    TTabSheet* other = f.Notebook1->AddPage(QStringLiteral("Page3"), QStringLiteral("Other"));

    f.BitBtn1 = new TBitBtn(&f, QStringLiteral("BitBtn1"));
    f.BitBtn1->SetBounds(64, 608, 75, 30);
    // The Cancel kind is set and a click handler is bound as well, so BitBtn1Click runs on each
    // Cancel press.
    f.BitBtn1->SetKind(TBitBtnKind::Cancel);
    f.BitBtn1->SetCaption(QStringLiteral("Cancel"));
    f.BitBtn1->SetTabOrder(1);
    f.BitBtn1->OnClick = std::bind(&Tfrmops::BitBtn1Click, &f, _1);

    f.Ok = new TBitBtn(&f, QStringLiteral("Ok"));
    f.Ok->SetBounds(160, 608, 75, 30);
    f.Ok->SetKind(TBitBtnKind::OK);
    f.Ok->SetCaption(QStringLiteral("&OK"));
    f.Ok->SetDefault(true);
    f.Ok->SetTabOrder(2);
    f.Ok->OnClick = std::bind(&Tfrmops::OkClick, &f, _1);

    f.ColorDialog1 = new TColorDialog(&f, QStringLiteral("ColorDialog1"));
    f.ColorDialog1->SetTitle(QStringLiteral("Choose a color for player 1"));
    // Each colour dialog starts on the value its preview is given below: 0x00FF00 for TestPaddle1,
    // 0x0000FF for TestPaddle2 and 0xFFFF00 for TestBall.
    f.ColorDialog1->SetColor(0x00FF00);
    f.ColorDialog2 = new TColorDialog(&f, QStringLiteral("ColorDialog2"));
    f.ColorDialog2->SetTitle(QStringLiteral("Choose a color for player 2"));
    f.ColorDialog2->SetColor(0x0000FF);
    f.ColorDialog3 = new TColorDialog(&f, QStringLiteral("ColorDialog3"));
    f.ColorDialog3->SetTitle(QStringLiteral("Select color For the ball"));
    f.ColorDialog3->SetColor(0xFFFF00);

    // Page "Player 1"
    f.Label2 = AddLabel(p1, "Label2", 70, 12, 136, 17, "Paddle colour", 20, true);
    // Label2 has a set font name; Label9 on page two gets the same.
    f.Label2->SetFontName(QStringLiteral("sans"));
    f.P1Color = AddList(p1, "P1Color", 70, 36, 136, 21, P1ColorItems(), 0);
    f.Label3 = AddLabel(p1, "Label3", 69, 69, 136, 19, "Player Name", 20, true);
    f.P1Name = AddName(p1, "P1Name", "Player 1", 1);
    f.Label4 = AddLabel(p1, "Label4", 70, 122, 136, 20, "Paddle Size", 20, true);
    // Tab orders count within each page: on Player 1 they run Color 0, Name 1, Auto 2, Size 3,
    // Down 4, Up 5, IQ 6.
    f.P1Size = AddSize(p1, "P1Size", 118, 146, 40, 3);
    f.Label15 = AddLabel(p1, "Label15", 75, 176, 130, 20, "Control Keys:", 20, false);
    f.Label14 = AddLabel(p1, "Label14", 61, 202, 32, 20, "Up:", 20, false);
    f.Label13 = AddLabel(p1, "Label13", 161, 202, 61, 20, "Down:", 20, false);
    f.P1Up = AddList(p1, "P1Up", 21, 226, 113, 21, P1UpItems(), 5);
    f.P1Down = AddList(p1, "P1Down", 133, 226, 113, 21, P1DownItems(), 4);
    f.P1Auto = AddAuto(p1, "P1Auto", 2);
    f.Label23 = AddLabel(p1, "Label23", 28, 290, 250, 17, "Auto control inteligants:", 20, true);
    // The spaces in this caption place each word above one of the track bar's four positions.
    f.Label20 = AddLabel(p1, "Label20", 53, 314, 187, 13, "Low      Med    High    Very High", 0, false);
    f.P1IQ = AddSkill(p1, "P1IQ");
    f.Label5 = AddLabel(p1, "Label5", 70, 362, 136, 24, "Preview:", 27, true);
    f.TestPaddle1 = AddPreviewPaddle(p1, "TestPaddle1", 0x00FF00);

    // Page "Player 2"
    f.Label9 = AddLabel(p2, "Label9", 71, 12, 135, 17, "Paddle colour", 20, true);
    f.Label9->SetFontName(QStringLiteral("sans"));
    f.P2Color = AddList(p2, "P2Color", 70, 36, 136, 21, P2ColorItems(), 3);
    f.Label8 = AddLabel(p2, "Label8", 70, 69, 135, 25, "Player Name", 20, true);
    f.P2Name = AddName(p2, "P2Name", "Player 2", 2);
    f.Label7 = AddLabel(p2, "Label7", 71, 122, 135, 17, "Paddle Size", 20, true);
    // On Player 2 the tab orders run Size 0, Auto 1, Name 2, Color 3, Down 4, Up 5, IQ 6.
    f.P2Size = AddSize(p2, "P2Size", 117, 146, 41, 0);
    f.Label10 = AddLabel(p2, "Label10", 75, 176, 130, 17, "Control Keys:", 20, false);
    f.Label11 = AddLabel(p2, "Label11", 61, 202, 32, 23, "Up:", 20, false);
    f.Label12 = AddLabel(p2, "Label12", 161, 202, 55, 18, "Down:", 20, false);
    f.P2Up = AddList(p2, "P2Up", 21, 226, 113, 21, P2UpItems(), 5);
    f.P2Down = AddList(p2, "P2Down", 133, 226, 113, 21, P2DownItems(), 4);
    f.P2Auto = AddAuto(p2, "P2Auto", 1);
    f.Label22 = AddLabel(p2, "Label22", 28, 290, 250, 17, "Auto control inteligants:", 20, true);
    f.Label19 = AddLabel(p2, "Label19", 53, 314, 187, 12, "Low      Med    High    Very High", 0, false);
    f.P2IQ = AddSkill(p2, "P2IQ");
    f.Label6 = AddLabel(p2, "Label6", 71, 362, 134, 27, "Preview:", 27, true);
    f.TestPaddle2 = AddPreviewPaddle(p2, "TestPaddle2", 0x0000FF);

    // Page "Other"
    f.Label16 = AddLabel(other, "Label16", 86, 20, 110, 17, "Ball colour", 20, false);
    f.BallColor = AddList(other, "BallColor", 86, 44, 110, 25, BallColorItems(), 0);
    f.Label18 = AddLabel(other, "Label18", 91, 92, 105, 27, "Preview:", 27, true);
    // The ball preview is a circle shape, 18 by 17, whose brush colour matches ColorDialog3's
    // start value.
    f.TestBall = new TShape(other, QStringLiteral("TestBall"));
    f.TestBall->SetBounds(134, 124, 18, 17);
    f.TestBall->SetShape(TShapeType::Circle);
    f.TestBall->Brush().SetColor(0xFFFF00);

    // Change handlers are wired last, so building the lists runs none.
    f.P1Color->OnChange = std::bind(&Tfrmops::P1ColorChange, &f, _1);
    f.P2Color->OnChange = std::bind(&Tfrmops::P2ColorChange, &f, _1);
    f.BallColor->OnChange = std::bind(&Tfrmops::BallColorChange, &f, _1);
    f.P1Up->OnChange = std::bind(&Tfrmops::P1UpChange, &f, _1);
    f.P1Down->OnChange = std::bind(&Tfrmops::P1DownChange, &f, _1);
    f.P2Up->OnChange = std::bind(&Tfrmops::P2UpChange, &f, _1);
    f.P2Down->OnChange = std::bind(&Tfrmops::P2DownChange, &f, _1);
    // P1Size's handler is SpinEdit1Change; P2Size's matches its own name.
    f.P1Size->OnChange = std::bind(&Tfrmops::SpinEdit1Change, &f, _1);
    f.P2Size->OnChange = std::bind(&Tfrmops::P2SizeChange, &f, _1);
}
