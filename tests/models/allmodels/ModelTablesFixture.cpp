/*
 * Sets up and tears down the state that form tests share. The calls build on one another: SetUp
 * registers the forms, MakeModel fills model, OpenTableWithRow takes prg, table and source from
 * that model, and Open passes those three to a form it creates by class name. A second
 * OpenTableWithRow points them at another table, while forms already opened stay until TearDown.
 */
#include "tests/models/allmodels/ModelTablesFixture.h"

#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/objects/Streamable.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/models/allmodels/ModelVersions.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace ecr::test {

void ModelTablesFixture::SetUp() {
    EngineTest::SetUp();
    for (const TBuiltModelForms& m : BuiltModelForms())
        m.registerForms();
}

void ModelTablesFixture::TearDown() {
    // Forms go first because they were given raw pointers to the source, the table and its prg;
    // the source, built on the table, goes before the model that owns the prg.
    forms.clear();
    source.reset();
    model.reset();
    EngineTest::TearDown();
}

bool ModelTablesFixture::MakeModel(const char* modelClass) {
    model = NewModelOfClass(modelClass);
    return model != nullptr;
}

void ModelTablesFixture::OpenTableWithRow(const char* tableClass, const TFieldValues& row, bool keyOne) {
    if (!model->FindPrgByClass(tableClass)) { // a table only stored models bring
        std::unique_ptr<TObject> added = FindStreamableClass(tableClass)->CreateInstance();
        model->AddPrg(std::unique_ptr<tEcrPrg>(dynamic_cast<tEcrPrg*>(added.release())));
    }
    // Looked up again so that a prg just added is reached through the model, which now owns it.
    prg = model->FindPrgByClass(tableClass);
    ASSERT_NE(prg, nullptr) << tableClass;
    table = &prg->OpenPrgTable();
    table->EmptyTable();
    table->Append();
    if (const TIndexDef* key = table->IndexDefs().Primary(); key && keyOne)
        for (const std::string& field : key->FieldList())
            table->FieldByName(field).SetAsString("1");
    for (const auto& [field, value] : row)
        table->FieldByName(field).SetAsString(value);
    table->Post();
    table->First();
    source = std::make_unique<TDataSource>(table);
}

QObject* ModelTablesFixture::Open(const std::string& className) {
    TEcrPrgMntContext context;
    context.Prg = prg;
    context.Table = table;
    context.Source = source.get();
    forms.push_back(ui::FormRegistry::Instance().Create(className, &context, nullptr));
    QObject* form = forms.back()->Object();
    if (auto* widget = qobject_cast<QWidget*>(form))
        widget->show();
    QApplication::processEvents();
    return form;
}

} // namespace ecr::test
