/*
 * Applies the editing commands to the keys of one layout. They work on descriptions: a key is
 * reduced to one before it is removed or changed, and new keys are made from one. Copies go to
 * CopyBuffer, where BufferWidth turns an index into a column and row; former descriptions go to
 * UsedKeys. The layout decides whether there is room, so a command can leave a position without
 * the new key.
 */
#include "core/forms/KeyTools.h"

#include "platform/base/Messages.h"

namespace ecr {

void TKeyEditTools::AddUsed(const TButtonProps& description) {
    UsedKeys.emplace_back(std::to_string(UsedKeys.size() + 1), description);
}

std::vector<TButtonProps> TKeyEditTools::UsedDescriptions() const {
    std::vector<TButtonProps> all;
    for (const auto& u : UsedKeys)
        all.push_back(u.second);
    return all;
}

void TKeyEditTools::Copy(const TPepKey& key) {
    // The old width does no harm: the only entry has index 0, which is offset 0 for any width.
    CopyBuffer = {key.Description()};
}

void TKeyEditTools::ApplyEntry(TPepKey* key, const TButtonProps& entry, bool special) {
    // Resizing comes first because it can fail, and the key then keeps its whole former look.
    if (!layout.Resize(key, entry.Type))
        return;
    if (!special) {
        key->Props.FunctionIndex = entry.FunctionIndex;
        key->Props.Title = entry.Title;
    }
    key->Props.Color = entry.Color;
    key->Props.Picture = entry.Picture;
    key->Props.HasPicture = entry.HasPicture;
    key->Props.Font = entry.Font;
}

void TKeyEditTools::PasteBlock(int field, int col, int row, bool special) {
    const int width = BufferWidth > 0 ? BufferWidth : 1;
    const TKeyField& fd = layout.Field(field);
    for (size_t i = 0; i < CopyBuffer.size(); ++i) {
        const TButtonProps& entry = CopyBuffer[i];
        // With a width of 3, entry 5 goes 2 columns right and 1 row down.
        const int c = col + static_cast<int>(i) % width;
        const int r = row + static_cast<int>(i) / width;
        if (entry.Title == kNoKeyTitle || c >= fd.Cols || r >= fd.Rows)
            continue;
        // MultiCopy stores a wide key once for each position it covers. On empty cells the first
        // of these entries creates the key, and the others find it here and set the same look
        // again.
        if (TPepKey* key = layout.KeyAt(field, c, r)) {
            ApplyEntry(key, entry, special);
            continue;
        }
        TButtonProps made = entry;
        if (special) {
            made.Title.clear();
            made.FunctionIndex = -1;
        }
        layout.CreateKey(field, c, r, made);
    }
}

void TKeyEditTools::PasteOnKey(TPepKey* key, bool special) {
    AddUsed(key->Description());
    PasteBlock(layout.FieldOf(key), key->Col, key->Row, special);
}

std::vector<std::pair<int, int>> TKeyEditTools::FillPositions(int type, const TKeyBlock& b) {
    std::vector<std::pair<int, int>> at;
    for (int r = b.FromRow; r <= b.ToRow; ++r)
        for (int c = b.FromCol; c <= b.ToCol; ++c) {
            const int dc = c - b.FromCol, dr = r - b.FromRow;
            bool chosen = false;
            switch (type) {
            case ktSingle:
                chosen = true;
                break;
            case ktDualHorizontal:
                // For columns 2 to 5 this takes 2 and 4, so copies two cells wide do not overlap.
                chosen = dc % 2 == 0;
                break;
            case ktDualVertical:
                chosen = dr % 2 == 0;
                break;
            case ktQuad:
                chosen = dc % 2 == 0 && dr % 2 == 0;
                break;
            case ktTripleHorizontal:
                chosen = dc % 3 == 2; // the block's third, sixth ... column
                break;
            }
            if (chosen)
                at.emplace_back(c, r);
        }
    return at;
}

void TKeyEditTools::Fill(TPepKey* source, const TKeyBlock& block, bool special) {
    const int field = layout.FieldOf(source);
    const TButtonProps look = source->Description();
    for (const auto& [c, r] : FillPositions(look.Type, block)) {
        TPepKey* covering = layout.KeyAt(field, c, r);
        if (covering == source)
            continue;
        TButtonProps made = look;
        // Title and function are read before RemoveKey below frees the covering key.
        if (special) {
            made.Title = covering ? covering->Props.Title : std::string();
            made.FunctionIndex = covering ? covering->Props.FunctionIndex : -1;
        }
        if (covering) {
            AddUsed(covering->Description());
            layout.RemoveKey(covering);
        }
        layout.CreateKey(field, c, r, made);
    }
}

void TKeyEditTools::MultiCopy(const TKeyBlock& b) {
    CopyBuffer.clear();
    for (int r = b.FromRow; r <= b.ToRow; ++r)
        for (int c = b.FromCol; c <= b.ToCol; ++c) {
            if (const TPepKey* key = layout.KeyAt(0, c, r)) {
                CopyBuffer.push_back(key->Description());
            } else {
                // Empty positions get an entry too, so that an index still gives the right column
                // and row when pasting.
                TButtonProps none;
                none.Title = kNoKeyTitle;
                CopyBuffer.push_back(none);
            }
        }
    BufferWidth = b.ToCol - b.FromCol + 1;
}

// Each position is looked up afresh, so a wide key removed at one position is not touched again at
// the next. A key that only reaches into the block is removed whole.
void TKeyEditTools::MultiDelete(const TKeyBlock& b) {
    for (int c = b.FromCol; c <= b.ToCol; ++c)
        for (int r = b.FromRow; r <= b.ToRow; ++r)
            if (TPepKey* key = layout.KeyAt(0, c, r))
                DeleteKey(key);
}

void TKeyEditTools::MultiCut(const TKeyBlock& b) {
    MultiCopy(b);
    MultiDelete(b);
}

void TKeyEditTools::DeleteKey(TPepKey* key) {
    AddUsed(key->Description());
    layout.RemoveKey(key);
}

void TKeyEditTools::ClearAll() {
    // AllKeys returns a separate list, so removing keys does not disturb the loop.
    for (TPepKey* key : layout.AllKeys())
        DeleteKey(key);
}

bool TKeyEditTools::Modify(TPepKey* key, const TButtonProps& chosen, const TButtonProps& shown) {
    // Taken before Resize, which already changes the type.
    const TButtonProps former = key->Description();
    if (!layout.Resize(key, chosen.Type))
        return false;
    // The choice is compared with what the dialog showed, so confirming it unchanged adds nothing
    // to the used keys.
    if (chosen.Color != shown.Color || chosen.Font != shown.Font || chosen.Type != shown.Type ||
        chosen.FunctionIndex != shown.FunctionIndex || chosen.Title != shown.Title ||
        chosen.Picture != shown.Picture || chosen.HasPicture != shown.HasPicture) {
        AddUsed(former);
    }
    key->Props.Title = chosen.Title;
    key->Props.FunctionIndex = chosen.FunctionIndex;
    key->Props.Color = chosen.Color;
    key->Props.Picture = chosen.Picture;
    key->Props.HasPicture = chosen.HasPicture;
    key->Props.Font = chosen.Font;
    return true;
}

void TKeyEditTools::LayOutUsed(const std::vector<TButtonProps>& used, TKeyboardLayout& window) {
    window.Clear();
    const TKeyField& fd = window.Field(0);
    auto next = used.rbegin();
    for (int r = 0; r < fd.Rows && next != used.rend(); ++r)
        for (int c = 0; c < fd.Cols && next != used.rend(); ++c) {
            // HasRoom does not test a single key against other keys, so an occupied position is
            // checked separately.
            if (window.KeyAt(0, c, r) || !window.HasRoom(0, c, r, next->Type))
                continue;
            window.CreateKey(0, c, r, *next, true);
            // Only a placed description moves on; one that does not fit waits for a later cell and
            // holds back the older ones.
            ++next;
        }
}

} // namespace ecr
