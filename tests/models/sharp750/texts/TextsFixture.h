#pragma once
// The 750 text, code, ingredient and tax tables on a RAA1B (244-character
// blocks) or RAC1A (392) model: records set from field texts, encoded at
// offset 0 of a block buffer, and received blocks decoded into the table.
#include "models/sharp750/Sharp750Texts.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

using TFieldTexts = std::vector<std::pair<std::string, std::string>>;

class TextsTest : public Sharp750Test {
protected:
    // The model's table object of that class (fails the test when missing).
    tEcrPrgSharp750& Prg(tEcr& model, const std::string& className);
    // Empties the table and appends one row with these field values.
    void SetOneRow(tEcrPrg& prg, const TFieldTexts& fields);
    // The image of the table's current record, as BufFromRec writes it at 0.
    std::string EncodeCurrent(tEcrPrg& prg);
    // Decodes `records` (whole records, no framing) as received block `blkCnt`
    // into the emptied table; answers the rows in key order as "a|b|c" of `fields`.
    std::vector<std::string> Receive(tEcrPrg& prg, int blkCnt, const std::string& records,
                                     const std::vector<std::string>& fields, bool empty = true);
    // The rows of the table in its order, as "a|b|c" of `fields`.
    std::vector<std::string> Rows(tEcrPrg& prg, const std::vector<std::string>& fields);
};

// A block's framing around its records: 10 characters ahead, 3 after.
std::string Framed(const std::string& records);

} // namespace ecr::test
