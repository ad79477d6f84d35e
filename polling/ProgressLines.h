#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ecr {

// The progress memo of a session's "Communicate" window as the link sees it:
// text lines (Windows-1252) to which the link adds lines and appends marks.
// The window implements it over its memo control; TProgressLineList keeps the
// lines in memory (tests, tools).
class TProgressLines {
public:
    virtual ~TProgressLines() = default;
    virtual int Count() const = 0;
    virtual std::string Line(int index) const = 0; // 0-based
    virtual void Add(const std::string& line) = 0;
    // Appends to the last line; with no line yet the text becomes the first line.
    virtual void AppendToLast(const std::string& text) = 0;
};

class TProgressLineList : public TProgressLines {
public:
    int Count() const override { return static_cast<int>(lines_.size()); }
    std::string Line(int index) const override;
    void Add(const std::string& line) override;
    void AppendToLast(const std::string& text) override;

    const std::vector<std::string>& Lines() const { return lines_; }
    // All lines joined with "\n".
    std::string Text() const;
    void Clear() { lines_.clear(); }

    // Called after each change: a new line (appended false) or a mark (true).
    std::function<void(const std::string& text, bool appended)> OnChange;

private:
    std::vector<std::string> lines_;
};

} // namespace ecr
