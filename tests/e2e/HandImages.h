#pragma once
// Register images written by hand for the tables the link only receives: the
// characters a register sends, written from the record as the register lays it
// out, with varied valid values, and the rows the receive must store, field for
// field. A decoder that read a field from the wrong place, with the wrong scale
// or sign, or numbered rows wrongly across blocks, stores other rows.
#include "core/framework/sharp/EcrPrgSharp.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

// A row as "name" and the text the stored field must read (AsString; "<null>" when empty).
using THandRow = std::vector<std::pair<std::string, std::string>>;

struct THandImage {
    std::vector<std::string> classes;
    // The file's characters, its records one after another.
    std::string record;
    // The rows the receive must store, in the table's order.
    std::vector<THandRow> rows;
    // The characters a data block holds (0: the whole file in one block).
    std::size_t blockChars = 0;
};

// The hand-written image of the table, its blocks as the register fills them
// (MaxRecsInBlk records); none where the table has none.
std::optional<THandImage> HandImage(tEcrPrgSharp& prg);

} // namespace ecr::test
