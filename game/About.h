#pragma once
// The About box: the game's name, version and credits.

#include "components/Forms.h"
#include "components/StdCtrls.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* owner);

    TLabel* Label1;
    TLabel* lblinfo;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TImage* Image1;
    TLabel* Label7;
    TButton* Button1;

    void Button1Click(TObject* sender);  // Close
};

extern TForm2* Form2;

void ApplyLayout(TForm2& form);
