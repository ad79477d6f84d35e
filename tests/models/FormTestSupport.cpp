#include "tests/models/FormTestSupport.h"

#include "core/framework/EcrForms.h"
#include "platform/db/Table.h"

namespace ecr::test {

void FillTable(TTable& t, const std::vector<TFieldRow>& rows) {
    t.EmptyTable();
    for (const TFieldRow& row : rows) {
        t.Append();
        for (const auto& [field, value] : row)
            t.FieldByName(field).SetAsString(value);
        t.Post();
    }
    t.First();
}

QObject* CreateBoundForm(std::vector<std::unique_ptr<ui::FormHandle>>& forms, tEcrPrg& prg,
                         TDataSource* source, const std::string& formClass) {
    TEcrPrgMntContext context;
    context.Prg = &prg;
    context.Table = &prg.OpenPrgTable();
    context.Source = source;
    forms.push_back(ui::FormRegistry::Instance().Create(formClass, &context, nullptr));
    return forms.back()->Object();
}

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
