/*
 * Answers message boxes from a queue in order, falling back on the blanket answer only once the
 * queue is empty. The destructor puts the earlier handler back, so nested scripts must end in
 * reverse order.
 */
#include "ScriptedMessages.h"

#include "platform/base/Ansi.h"

#include <gtest/gtest.h>

namespace ecr::test {

ScriptedMessages::ScriptedMessages() {
    previous = SetMessageHandler(this);
}

ScriptedMessages::~ScriptedMessages() {
    SetMessageHandler(previous);
    for (const Step& s : expected)
        ADD_FAILURE() << "message box never shown: \"" << AnsiToUtf8(s.textPart) << "\"";
}

ScriptedMessages& ScriptedMessages::Expect(const std::string& textPart, int answer) {
    expected.push_back({textPart, answer});
    return *this;
}

ScriptedMessages& ScriptedMessages::AnswerAll(int answer) {
    answerAll = true;
    allAnswer = answer;
    return *this;
}

int ScriptedMessages::Ask(const MessageRequest& r) {
    seen.push_back(r);
    if (!expected.empty()) {
        Step s = expected.front();
        // The step is used up even when the text differs. Expecting "A" then "B", a first box "B"
        // fails against "A", gets A's answer, and the next box is held against "B".
        expected.pop_front();
        if (r.text.find(s.textPart) == std::string::npos)
            ADD_FAILURE() << "message box \"" << AnsiToUtf8(r.text) << "\" shown where \""
                          << AnsiToUtf8(s.textPart) << "\" was expected";
        return s.answer;
    }
    if (answerAll)
        return allAnswer;
    // ADD_FAILURE does not stop the test, so the caller still needs an answer.
    ADD_FAILURE() << "unscripted message box: \"" << AnsiToUtf8(r.text) << "\"";
    return mrCancel;
}

std::vector<std::string> ScriptedMessages::SeenTexts() const {
    std::vector<std::string> out;
    for (const MessageRequest& r : seen)
        out.push_back(r.text);
    return out;
}

} // namespace ecr::test
