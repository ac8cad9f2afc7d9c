// Saving and loading game files.

#include "settings/GameFile.h"

#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

const QString kChoose = QStringLiteral("Choose...");
const QString kObstacles = QStringLiteral("NOT AVALABLE YET.... COMING IN VERSION 2");

// The value lines' keys by line number; header lines have none.
const QString kKeys[23] = {
    {},
    QStringLiteral("GameTime"),
    QStringLiteral("BallColour"),
    QStringLiteral("Obstacles"),
    {},
    QStringLiteral("PlayerOneScore"),
    QStringLiteral("PlayerOneName"),
    QStringLiteral("PlayerOneAuto"),
    QStringLiteral("PlayerOnePosition"),
    QStringLiteral("PlayerOneColour"),
    QStringLiteral("PlayerOneDown"),
    QStringLiteral("PlayerOneUp"),
    QStringLiteral("PlayerOneSize"),
    {},
    QStringLiteral("PlayerTwoScore"),
    QStringLiteral("PlayerTwoName"),
    QStringLiteral("PlayerTwoAuto"),
    QStringLiteral("PlayerTwoPosition"),
    QStringLiteral("PlayerTwoColour"),
    QStringLiteral("PlayerTwoDown"),
    QStringLiteral("PlayerTwoUp"),
    QStringLiteral("PlayerTwoSize"),
    QStringLiteral("Level"),
};

QString Line(int number, const QString& value) { return kKeys[number] + u'=' + value; }

int LevelNumber(const TForm1& f)
{
    // Later tests override earlier ones.
    int level = 0;
    if (f.MenuItem11->Checked()) level = 1;
    if (f.MenuItem10->Checked()) level = 3;
    if (f.MenuItem9->Checked()) level = 2;
    return level;
}

void ApplyLevel(TForm1& f, std::int32_t number)
{
    struct Row {
        TMenuItem* item;
        int interval;
        std::int8_t levelSpeed;
    };
    const Row rows[3] = {{f.MenuItem11, 100, 10}, {f.MenuItem9, 75, 22}, {f.MenuItem10, 50, 40}};
    if (number < 1 || number > 3) return;  // any other number leaves the level as it is
    const Row& row = rows[number - 1];
    for (const Row& r : rows) r.item->SetChecked(&r == &row);
    f.Timer1->SetInterval(row.interval);
    LevelSpeed = row.levelSpeed;
}

// Writing "Choose..." selects the list's last entry. The load wants that
// selection alone, never the list's own reaction to a change (a colour or
// key-capture dialog in the middle of the load).
void ShowChoose(TComboBox* list)
{
    TNotifyEvent handler = std::move(list->OnChange);
    list->OnChange = nullptr;
    try {
        list->SetText(kChoose);
    } catch (...) {
        list->OnChange = std::move(handler);
        throw;
    }
    list->OnChange = std::move(handler);
}

void ApplyKey(std::int32_t value, std::uint8_t& controlKey, std::uint16_t& customKey, TComboBox* list)
{
    controlKey = static_cast<std::uint8_t>(value);
    customKey = static_cast<std::uint16_t>(value);
    ShowChoose(list);
}

// Paddle heights follow the size as read, not held within 1 to 10; a size
// too large for a height in pixels gives the largest one.
int HeightOfSize(std::int32_t size)
{
    const std::int64_t pixels = std::int64_t(size) * 12;
    return int(std::clamp<std::int64_t>(pixels, 0, std::numeric_limits<int>::max()));
}

void ApplySize(std::int32_t size, TSpinEdit* field, TControl* paddle, TControl* preview)
{
    field->SetValue(size);
    paddle->SetHeight(HeightOfSize(size));
    preview->SetHeight(HeightOfSize(size));
}

}  // namespace

TStringList GameFileLines()
{
    const TForm1& f = *Form1;
    const Tfrmops& o = *frmops;
    TStringList lines;
    lines.Add(QStringLiteral("[General]"));
    lines.Add(Line(1, f.LblTimeUsed->Caption()));
    lines.Add(Line(2, ColorToString(f.Ball->Brush().Color())));
    lines.Add(Line(3, kObstacles));
    lines.Add(QStringLiteral("[Player1]"));
    lines.Add(Line(5, f.LblP1Score->Caption()));
    lines.Add(Line(6, o.P1Name->Text()));
    lines.Add(Line(7, BoolToStr(o.P1Auto->Checked())));
    lines.Add(Line(8, IntToStr(o.P1IQ->Position())));
    lines.Add(Line(9, ColorToString(f.Paddle1->Color())));
    lines.Add(Line(10, IntToStr(P1DownKey)));
    lines.Add(Line(11, IntToStr(P1UpKey)));
    lines.Add(Line(12, IntToStr(o.P1Size->Value())));
    lines.Add(QStringLiteral("[Player2]"));
    lines.Add(Line(14, f.LblP2Score->Caption()));
    lines.Add(Line(15, o.P2Name->Text()));
    lines.Add(Line(16, BoolToStr(o.P2Auto->Checked())));
    lines.Add(Line(17, IntToStr(o.P2IQ->Position())));
    lines.Add(Line(18, ColorToString(f.Paddle2->Color())));
    lines.Add(Line(19, IntToStr(P2DownKey)));
    lines.Add(Line(20, IntToStr(P2UpKey)));
    lines.Add(Line(21, IntToStr(o.P2Size->Value())));
    lines.Add(Line(22, IntToStr(LevelNumber(f))));
    return lines;
}

