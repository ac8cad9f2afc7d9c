#pragma once
// The options dialog: the player settings live in its controls. The game
// reads names, computer control and skill from here at once; colours,
// sizes and keys reach the game on OK. Cancel undoes everything done in
// the dialog since it was shown.

#include "components/Dialogs.h"
#include "components/Forms.h"
#include "components/StdCtrls.h"

class Tfrmops : public TForm {
public:
    explicit Tfrmops(TComponent* owner);

    TLabel* Label1;
    TPageControl* Notebook1;
    TBitBtn* BitBtn1;  // Cancel
    TBitBtn* Ok;
    TColorDialog* ColorDialog1;
    TColorDialog* ColorDialog2;
    TColorDialog* ColorDialog3;

    // Page "Player 1"
    TLabel* Label2;
    TComboBox* P1Color;
    TLabel* Label3;
    TEdit* P1Name;
    TLabel* Label4;
    TSpinEdit* P1Size;
    TLabel* Label15;
    TLabel* Label14;
    TLabel* Label13;
    TComboBox* P1Up;
    TComboBox* P1Down;
    TCheckBox* P1Auto;
    TLabel* Label23;
    TLabel* Label20;
    TTrackBar* P1IQ;
    TLabel* Label5;
    TLabel* TestPaddle1;

    // Page "Player 2"
    TLabel* Label9;
    TComboBox* P2Color;
    TLabel* Label8;
    TEdit* P2Name;
    TLabel* Label7;
    TSpinEdit* P2Size;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TComboBox* P2Up;
    TComboBox* P2Down;
    TCheckBox* P2Auto;
    TLabel* Label22;
    TLabel* Label19;
    TTrackBar* P2IQ;
    TLabel* Label6;
    TLabel* TestPaddle2;

    // Page "Other"
    TLabel* Label16;
    TComboBox* BallColor;
    TLabel* Label18;
    TShape* TestBall;

    // Runs at creation, at every showing of the hidden dialog and after a
    // load into the shown one; what the dialog then holds is what Cancel
    // puts back.
    void FormCreate(TObject* sender);
    // Runs on every closing; Cancel and the close box put back every value
    // the dialog held when it was shown (OK has taken them by then).
    void FormClose(TObject* sender);
    void P1ColorChange(TObject* sender);
    void P2ColorChange(TObject* sender);
    void BallColorChange(TObject* sender);
    void P1DownChange(TObject* sender);
    void P1UpChange(TObject* sender);
    void P2DownChange(TObject* sender);
    void P2UpChange(TObject* sender);
    void SpinEdit1Change(TObject* sender);
    void P2SizeChange(TObject* sender);
    void BitBtn1Click(TObject* sender);  // Cancel
    void OkClick(TObject* sender);
};

extern Tfrmops* frmops;

// The entries of the seven lists, "Choose..." last.
const QStringList& P1ColorItems();
const QStringList& P2ColorItems();
const QStringList& BallColorItems();
const QStringList& P1UpItems();
const QStringList& P1DownItems();
const QStringList& P2UpItems();
const QStringList& P2DownItems();

void ApplyLayout(Tfrmops& form);
