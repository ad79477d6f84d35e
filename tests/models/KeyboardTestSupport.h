#pragma once
// What the keyboard overlay tests share: driving the modal layout editor, and
// the function text and legend expected in cells of the editor's key list.
#include "core/forms/ButtonProps.h"
#include "core/forms/NewPEP.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace ecr::test {

// Runs `edit` on the keyboard editor once its modal loop runs, then closes it.
void WhenEditorOpens(std::function<void(TKeyboard*)> edit, int tries = 200);

// A cell of the editor's keys: the function it shows and its legend.
struct TKeyCell {
    std::size_t cell;
    const char* text;
    const char* title;
};
// Expects each cell's function text and legend.
void ExpectKeyCells(const TKeyList& keys, const std::vector<TKeyCell>& cells);

} // namespace ecr::test
