#pragma once
// The About box.

#include "components/Forms.h"
#include "components/StdCtrls.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* owner);

    TButton* Button1;

    void Button1Click(TObject* sender);  // Close
};

extern TForm2* Form2;

void ApplyLayout(TForm2& form);
