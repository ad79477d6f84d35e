#include "tests/models/FormTestSupport.h"

#include "core/framework/EcrForms.h"
#include "platform/db/Table.h"

namespace ecr::test {

QObject* TMntFormsOpener::CreateMntForm(tEcrPrg& prg, const std::string& formClass) {
    sources.push_back(std::make_unique<TDataSource>(&prg.OpenPrgTable()));
    TEcrPrgMntContext context;
    context.Prg = &prg;
    context.Table = &prg.OpenPrgTable();
    context.Source = sources.back().get();
    forms.push_back(ui::FormRegistry::Instance().Create(formClass, &context, nullptr));
    return forms.back()->Object();
}

void TMntFormsOpener::CloseForms() {
    forms.clear();
    sources.clear();
}

} // namespace ecr::test
