#pragma once
// The update window and the update procedure: connection test, the update
// description, version comparison, download, verification, and the start
// of the new version, which ends this one.

#include "components/Forms.h"
#include "components/StdCtrls.h"

#include <cstdint>

// The version of this program; the update description offers a newer one.
inline constexpr std::int32_t ProgramVersion = 1;

class Tfrmupdate : public TForm {
public:
    explicit Tfrmupdate(TComponent* owner);

    TLabel* Label2;  // title
    TLabel* Label1;  // row 1: checking
    TLabel* Label3;  // row 2: download
    TLabel* Label4;  // row 3: install
    // One mark of each row shows: pending (no), done (yes) or failed (err).
    TImage* no1;
    TImage* no2;
    TImage* no3;
    TImage* yes1;
    TImage* yes2;
    TImage* yes3;
    TImage* err1;
    TImage* err2;
    TImage* err3;
    TLabel* Label6;  // "Status:"
    TListBox* staitus;
    TBitBtn* BitBtn1;  // Check for updates
    TButton* Button1;  // Close

    void Button1Click(TObject* sender);
    // The update procedure. Events are handled while its commands run and
    // while it waits, so the game goes on; Exit meanwhile stops the run.
    void BitBtn1Click(TObject* sender);
};

extern Tfrmupdate* frmupdate;

void ApplyLayout(Tfrmupdate& form);
