#pragma once
#include "platform/base/Messages.h"

#include <deque>
#include <string>
#include <vector>

namespace ecr::test {

// Scripts the system's message boxes for one test: each expected box names a
// part of its text and the answer to give. A box that was not scripted, or
// whose text does not match, fails the test at once with its text; boxes left
// unanswered at the end fail it too. Installed for the object's lifetime.
class ScriptedMessages : public MessageHandler {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Expects a box whose text contains `textPart` and answers it with `answer`.
    ScriptedMessages& Expect(const std::string& textPart, int answer = mrOk);
    // Answers every further box with `answer` and only records it.
    ScriptedMessages& AnswerAll(int answer);

    int Ask(const MessageRequest& request) override;

    const std::vector<MessageRequest>& Seen() const { return seen; }
    std::vector<std::string> SeenTexts() const;
    bool AllAnswered() const { return expected.empty(); }

private:
    struct Step {
        std::string textPart;
        int answer;
    };
    std::deque<Step> expected;
    std::vector<MessageRequest> seen;
    MessageHandler* previous = nullptr;
    bool answerAll = false;
    int allAnswer = mrOk;
};

} // namespace ecr::test
