#pragma once
// The program's start-up for tests: the application object and the six
// windows, created in the program's order.

#include "components/Application.h"

#include <QString>

#include <functional>
#include <vector>

// Creates Application and the six windows, as the program does, from the
// state a new run starts in: the game's variables as a run starts with
// them, the random sequence at its start, the windows of an earlier test
// gone. With a program folder given, start-up tidies that folder instead
// of the test's; folderNameExact false stands for a folder whose name
// does not convert back to its bytes.
void CreateGameWindows(const QString& programFolder = {}, bool folderNameExact = true);

// Answers modal boxes for the lifetime of the object and records them.
class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    // Answers the next boxes in this order; OK when the script runs out.
    void Then(Testing::ModalAnswer answer) { script_.push_back(std::move(answer)); }
    void Then(std::function<Testing::ModalAnswer(const Testing::ModalRequest&)> answer)
    {
        scriptedCalls_.push_back(std::move(answer));
    }
    const std::vector<Testing::ModalRequest>& Seen() const { return seen_; }
    // The texts of the message boxes seen, in order.
    std::vector<QString> Messages() const;

private:
    std::vector<Testing::ModalAnswer> script_;
    std::vector<std::function<Testing::ModalAnswer(const Testing::ModalRequest&)>> scriptedCalls_;
    std::vector<Testing::ModalRequest> seen_;
};
