/*
 * Fills a PLU list table from pairs of field name and text, and encodes its current record into
 * the characters of its image, so that tests can compare the two.
 */
#include "tests/models/sharp750/plulists/PluListsFixture.h"

#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"

namespace ecr::test {

void PluListsTest::SetRows(tEcrPrg& prg, const std::vector<TFieldTexts>& rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    for (const TFieldTexts& row : rows) {
        t.Append();
        // Non-alpha fields start at 0, so a row need name only what it tests; the row's own values
        // must come after.
        for (const TTableFieldDef& f : prg.TableDefinition().fields)
            if (f.type != pxAlpha)
                t.FieldByName(f.name).SetAsInteger(0);
        for (const auto& [name, value] : row)
            t.FieldByName(name).SetAsString(value);
        t.Post();
    }
    t.First();
}

std::string PluListsTest::EncodeCurrent(tEcrPrg& prg) {
    TTable& t = prg.OpenPrgTable();
    tEcrBuf buf{};
    buf.fill('.');
    int off = 0;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data(), static_cast<size_t>(off));
}

std::string Times(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace ecr::test
