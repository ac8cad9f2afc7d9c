// Saving and loading game files.

#include "settings/GameFile.h"

#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/TestKey.h"
#include "settings/uOps.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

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

void ApplyLevel(TForm1& f, std::int32_t number)
{
    if (number >= 1 && number <= 3) ChooseLevel(f, number);  // any other number leaves the level as it is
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

// The spin field holds the size within 1 to 10; the paddles' heights
// follow what it holds, as the options dialog's OK makes them.
void ApplySize(std::int32_t size, TSpinEdit* field, TControl* paddle, TControl* preview)
{
    field->SetValue(size);
    paddle->SetHeight(field->Value() * 12);
    preview->SetHeight(field->Value() * 12);
}

// A score or time text that is a whole number its counter can hold; the
// counter goes on from it, while the label keeps the text as it was.
template <class Counter>
std::optional<Counter> CounterValue(const QString& text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) return std::nullopt;
    if (std::is_unsigned_v<Counter> && value < 0) return std::nullopt;
    return Counter(value);
}

// One player's lines, converted: they stand at the same places after the
// player's block header (5 to 12, 14 to 21).
struct PlayerValues {
    QString score;
    std::optional<std::int32_t> scoreCounter;
    QString name;
    bool computer = false;
    std::int32_t skill = 0;
    TColor colour = 0;
    std::int32_t downKey = 0;
    std::int32_t upKey = 0;
    std::int32_t size = 0;
};

// Every value of a file, converted in the order of application, so that
// the first value that fails is the one a load line by line would stop at.
struct GameFileValues {
    QString time;
    std::optional<std::uint32_t> timeCounter;
    TColor ball = 0;
    std::int32_t level = 0;
    PlayerValues players[2];
};

PlayerValues ReadPlayer(const TStringList& lines, int scoreLine)
{
    auto value = [&](int offset) -> const QString& { return lines.Strings(scoreLine + offset); };
    PlayerValues p;
    p.score = value(0);
    p.scoreCounter = CounterValue<std::int32_t>(p.score);
    p.name = value(1);
    p.computer = StrToBool(value(2));
    p.skill = StrToInt(value(3));
    p.colour = StringToColor(value(4));
    p.downKey = StrToInt(value(5));
    p.upKey = StrToInt(value(6));
    p.size = StrToInt(value(7));
    return p;
}

GameFileValues ReadValues(TStringList& lines)
{
    // Every key is taken out first, so a short file fails before any value
    // is read.
    for (int i = 1; i <= 22; ++i) {
        if (i == 4 || i == 13) continue;
        lines.SetStrings(i, StringReplace(lines.Strings(i), kKeys[i] + u'=', {}, ReplaceFlags::FirstOnly));
    }
    GameFileValues v;
    v.time = lines.Strings(1);
    v.timeCounter = CounterValue<std::uint32_t>(v.time);
    v.ball = StringToColor(lines.Strings(2));
    v.level = StrToInt(lines.Strings(22));
    v.players[0] = ReadPlayer(lines, 5);
    v.players[1] = ReadPlayer(lines, 14);
    return v;
}

// The holders of one player's values, in the main window and the options
// dialog.
struct PlayerHolders {
    TLabel* score;
    std::int32_t& scoreCounter;
    TEdit* name;
    TLabel* caption;
    TCheckBox* computer;
    TTrackBar* skill;
    TControl* paddle;
    TComboBox* colourList;
    std::uint8_t& downKey;
    std::uint16_t& downCustomKey;
    TComboBox* downList;
    std::uint8_t& upKey;
    std::uint16_t& upCustomKey;
    TComboBox* upList;
    TSpinEdit* sizeField;
    TControl* preview;
};

