#pragma once
// The 3300 form tests' environment: the generic and the 3300 forms registered,
// a 3300 model, and one registered form at a time bound to a program's table.
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp3300/Sharp3300TestSupport.h"

#include <QApplication>
#include <QObject>

#include <memory>
#include <stdexcept>
#include <string>

namespace ecr::test {

class Sharp3300FormsFixture : public Sharp3300Test {
protected:
    void SetUp() override;
    // Closes the form, then its source and the model.
    void TearDown() override;

    // The registered form `formName` bound to `prg`, `table` and `source`, kept in `handle`.
    QObject* CreateBoundForm(const std::string& formName);
    // That form as an F; throws when it is none.
    template <class F> F& CreateForm(const std::string& formName) {
        auto* form = dynamic_cast<F*>(CreateBoundForm(formName));
        if (!form)
            throw std::runtime_error(formName + " is not the expected form");
        return *form;
    }
    // That form shown and activated, then the events the activation posted.
    template <class F> F& ShowForm(const std::string& formName) {
        F& form = CreateForm<F>(formName);
        form.show();
        form.FormActivate();
        QApplication::processEvents();
        return form;
    }

    std::unique_ptr<tEcrSharp3300> model;
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<ui::FormHandle> handle;
};

} // namespace ecr::test
