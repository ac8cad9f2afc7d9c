#include "support/GameWindows.h"

#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "game/Windows.h"
#include "settings/TestKey.h"

namespace {

// The variables of the game as they are when the program starts.
void StartState()
{
    BallSpeedX = BallSpeedY = LevelSpeed = 0;
    BounceSpread = 0;
    TickCounter = 0;
    TimeUsed = 0;
    P1Score = P2Score = 0;
    P1UpKey = P1DownKey = P2UpKey = P2DownKey = 0;
    P1DownCustomKey = P1UpCustomKey = P2DownCustomKey = P2UpCustomKey = 0;
    KeyCaptureMode = 0;
    CaptureCancelled = {};
    Testing::RestartRandom();
}

}  // namespace

void CreateGameWindows(const QString& programFolder, bool folderNameExact)
{
    // One test binary runs many tests in one process: nothing of an
    // earlier test may carry over.
    // The last test's windows are freed here, never at exit, where Qt has
    // gone before static objects go.
    static TApplication* made = nullptr;
    if (made && made == Application) delete made;  // else the test freed it already
    StartState();
    Testing::SetProgramFolder(programFolder, folderNameExact);
    made = new TApplication;
    Application->Initialize();
    ::CreateGameWindows(*Application);
}

ScriptedBoxes::ScriptedBoxes()
{
    Testing::SetModalResponder([this](const Testing::ModalRequest& request) {
        seen_.push_back(request);
        if (!scriptedCalls_.empty()) {
            auto call = std::move(scriptedCalls_.front());
            scriptedCalls_.erase(scriptedCalls_.begin());
            return call(request);
        }
        if (script_.empty()) return Testing::ModalAnswer{};
        Testing::ModalAnswer answer = script_.front();
        script_.erase(script_.begin());
        return answer;
    });
}

ScriptedBoxes::~ScriptedBoxes() { Testing::SetModalResponder({}); }

std::vector<QString> ScriptedBoxes::Messages() const
{
    std::vector<QString> texts;
    for (const auto& r : seen_)
        if (r.kind == Testing::ModalKind::Message) texts.push_back(r.text);
    return texts;
}
