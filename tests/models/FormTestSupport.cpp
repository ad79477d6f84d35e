/*
 * Fills tables and makes forms and report dialogs for tests. Form creation goes through a context
 * that names the program or report, and the resulting handle is stored so that the form outlives
 * the call. Pointers handed back are borrowed, so the handle must be kept while they are used.
 */
#include "tests/models/FormTestSupport.h"

#include "core/framework/EcrForms.h"
#include "platform/db/Table.h"
#include "platform/ui/FormClass.h"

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
    // The context lives on this stack frame, so it serves the creation only; the data source
    // belongs to the caller and has to outlast the form bound to it.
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
    // Forms go first because they are bound to the sources.
    forms.clear();
    sources.clear();
}

QWidget* TRptOptOpener::CreateRptOpt(tEcrRpt& rpt, const std::string& formClass) {
    // The old dialog must go before its context is replaced, since it was created on that
    // context's address.
    handle.reset();
    context = std::make_unique<TEcrFnctFormContext>(&rpt);
    handle = CreateEcrForm(formClass, context.get());
    // The reference cast throws std::bad_cast when the handle is no widget form's.
    return dynamic_cast<ui::WidgetFormHandle&>(*handle).Widget();
}

std::set<std::string> DisabledNames(std::initializer_list<QWidget*> controls) {
    std::set<std::string> names;
    for (QWidget* w : controls)
        if (!w->isEnabled())
            names.insert(w->objectName().toStdString());
    return names;
}

} // namespace ecr::test
