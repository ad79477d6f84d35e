/*
 * Keeps progress lines in memory and tells a listener of each line added or extended.
 */
#include "polling/ProgressLines.h"

namespace ecr {

std::string TProgressLineList::Line(int index) const {
    // An index outside the list gives an empty string.
    return index >= 0 && index < Count() ? lines_[static_cast<std::size_t>(index)] : std::string();
}

void TProgressLineList::Add(const std::string& line) {
    lines_.push_back(line);
    if (OnChange)
        OnChange(line, false);
}

void TProgressLineList::AppendToLast(const std::string& text) {
    if (lines_.empty())
        lines_.emplace_back();
    lines_.back() += text;
    // The listener gets just the added text, so it has to extend its own last line.
    if (OnChange)
        OnChange(text, true);
}

std::string TProgressLineList::Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i)
            out += '\n';
        out += lines_[i];
    }
    return out;
}

} // namespace ecr
