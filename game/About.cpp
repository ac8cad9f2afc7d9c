/*
 * Builds the About window. The constructor lays out its labels, picture and Close button through
 * ApplyLayout. Each label goes through CentredLabel, which sets its box, centres and captions it,
 * and fits its font to the box. Afterwards only the labels not marked fixed size resize to their
 * text.
 */
#include "game/About.h"


using namespace std::placeholders;

// Starts null; the main window's MenuItem7Click shows it, so it must be set before that menu item
// is used.
TForm2* Form2 = nullptr;

// ApplyLayout runs in the constructor, so every control field is set once the window exists.
TForm2::TForm2(TComponent* owner) : TForm(owner, QStringLiteral("Form2")) { ApplyLayout(*this); }

void TForm2::Button1Click(TObject*) { Close(); }

namespace {

// One label's box in window pixels, the line height its font is fitted to, and whether it is bold
// and keeps its box.
struct LabelLook {
    int left, top, width, height;
    int fontHeight;  // 0: the window's font
    bool bold;
    bool fixedSize;
};

TLabel* CentredLabel(TForm2& f, const char* name, const QString& caption, const LabelLook& look)
{
    auto* label = new TLabel(&f, QString::fromLatin1(name));
    // Auto-size stays off until the font is fitted, so the fit measures against the box given
    // here.
    label->SetAutoSize(false);
    label->SetBounds(look.left, look.top, look.width, look.height);
    label->SetAlignment(TAlignment::Center);
    if (look.bold) label->SetFontBold(true);
    label->SetCaption(caption);
    // A font height is the height of a line; labels without one fit a line
    // into their box.
    label->FitFont(look.fontHeight > 0 ? look.fontHeight : look.height, look.width);
    // The others grow or shrink to their text, from the box's left edge.
    label->SetAutoSize(!look.fixedSize);
    return label;
}

}  // namespace

void ApplyLayout(TForm2& f)
{
    f.SetCaption(QStringLiteral("About Tarnel Kwols"));
    f.SetClientSize(299, 392);
    f.SetPosition(368, 100);
    f.SetBorderIcons(biSystemMenu | biMinimize);
    f.SetIcon(QStringLiteral(":/pictures/about-icon.xpm"));

    // Label1 fits from a 29-pixel line height down until its caption is at most 265 pixels wide.
    f.Label1 = CentredLabel(f, "Label1", QStringLiteral("About Tarnel Kwols"), {16, 16, 265, 29, 29, false, true});
    // fontHeight 0 here, so FitFont gets the box's own height of 13.
    f.lblinfo = CentredLabel(f, "lblinfo", QStringLiteral("Tarnel Kwols, version 1.0: a paddle-and-ball"),
                             {8, 56, 281, 13, 0, false, true});
    f.Label2 = CentredLabel(f, "Label2", QStringLiteral("game for two players at one keyboard."),
                            {8, 72, 281, 13, 0, false, true});
    // Label3 and Label4 are not fixed size, so after fitting they resize to their text from left 8
    // and 72.
    f.Label3 = CentredLabel(f, "Label3", QStringLiteral("It is free software: you may share and change it."),
                            {8, 88, 281, 12, 0, false, false});
    f.Label4 = CentredLabel(f, "Label4", QStringLiteral("Written in C++20 for Linux"), {72, 104, 147, 12, 13, false, false});
    f.Label5 = CentredLabel(f, "Label5", QStringLiteral("with Qt 6 Widgets"), {64, 120, 168, 13, 13, false, true});
    f.Label6 = CentredLabel(f, "Label6", QStringLiteral("Develeped with"), {85, 152, 141, 17, 17, true, true});

    f.Image1 = new TImage(&f, QStringLiteral("Image1"));
    f.Image1->SetBounds(48, 168, 216, 156);
    f.Image1->SetPicture(QStringLiteral(":/pictures/devlogo.png"));

    f.Label7 = CentredLabel(f, "Label7", QStringLiteral("https://www.qt.io/"), {64, 328, 184, 14, 14, false, true});

    f.Button1 = new TButton(&f, QStringLiteral("Button1"));
    f.Button1->SetBounds(112, 360, 77, 26);
    f.Button1->SetCaption(QStringLiteral("Close"));
    f.Button1->SetTabOrder(0);
    // The click is bound to this form's Button1Click, which closes the window.
    f.Button1->OnClick = std::bind(&TForm2::Button1Click, &f, _1);
}
