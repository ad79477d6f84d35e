/*
 * Finds the report object for a poll row, first by searching the machine's model by class name,
 * then by creating one through the class registry. Rpt() answers through rpt_, which points either
 * into machine_ or at ownRpt_, so its reference must not outlive the TRowReport.
 */
#include "shell/allpolls/RowReport.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Machine.h"
#include "core/objects/Streamable.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormRegistry.h"

namespace ecr {

namespace {

template <class T> std::unique_ptr<T> CreateRegistered(const std::string& className) {
    std::unique_ptr<TObject> obj = GetStreamableClass(className)->CreateInstance();
    // Checked before release(), so an object of the wrong type is still owned and gets freed when
    // this throws.
    if (!dynamic_cast<T*>(obj.get()))
        throw ui::EInvalidCast("Invalid class typecast");
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

} // namespace

std::unique_ptr<tEcrRpt> CreateBareReport(const std::string& rptClass) {
    return CreateRegistered<tEcrRpt>(rptClass);
}

TRowReport::TRowReport(const TDataSet& row)
    : TRowReport(row.FieldByName("Machine Id").AsString(), row.FieldByName("EcrRptClass").AsString(),
                 row.FieldByName("EcrClass").AsString()) {}

TRowReport::TRowReport(const std::string& machineId, const std::string& rptClass,
                       const std::string& ecrClass) {
    machine_ = GetMachine(machineId);
    tEcr* model = machine_ ? machine_->FEcr() : nullptr;
    if (model)
        for (int i = 1; i <= model->RptCount(); ++i)
            if (model->Rpt(i)->ClassName() == rptClass) {
                // Borrowed from the model: ownRpt_ stays null, which is how Constructed() tells
                // the cases apart.
                rpt_ = model->Rpt(i);
                return;
            }
    ownRpt_ = CreateRegistered<tEcrRpt>(rptClass);
    if (!model) {
        ownEcr_ = CreateRegistered<tEcr>(ecrClass);
        model = ownEcr_.get();
    }
    ownRpt_->SetOwner(model);
    rpt_ = ownRpt_.get();
}

TRowReport::~TRowReport() {
    // The report goes before the model that owns it.
    ownRpt_.reset();
    ownEcr_.reset();
}

} // namespace ecr
