/*
 * Puts a table into a known one-row state from name and value texts, then returns that row's
 * encoded characters for exact comparison.
 */
#include "tests/models/sharp750/texts/TextsFixture.h"

#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"

#include <gtest/gtest.h>

namespace ecr::test {

void TextsTest::SetOneRow(tEcrPrg& prg, const TFieldTexts& fields) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    t.Append();
    for (const auto& [name, value] : fields)
        t.FieldByName(name).SetAsString(value);
    t.Post();
    t.First();
}

std::string TextsTest::EncodeCurrent(tEcrPrg& prg) {
    TTable& t = prg.OpenPrgTable();
    tEcrBuf buf{};
    // Characters the encoder leaves unwritten stay dots and so show up in the comparison.
    buf.fill('.');
    int off = 0;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data(), static_cast<size_t>(prg.PrgRecSize()));
}

} // namespace ecr::test
