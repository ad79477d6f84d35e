#include "models/sharp770/forms/Sharp770Forms.h"

#include "models/sharp770/EcrRptSharp770.h"
#include "models/sharp770/EcrSharp770.h"
#include "models/sharp770/forms/RptErrDlg.h"

namespace ecr {

void RegisterSharp770Forms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp770();
    SetSharp770RptErrNotice([](tEcrRptSharp770&) {
        TdlgRptErr dialog;
        dialog.exec();
    });
}

} // namespace ecr
