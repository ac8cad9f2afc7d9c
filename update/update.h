#pragma once
// The update window and the update procedure.

#include "components/Forms.h"
#include "components/StdCtrls.h"

class Tfrmupdate : public TForm {
public:
    explicit Tfrmupdate(TComponent* owner);

    TButton* Button1;  // Close

    void Button1Click(TObject* sender);
    void BitBtn1Click(TObject* sender);  // the update procedure
};

extern Tfrmupdate* frmupdate;

void ApplyLayout(Tfrmupdate& form);
