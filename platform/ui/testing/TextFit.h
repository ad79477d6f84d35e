#pragma once
#include <string>
#include <vector>

class QWidget;

namespace ecr {
class TQrDocument;
}

namespace ecr::ui::test {

// Texts of a shown window that do not fit their box, one line each
// ("<widget>: \"<text>\" needs <n> px, has <m>"): labels, buttons, check boxes
// and radio buttons, group box titles, the column titles of tables and trees,
// and the cells of their first rows. Hidden widgets and word-wrapped labels are
// left out.
std::vector<std::string> WidgetTextProblems(QWidget* root);

// Text items of a printout that are wider than their box (unless they wrap),
// or that overlap the next item of their line, in the printout's own font; of
// the bands named `band` only, when one is given.
std::vector<std::string> PrintoutTextProblems(const TQrDocument& document, const std::string& band = {});

// Fails the running test with every problem of the window (shown first).
void ExpectTextFits(QWidget* root, const std::string& name);
void ExpectTextFits(const TQrDocument& document, const std::string& name, const std::string& band = {});

} // namespace ecr::ui::test
