#pragma once
#include "platform/base/Messages.h"
#include "polling/CommLog.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr {

// A run of the unattended road outside a poll session (a schedule event's
// start, a calendar tick, the overdue prompt's own run): while it lasts, every
// message raised becomes a line ("<time> <text>") instead of a box, and when it
// ends the lines become one row of the communication log (result "Message"),
// so the morning's reader finds them beside the sessions' rows. Nothing is
// written when no message was raised. Inside a poll session the session's own
// route takes the lines (its "Communicate" window and log row).
class TUnattendedLog {
public:
    // The log row's communication type (a script's id, "Calendar") and machine.
    explicit TUnattendedLog(std::string commType, std::string machineId = {}, int storeNumber = 0,
                            int machineNumber = 0);
    ~TUnattendedLog();
    TUnattendedLog(const TUnattendedLog&) = delete;
    TUnattendedLog& operator=(const TUnattendedLog&) = delete;

    // Adds a line of the run's own (a progress line that is no message box).
    void Note(const std::string& text);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    TCommLogStart start_;
    std::vector<std::string> lines_;
    std::unique_ptr<TUnattendedScope> scope_;
};

// The result text of a communication-log row made of messages alone.
extern const char* const kCommLogNoteResult; // "Message"

// Writes one complete row of the communication log for `lines` (already
// stamped) at once; an error writing it goes to standard error.
void WriteCommLogNote(const TCommLogStart& start, const std::vector<std::string>& lines);

// A progress line as the "Communicate" window writes it: the time, a blank and the text.
std::string StampedLine(const std::string& text);

} // namespace ecr
