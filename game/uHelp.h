#pragma once
// The How-to-play window.

#include "components/Forms.h"
#include "components/StdCtrls.h"

class Tfrmhowto : public TForm {
public:
    explicit Tfrmhowto(TComponent* owner);

    TLabel* Label1;
    TLabel* Label2;
    TButton* Button1;

    void FormCreate(TObject* sender);    // fills in the help text, once
    void Button1Click(TObject* sender);  // Close
};

extern Tfrmhowto* frmhowto;

// The eight lines of the help text, joined by carriage returns.
const QString& HelpText();

void ApplyLayout(Tfrmhowto& form);