void ApplyPlayer(const PlayerValues& p, const PlayerHolders& h)
{
    h.score->SetCaption(p.score);
    if (p.scoreCounter) h.scoreCounter = *p.scoreCounter;
    h.name->SetText(p.name);
    h.caption->SetCaption(p.name + QStringLiteral("'s Score"));
    h.computer->SetChecked(p.computer);
    // Held to what the slider shows: the computer plays by it and a save
    // writes it.
    h.skill->SetPosition(std::clamp(p.skill, h.skill->Min(), h.skill->Max()));
    h.paddle->SetColor(p.colour);
    ShowChoose(h.colourList);
    ApplyKey(p.downKey, h.downKey, h.downCustomKey, h.downList);
    ApplyKey(p.upKey, h.upKey, h.upCustomKey, h.upList);
    ApplySize(p.size, h.sizeField, h.paddle, h.preview);
}

// Runs without a break, and nothing in it fails: a tick sees all of a
// file or none of it.
void ApplyValues(const GameFileValues& v)
{
    TForm1& f = *Form1;
    Tfrmops& o = *frmops;
    f.LblTimeUsed->SetCaption(v.time);
    if (v.timeCounter) TimeUsed = *v.timeCounter;
    f.Ball->Brush().SetColor(v.ball);
    ShowChoose(o.BallColor);
    ApplyLevel(f, v.level);
    ApplyPlayer(v.players[0], {f.LblP1Score, P1Score, o.P1Name, f.Label5, o.P1Auto, o.P1IQ, f.Paddle1, o.P1Color,
                               P1DownKey, P1DownCustomKey, o.P1Down, P1UpKey, P1UpCustomKey, o.P1Up, o.P1Size,
                               o.TestPaddle1});
    ApplyPlayer(v.players[1], {f.LblP2Score, P2Score, o.P2Name, f.Label7, o.P2Auto, o.P2IQ, f.Paddle2, o.P2Color,
                               P2DownKey, P2DownCustomKey, o.P2Down, P2UpKey, P2UpCustomKey, o.P2Up, o.P2Size,
                               o.TestPaddle2});
    // The dialog, when shown, takes the loaded colours into its colour
    // dialogs and previews as its showing does, so its OK keeps them; a
    // hidden one takes them when next shown.
    if (o.Visible()) o.FormCreate(&o);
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
    lines.Add(Line(22, IntToStr(CheckedLevelNumber(f))));
    return lines;
}

QString GameFileStem(const QString& dialogName)
{
    const QString upper = QStringLiteral(".TKX");
    const QString lower = QStringLiteral(".tkx");
    // The file's own name only: a folder stays as it was chosen.
    const qsizetype nameStart = dialogName.lastIndexOf(u'/') + 1;
    QString name = dialogName.mid(nameStart);
    for (int round = 0; round < 2; ++round) {
        name = StringReplace(name, upper, {}, ReplaceFlags::All);
        name = StringReplace(name, lower, {}, ReplaceFlags::FirstOnly);
    }
    return dialogName.left(nameStart) + name;
}

void ApplyGameFile(TStringList& lines)
{
    if (lines.Strings(0) != QLatin1String("[General]") || lines.Strings(4) != QLatin1String("[Player1]") ||
        lines.Strings(13) != QLatin1String("[Player2]")) {
        ShowMessage(QStringLiteral("Error: Corrupt  file."));
        return;
    }
    ApplyValues(ReadValues(lines));
}

void TForm1::MenuItem14Click(TObject*)
{
    // The dialog asks before the file actually written replaces one.
    SaveDialog1->SetNameWritten([](const QString& chosen) { return GameFileStem(chosen) + QStringLiteral(".TKX"); });
    // A dismissed dialog writes nothing: its name may be the stem of a file
    // the user kept, or empty.
    if (!SaveDialog1->Execute()) return;
    const TStringList lines = GameFileLines();
    SaveDialog1->SetFileName(GameFileStem(SaveDialog1->FileName()));
    lines.SaveToFile(SaveDialog1->FileName() + QStringLiteral(".TKX"));
}

void TForm1::MenuItem15Click(TObject*)
{
    // Only a confirmed file loads: Escape and the close box keep the
    // earlier name, which would load that file again over the game.
    if (!OpenDialog1->Execute() || OpenDialog1->FileName().isEmpty()) return;
    TStringList lines;
    lines.LoadFromFile(OpenDialog1->FileName());
    ApplyGameFile(lines);
}
