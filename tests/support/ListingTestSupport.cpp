/*
 * Opens the report table by the names of `t`; with `useTable` the listing also keeps its address.
 */
#include "tests/support/ListingTestSupport.h"

namespace ecr::test {

void BindListing(TFrmEcrPrgMntGrdQr& qr, TTable& t, bool useTable) {
    if (useTable)
        qr.tblToUse = &t;
    qr.ReportTable.SetDatabaseName(t.DatabaseName());
    qr.ReportTable.SetTableName(t.TableName());
    qr.ReportTable.Open();
}

} // namespace ecr::test
