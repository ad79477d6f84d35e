/*
 * Collects the messages of an unattended run with their times and writes them to the communication
 * log when the run's TUnattendedLog is destroyed.
 */
#include "polling/Unattended.h"

#include "core/framework/Globals.h"
#include "platform/base/DateTime.h"

#include <iostream>

namespace ecr {

const char* const kCommLogNoteResult = "Message";

std::string StampedLine(const std::string& text) {
    return TimeToStr(Now()) + " " + text;
}

void WriteCommLogNote(const TCommLogStart& start, const std::vector<std::string>& lines) {
    try {
        TCommLogRow row;
        row.Start(GetDataAlias(), start);
        // The start values and all lines go into one row, whose result marks it as a note.
        row.End(kCommLogNoteResult, lines);
    } catch (const std::exception& e) {
        // The log itself cannot be written (a full disk, a read-only folder): the
        // lines are not lost without a trace.
        std::cerr << "The communication log could not be written: " << e.what() << '\n';
        for (const std::string& line : lines)
            std::cerr << "  " << line << '\n';
    }
}

TUnattendedLog::TUnattendedLog(std::string commType, std::string machineId, int storeNumber,
                               int machineNumber) {
    start_.commType = std::move(commType);
    start_.machineId = std::move(machineId);
    start_.storeNumber = storeNumber;
    start_.machineNumber = machineNumber;
    // The handler keeps a pointer to this object, so the log must stay at its address while the
    // scope exists.
    scope_ = std::make_unique<TUnattendedScope>([this](const std::string& line) { Note(line); });
}

TUnattendedLog::~TUnattendedLog() {
    // Ended first, so the handler is gone before the lines are written; with no lines no row is
    // made.
    scope_.reset();
    if (!lines_.empty())
        WriteCommLogNote(start_, lines_);
}

void TUnattendedLog::Note(const std::string& text) {
    lines_.push_back(StampedLine(text));
}

} // namespace ecr
