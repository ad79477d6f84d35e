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

class TextsTest : public Sharp750BlocksTest {
protected:
    // Empties the table and appends one row with these field values.
    void SetOneRow(tEcrPrg& prg, const TFieldTexts& fields);
    // The image of the table's current record, as BufFromRec writes it at 0.
    std::string EncodeCurrent(tEcrPrg& prg);
};

} // namespace ecr::test