QString GameFileStem(const QString& dialogName)
{
    const QString upper = QStringLiteral(".TKX");
    const QString lower = QStringLiteral(".tkx");
    QString name = dialogName;
    for (int round = 0; round < 2; ++round) {
        name = StringReplace(name, upper, {}, ReplaceFlags::All);
        name = StringReplace(name, lower, {}, ReplaceFlags::FirstOnly);
    }
    return name;
}

void ApplyGameFile(TStringList& lines)
{
    if (lines.Strings(0) != QLatin1String("[General]") || lines.Strings(4) != QLatin1String("[Player1]") ||
        lines.Strings(13) != QLatin1String("[Player2]")) {
        ShowMessage(QStringLiteral("Error: Corrupt  file."));
        return;
    }
    // Every key is taken out before any value is applied, so a short file
    // changes nothing.
    for (int i = 1; i <= 22; ++i) {
        if (i == 4 || i == 13) continue;
        lines.SetStrings(i, StringReplace(lines.Strings(i), kKeys[i] + u'=', {}, ReplaceFlags::FirstOnly));
    }
    auto value = [&](int i) -> const QString& { return lines.Strings(i); };

    TForm1& f = *Form1;
    Tfrmops& o = *frmops;
    f.LblTimeUsed->SetCaption(value(1));
    f.Ball->Brush().SetColor(StringToColor(value(2)));
    ShowChoose(o.BallColor);
    ApplyLevel(f, StrToInt(value(22)));

    f.LblP1Score->SetCaption(value(5));
    o.P1Name->SetText(value(6));
    f.Label5->SetCaption(value(6) + QStringLiteral("'s Score"));
    o.P1Auto->SetChecked(StrToBool(value(7)));
    o.P1IQ->SetPosition(StrToInt(value(8)));
    f.Paddle1->SetColor(StringToColor(value(9)));
    ShowChoose(o.P1Color);
    ApplyKey(StrToInt(value(10)), P1DownKey, P1DownCustomKey, o.P1Down);
    ApplyKey(StrToInt(value(11)), P1UpKey, P1UpCustomKey, o.P1Up);
    ApplySize(StrToInt(value(12)), o.P1Size, f.Paddle1, o.TestPaddle1);

    f.LblP2Score->SetCaption(value(14));
    o.P2Name->SetText(value(15));
    f.Label7->SetCaption(value(15) + QStringLiteral("'s Score"));
    o.P2Auto->SetChecked(StrToBool(value(16)));
    o.P2IQ->SetPosition(StrToInt(value(17)));
    f.Paddle2->SetColor(StringToColor(value(18)));
    ShowChoose(o.P2Color);
    ApplyKey(StrToInt(value(19)), P2DownKey, P2DownCustomKey, o.P2Down);
    ApplyKey(StrToInt(value(20)), P2UpKey, P2UpCustomKey, o.P2Up);
    ApplySize(StrToInt(value(21)), o.P2Size, f.Paddle2, o.TestPaddle2);
}

void TForm1::MenuItem14Click(TObject*)
{
    // A dismissed dialog writes nothing: its name may be the stem of a file
    // the user kept, or empty.
    if (!SaveDialog1->Execute()) return;
    const TStringList lines = GameFileLines();
    SaveDialog1->SetFileName(GameFileStem(SaveDialog1->FileName()));
    lines.SaveToFile(SaveDialog1->FileName() + QStringLiteral(".TKX"));
}

void TForm1::MenuItem15Click(TObject*)
{
    // Escape or the close box keep the earlier name, which loads again;
    // Cancel empties it.
    OpenDialog1->Execute();
    if (OpenDialog1->FileName().isEmpty()) return;
    TStringList lines;
    lines.LoadFromFile(OpenDialog1->FileName());
    ApplyGameFile(lines);
}
