#pragma once
// The maintenance forms a model's form test makes through the form registry on
// programs' own tables, with the data sources they are bound to; the report
// option dialogs it opens on a report, and which of their controls are disabled;
// the printed listings of programs' tables.
#include "core/framework/EcrForms.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/support/ListingTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QObject>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

// One table row as field names and their texts.
using TFieldRow = std::vector<std::pair<std::string, std::string>>;

// Empties `t` and appends `rows`, each field set from its text; leaves `t` on its first row.
void FillTable(TTable& t, const std::vector<TFieldRow>& rows);

// The registered form `formClass` bound to the program's own table through
// `source`, kept in `forms`.
QObject* CreateBoundForm(std::vector<std::unique_ptr<ui::FormHandle>>& forms, tEcrPrg& prg,
                         TDataSource* source, const std::string& formClass);
// That form as an F, shown and activated; null when it is no F.
template <class F>
F* ShowBoundForm(std::vector<std::unique_ptr<ui::FormHandle>>& forms, tEcrPrg& prg, TDataSource* source,
                 const std::string& formClass) {
    F* form = qobject_cast<F*>(CreateBoundForm(forms, prg, source, formClass));
    if (form) {
        form->show();
        form->FormActivate();
        QApplication::processEvents();
    }
    return form;
}

class TMntFormsOpener {
protected:
    // The registered form `formClass` bound to the program's own table (kept in `forms`).
    QObject* CreateMntForm(tEcrPrg& prg, const std::string& formClass);
    // That form as an F, shown and activated; throws when it is none.
    template <class F> F* OpenMntForm(tEcrPrg& prg, const std::string& formClass) {
        auto* form = dynamic_cast<F*>(CreateMntForm(prg, formClass));
        if (!form)
            throw std::runtime_error("no form " + formClass);
        form->show();
        form->FormActivate();
        QApplication::processEvents();
        return form;
    }
    // Closes the forms, then their sources.
    void CloseForms();

    std::vector<std::unique_ptr<TDataSource>> sources;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

// A report option dialog opened through the form registry as MntRptOpts does,
// on a context naming the report; opening one closes the one opened before.
class TRptOptOpener {
protected:
    // The dialog of class `formClass` as a Dlg; throws "not a `what`" when it is none.
    template <class Dlg> Dlg& OpenRptOpt(tEcrRpt& rpt, const std::string& formClass, const char* what) {
        auto* dlg = qobject_cast<Dlg*>(CreateRptOpt(rpt, formClass));
        if (!dlg)
            throw std::runtime_error(std::string("not a ") + what);
        return *dlg;
    }
    QWidget* CreateRptOpt(tEcrRpt& rpt, const std::string& formClass);
    // Closes the dialog (before the fixture's environment goes).
    void CloseRptOpt() { handle.reset(); }

    std::unique_ptr<TEcrFnctFormContext> context;
    std::unique_ptr<ui::FormHandle> handle;
};

// The object names of the disabled ones among `controls`.
std::set<std::string> DisabledNames(std::initializer_list<QWidget*> controls);
// Those of an option dialog with a consolidation group of 16 register boxes:
// area, printing, mode, zero skip, the group, stand-alone and all; then
// "cb01..cb16" when every register box is disabled, "some of cb01..cb16" when some are.
template <class Dlg> std::set<std::string> DisabledWithRegisters(Dlg& dlg) {
    std::set<std::string> names = DisabledNames({dlg.rgArea, dlg.rgPrntAtEcr, dlg.rgMode, dlg.RgZeroSkip,
                                                 dlg.gbConsolidation, dlg.cbStandAlone, dlg.cbAll});
    int regsDisabled = 0;
    for (QCheckBox* box : dlg.gbConsolidation->cbRegs)
        regsDisabled += box->isEnabled() ? 0 : 1;
    if (regsDisabled == 16)
        names.insert("cb01..cb16");
    else if (regsDisabled > 0)
        names.insert("some of cb01..cb16");
    return names;
}

} // namespace ecr::test
