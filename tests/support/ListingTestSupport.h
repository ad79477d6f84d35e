#pragma once
// A programming table's printed listing as a test opens it: made through the
// form registry and pointed at the table as the grid's Print does.
#include "core/forms/EcrPrgMntGrdQr.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"

#include <memory>
#include <string>

namespace ecr::test {

// Points the listing's report table at the file of `t` and opens it, as the
// grid's Print does; `t` becomes its tblToUse first when `useTable`.
void BindListing(TFrmEcrPrgMntGrdQr& qr, TTable& t, bool useTable);
// The registered listing `formClass` (kept in `handle`) as a Qr, bound to `t`;
// null when it is no Qr.
template <class Qr = TFrmEcrPrgMntGrdQr>
Qr* OpenListing(std::unique_ptr<ui::FormHandle>& handle, const std::string& formClass, TTable& t,
                bool useTable) {
    handle = ui::FormRegistry::Instance().Create(formClass);
    auto* qr = qobject_cast<Qr*>(handle->Object());
    if (qr)
        BindListing(*qr, t, useTable);
    return qr;
}

} // namespace ecr::test
