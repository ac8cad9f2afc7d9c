#include "support/GameWindows.h"

#include "game/Windows.h"

void CreateGameWindows(const QString& programFolder)
{
    if (!programFolder.isEmpty()) Testing::SetProgramFolder(programFolder);
    new TApplication;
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
