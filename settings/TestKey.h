#pragma once
// The key-capture dialog: the next key pressed in it fills the custom key
// slot that the options dialog asked for.

#include "components/Forms.h"
#include "components/StdCtrls.h"

#include <array>
#include <cstdint>

class TSelectKey : public TForm {
public:
    explicit TSelectKey(TComponent* owner);

    TLabel* Label1;
    TBitBtn* BitBtn1;  // Cancel

    void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
    void BitBtn1Click(TObject* sender);
    // Runs on every closing: without a key taken, the capture was cancelled.
    void FormClose(TObject* sender);
};

extern TSelectKey* SelectKey;

// The custom key slots, 0 until a key is captured or loaded.
extern std::uint16_t P1DownCustomKey;
extern std::uint16_t P1UpCustomKey;
extern std::uint16_t P2DownCustomKey;
extern std::uint16_t P2UpCustomKey;
// Which slot the next captured key fills: 1 P1Down, 2 P1Up, 3 P2Down, 4 P2Up.
extern std::int8_t KeyCaptureMode;
// By mode less one: whether the last capture for that slot was cancelled
// (the dialog's Cancel or close box) before a key came. The options
// dialog's OK then leaves that control key as it was.
extern std::array<bool, 4> CaptureCancelled;

void ApplyLayout(TSelectKey& form);
