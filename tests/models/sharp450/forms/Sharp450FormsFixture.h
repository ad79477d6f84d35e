#pragma once
// The 450 maintenance form tests' environment: the generic and the 450 forms
// registered, and one maintenance form at a time opened on a program's table.
#include "core/forms/EcrPrgMnt.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace ecr::test {

class Sharp450FormsTest : public Sharp450Test {
protected:
    void SetUp() override;
    // Deletes the open form, then its source.
    void TearDown() override;

    // The maintenance form F of the program `cls` on its table's first row, shown and activated.
    template <class F> F* Open(const char* cls) {
        prg = &Prg(cls);
        table = &prg->OpenPrgTable();
        table->First();
        source = std::make_unique<TDataSource>(table);
        F* f = TFrmEcrPrgMnt::CreateMnt<F>(nullptr, prg, table, source.get());
        form = f;
        f->show();
        QApplication::processEvents();
        f->FormActivate();
        return f;
    }

    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    QPointer<QWidget> form;
};

} // namespace ecr::test
