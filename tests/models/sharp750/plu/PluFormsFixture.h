#pragma once
// The fixture of the 750 PLU form tests: the PLU forms registered, a model of
// class `Model` of their own, the table a test fills and the data source its
// forms are bound to, and the forms shown on it.
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

template <class Model> class PluFormsTestOn : public Sharp750ModelTest<Model> {
protected:
    void SetUp() override {
        Sharp750ModelTest<Model>::SetUp();
        RegisterSharp750PluForms();
    }
    void TearDown() override {
        forms.clear();
        source.reset();
        Sharp750ModelTest<Model>::TearDown();
    }
    // The forms' data source on the table of `prg`, left on its first row.
    void BindSource() {
        TTable& t = prg->OpenPrgTable();
        t.First();
        source = std::make_unique<TDataSource>(&t);
    }
    // The registered form `formClass` bound to the table, as an F shown and activated.
    template <class F> F* ShowForm(const std::string& formClass) {
        return ShowBoundForm<F>(forms, *prg, source.get(), formClass);
    }

    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

} // namespace ecr::test
