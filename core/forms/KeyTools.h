#pragma once
#include "core/forms/KeyboardLayout.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr {

// A block of positions, 0-based and inclusive.
struct TKeyBlock {
    int FromCol = 0, ToCol = 0, FromRow = 0, ToRow = 0;
};

// The editor's tools over many keys: the copy buffer (row order, with its width
// in positions), the recently used keys (every removed or overwritten key,
// numbered, never shortened), paste, fill, the block tools, delete and clear.
class TKeyEditTools {
public:
    explicit TKeyEditTools(TKeyboardLayout& layout) : layout(layout) {}

    std::vector<TButtonProps> CopyBuffer;
    int BufferWidth = 1;
    std::vector<std::pair<std::string, TButtonProps>> UsedKeys; // running number, description

    bool BufferFilled() const { return !CopyBuffer.empty(); }
    void AddUsed(const TButtonProps& description);

    // Copy of one key: the buffer becomes its description; the width stays.
    void Copy(const TPepKey& key);
    // Places the buffer row by row from the position; entries outside the field
    // and "There is No Key" entries leave their positions as they are. Special
    // paste takes only the look.
    void PasteBlock(int field, int col, int row, bool special);
    // The key goes to the recently used keys, then the buffer is pasted at it.
    void PasteOnKey(TPepKey* key, bool special);

    // Positions of a block where copies of a key of the type tile it.
    static std::vector<std::pair<int, int>> FillPositions(int type, const TKeyBlock& block);
    // Copies of the source key over the block of its field; special fill keeps
    // the legend and function of the key each copy replaces.
    void Fill(TPepKey* source, const TKeyBlock& block, bool special);

    // Block tools over the main field.
    void MultiCopy(const TKeyBlock& block);
    void MultiDelete(const TKeyBlock& block);
    void MultiCut(const TKeyBlock& block);

    void DeleteKey(TPepKey* key);
    void ClearAll();
    // Applies the Button Type dialog's choice to a key (`shown` is what the dialog
    // showed). False when the new type has no room; the key is then unchanged.
    bool Modify(TPepKey* key, const TButtonProps& chosen, const TButtonProps& shown);

    // Lays descriptions, newest first, row by row over a field of the window's
    // layout: each cell takes the next one that fits there, else stays empty.
    static void LayOutUsed(const std::vector<TButtonProps>& used, TKeyboardLayout& window);
    std::vector<TButtonProps> UsedDescriptions() const;

private:
    void ApplyEntry(TPepKey* key, const TButtonProps& entry, bool special);

    TKeyboardLayout& layout;
};

} // namespace ecr
