// The main window's look: components, properties and event wiring.

#include "game/TarnelKwols.h"

#include "components/Dialogs.h"

using namespace std::placeholders;

void ApplyLayout(TForm1& f)
{
    f.SetCaption(QStringLiteral("Tarnel Kwols!"));
    f.SetClientSize(688, 434);
    f.SetPosition(218, 182);
    // The title bar offers only the system menu and the minimize box, with no maximize box.
    f.SetBorderIcons(biSystemMenu | biMinimize);
    f.SetIcon(QStringLiteral(":/pictures/tarnelkwols.xpm"));
    // Each handler is bound to this window, and the placeholders pass the event's sender, key and
    // shift on to the member function.
    f.OnCreate = std::bind(&TForm1::FormCreate, &f, _1);
    f.OnKeyDown = std::bind(&TForm1::FormKeyDown, &f, _1, _2, _3);

    f.PnlPlayingArea = new TPanel(&f, QStringLiteral("PnlPlayingArea"));
    // The field spans the window's width but not its 434-pixel height, so the score labels, the
    // button and the time sit in the 74 pixels below it, from 368 down.
    f.PnlPlayingArea->SetBounds(0, 0, 686, 360);

    f.Paddle1 = new TLabel(f.PnlPlayingArea, QStringLiteral("Paddle1"));
    f.Paddle1->SetAutoSize(false);
    f.Paddle1->SetBounds(0, 136, 14, 60);
    f.Paddle1->SetColor(clLime);

    f.Paddle2 = new TLabel(f.PnlPlayingArea, QStringLiteral("Paddle2"));
    f.Paddle2->SetAutoSize(false);
    // Left 672 plus width 14 reaches 686, the field's right edge, just as Paddle1 starts at its
    // left edge; the height 60 is what the options dialog's size 5 gives at 12 pixels per step.
    f.Paddle2->SetBounds(672, 136, 14, 60);
    f.Paddle2->SetColor(clRed);

    f.Ball = new TShape(f.PnlPlayingArea, QStringLiteral("Ball"));
    // These bounds hold only until FormCreate centres the ball: by the rule of PutBallInTheMiddle,
    // an 18-wide ball in the 686-wide field gets left (686 - 18) / 2 = 334 and top 360 / 2 = 180.
    f.Ball->SetBounds(313, 160, 18, 17);
    f.Ball->SetShape(TShapeType::Circle);
    f.Ball->Brush().SetColor(clAqua);

    // Labels made by this helper belong to the window itself, not the field, so they stay outside
    // the playing area.
    const auto label = [&f](const char* name, int left, int top, const char* caption) {
        auto* l = new TLabel(&f, QString::fromLatin1(name));
        l->SetBounds(left, top, 0, 0);
        l->SetCaption(QString::fromLatin1(caption));
        return l;
    };
    f.Label5 = label("Label5", 9, 368, "Player 1s Score");
    f.LblP1Score = label("LblP1Score", 48, 384, "0");

    f.BtnStart = new TButton(&f, QStringLiteral("BtnStart"));
    f.BtnStart->SetBounds(248, 368, 191, 25);
    f.BtnStart->SetCaption(QStringLiteral("Play!"));
    f.BtnStart->OnClick = std::bind(&TForm1::BtnStartClick, &f, _1);
    // The button takes the same key handler as the window, so the paddle keys still act while
    // Play! holds the focus.
    f.BtnStart->OnKeyDown = std::bind(&TForm1::FormKeyDown, &f, _1, _2, _3);

    f.LblTimeText = label("LblTimeText", 288, 405, "Time used in game");
    f.LblTimeUsed = label("LblTimeUsed", 336, 420, "0");
    f.Label7 = label("Label7", 590, 368, "Player 2s Score");
    f.LblP2Score = label("LblP2Score", 632, 384, "0");
    // Names and the texts of a loaded game file reach these.
    for (TLabel* l : {f.Label5, f.Label7, f.LblP1Score, f.LblP2Score, f.LblTimeUsed}) l->SetShowsValue(true);

    f.Timer1 = new TTimer(&f, QStringLiteral("Timer1"));
    // Off until a serve starts play; the 100 ms interval is Beginner's, the level checked below,
    // and ChooseLevel replaces it when another level is picked.
    f.Timer1->SetEnabled(false);
    f.Timer1->SetInterval(100);
    f.Timer1->OnTimer = std::bind(&TForm1::Timer1Timer, &f, _1);

    f.MainMenu1 = new TMainMenu(&f, QStringLiteral("MainMenu1"));
    // A null picture or handler leaves that part unset, as for the Level item, which only holds
    // the three level entries.
    const auto item = [&f](TMenuItem* menu, const char* name, const char* caption, const char* picture,
                           void (TForm1::*handler)(TObject*)) {
        TMenuItem* i = menu->Add(QString::fromLatin1(name), QString::fromLatin1(caption));
        if (picture) i->SetBitmap(QStringLiteral(":/pictures/") + QString::fromLatin1(picture));
        if (handler) i->OnClick = std::bind(handler, &f, _1);
        return i;
    };

    f.MenuItem1 = f.MainMenu1->Add(QStringLiteral("MenuItem1"), QStringLiteral("File"));
    f.MenuItem4 = item(f.MenuItem1, "MenuItem4", "New Game", "newgame.xpm", &TForm1::MenuItem4Click);
    f.MenuItem15 = item(f.MenuItem1, "MenuItem15", "Load", "load.xpm", &TForm1::MenuItem15Click);
    f.MenuItem14 = item(f.MenuItem1, "MenuItem14", "Save", "save.xpm", &TForm1::MenuItem14Click);
    f.MenuItem13 = item(f.MenuItem1, "MenuItem13", "Exit", "exit.xpm", &TForm1::MenuItem13Click);

    f.MenuItem2 = f.MainMenu1->Add(QStringLiteral("MenuItem2"), QStringLiteral("Settings"));
    f.MenuItem5 = item(f.MenuItem2, "MenuItem5", "Options...", "options.xpm", &TForm1::MenuItem5Click);
    f.MenuItem8 = item(f.MenuItem2, "MenuItem8", "Level", nullptr, nullptr);
    f.MenuItem11 = item(f.MenuItem8, "MenuItem11", "Beginner", nullptr, &TForm1::MenuItem11Click);
    // One level starts checked, so FormCreate's CheckedLevel finds Beginner rather than null.
    f.MenuItem11->SetChecked(true);
    f.MenuItem9 = item(f.MenuItem8, "MenuItem9", "Intermediant", nullptr, &TForm1::MenuItem9Click);
    f.MenuItem10 = item(f.MenuItem8, "MenuItem10", "Expert", nullptr, &TForm1::MenuItem10Click);
    f.MenuItem12 = item(f.MenuItem2, "MenuItem12", "Pause", nullptr, &TForm1::MenuItem12Click);
    f.MenuItem12->SetAutoCheck(true);
    f.MenuItem12->SetEnabled(false);

    f.MenuItem3 = f.MainMenu1->Add(QStringLiteral("MenuItem3"), QStringLiteral("Help"));
    f.MenuItem16 = item(f.MenuItem3, "MenuItem16", "Update...", "update.xpm", &TForm1::MenuItem16Click);
    f.MenuItem6 = item(f.MenuItem3, "MenuItem6", "How To Play", "howto.xpm", &TForm1::MenuItem6Click);
    f.MenuItem7 = item(f.MenuItem3, "MenuItem7", "About", "about.xpm", &TForm1::MenuItem7Click);

    // Description and pattern are split by a bar; both dialogs list only .TKX game files.
    const QString gameFilter = QStringLiteral("Tarnel Kwols Game (*.TKX)|*.TKX");
    f.OpenDialog1 = new TOpenDialog(&f, QStringLiteral("OpenDialog1"));
    f.OpenDialog1->SetTitle(QStringLiteral("Open Tarnel Kwols Game"));
    f.OpenDialog1->SetFilter(gameFilter);
    f.OpenDialog1->SetOptions(ofPathMustExist | ofFileMustExist | ofCreatePrompt | ofEnableSizing | ofViewDetail);
    f.OpenDialog1->SetSize(441, 468);

    f.SaveDialog1 = new TSaveDialog(&f, QStringLiteral("SaveDialog1"));
    f.SaveDialog1->SetTitle(QStringLiteral("Save Game As"));
    f.SaveDialog1->SetFilter(gameFilter);
    // The overwrite prompt concerns the .TKX name that Save actually writes, since MenuItem14Click
    // sets the dialog's written-name rule before each run.
    f.SaveDialog1->SetOptions(ofOverwritePrompt | ofPathMustExist | ofNoReadOnlyReturn | ofEnableSizing |
                              ofViewDetail);
    f.SaveDialog1->SetSize(441, 468);
}
