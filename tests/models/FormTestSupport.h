#pragma once
// The maintenance forms a model's form test makes through the form registry on
// programs' own tables, with the data sources they are bound to.
#include "core/framework/EcrPrg.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QObject>

#include <memory>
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

} // namespace ecr::test
