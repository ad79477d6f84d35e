#pragma once
// The maintenance forms a model's form test makes through the form registry on
// programs' own tables, with the data sources they are bound to.
#include "core/framework/EcrPrg.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QObject>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ecr::test {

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
