// The sign-on codes of the staff tables are never shown in the clear: the grid
// shows the mask (its editor hides what is typed), the record form's edit
// hides the code and the printed listing never prints it.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/objects/Streamable.h"
#include "platform/base/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/support/TempEnv.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {
namespace {

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

struct TSecretCase {
    const char* model;   // a model class that creates the table
    const char* table;   // the table class
    TFieldValues row;    // "Secret Code" among them
    const char* visible; // a field shown as it is
};

const char* const kSecret = "7391";

void PrintTo(const TSecretCase& c, std::ostream* out) {
    *out << c.table;
}

const TSecretCase kCases[] = {
    {"tEcrSharp600", "tEcrPrgSharp600Server",
     {{"Server Code", "12"}, {"Secret Code", kSecret}, {"Server Name", "ANN"}}, "Server Name"},
    {"tEcrSharp600", "tEcrPrgSharp600ServerAppend",
     {{"Server Code", "12"}, {"Secret Code", kSecret}, {"Server Name", "ANN"}}, "Server Name"},
    {"tEcrSharp750RAA1B", "tEcrPrgSharp750Employee",
     {{"Employee Code", "42"}, {"Name", "SMITH"}, {"Secret Code", kSecret}}, "Name"},
    {"tEcrSharp750RAA1B", "tEcrPrgSharp750Server",
     {{"Server Code", "12"}, {"Secret Code", kSecret}, {"Server Name", "ANN"}}, "Server Name"},
    {"tEcrSharp750RAA1B", "tEcrPrgSharp750ServerAppend",
     {{"Server Code", "12"}, {"Secret Code", kSecret}, {"Server Name", "ANN"}}, "Server Name"},
    {"tEcrSharp33002A", "tEcrPrgSharp3300Employee",
     {{"Employee Code", "42"}, {"Name", "SMITH"}, {"Secret Code", kSecret}}, "Name"},
    {"tEcrSharp770", "tEcrPrgSharp770Employee",
     {{"Employee Code", "42"}, {"Name", "SMITH"}, {"Secret Code", kSecret}}, "Name"},
    {"tEcrSharp770", "tEcrPrgSharp770Server",
     {{"Server Code", "12"}, {"Secret Code", kSecret}, {"Server Name", "ANN"}}, "Server Name"},
};

class SecretFieldsTest : public TempEnvTest, public ::testing::WithParamInterface<TSecretCase> {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        UnloadTableScanDll();
        WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
        Session().AddStandardAlias(GetDataAlias(), dataDir);
        for (const TBuiltModelForms& m : BuiltModelForms())
            m.registerForms();
        const TSecretCase& c = GetParam();
        TClassRef cls = FindStreamableClass(c.model);
        ASSERT_NE(cls, nullptr) << c.model;
        std::unique_ptr<TObject> object = cls->CreateInstance();
        model.reset(dynamic_cast<tEcr*>(object.release()));
        ASSERT_NE(model, nullptr);
        if (!model->FindPrgByClass(c.table)) { // a table only stored models bring
            std::unique_ptr<TObject> table = FindStreamableClass(c.table)->CreateInstance();
            model->AddPrg(std::unique_ptr<tEcrPrg>(dynamic_cast<tEcrPrg*>(table.release())));
        }
        prg = model->FindPrgByClass(c.table);
        ASSERT_NE(prg, nullptr) << c.table;
        table = &prg->OpenPrgTable();
        table->EmptyTable();
        table->Append();
        for (const auto& [field, value] : c.row)
            table->FieldByName(field).SetAsString(value);
        table->Post();
        table->First();
        source = std::make_unique<TDataSource>(table);
    }
    void TearDown() override {
        forms.clear();
        source.reset();
        model.reset();
        CloseProgDatabase();
        CloseObjectDatabase();
        UnloadTableScanDll();
        TempEnvTest::TearDown();
    }
    // A form of the registry, opened on the table as the model opens it.
    QObject* Open(const std::string& className) {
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

    std::unique_ptr<tEcr> model;
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

TEST_P(SecretFieldsTest, TheGridShowsTheMask) {
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    ui::TDBGridModel* cells = grid->DBGrid1->GridModel();
    int secretColumn = -1, visibleColumn = -1;
    for (int i = 0; i < cells->columnCount(); ++i) {
        if (cells->Columns()[size_t(i)].fieldName == "Secret Code")
            secretColumn = i;
        if (cells->Columns()[size_t(i)].fieldName == GetParam().visible)
            visibleColumn = i;
    }
    ASSERT_GE(secretColumn, 0);
    ASSERT_GE(visibleColumn, 0);
    EXPECT_EQ(cells->index(0, secretColumn).data().toString().toStdString(), ui::TDBGridModel::SecretMask);
    std::string visibleValue;
    for (const auto& [field, value] : GetParam().row)
        if (field == GetParam().visible)
            visibleValue = value;
    EXPECT_EQ(cells->index(0, visibleColumn).data().toString().toStdString(), visibleValue);
    // Editing the cell starts from the stored code but hides it.
    const QModelIndex cell = cells->index(0, secretColumn);
    grid->DBGrid1->setCurrentIndex(cell);
    grid->DBGrid1->edit(cell);
    auto* editor = grid->DBGrid1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
}

TEST_P(SecretFieldsTest, TheRecordFormHidesTheCode) {
    QObject* form = Open(prg->GetDetailForm());
    ASSERT_NE(form, nullptr) << prg->GetDetailForm();
    auto* edit = form->findChild<QLineEdit*>("edtSecretCode");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
}

TEST_P(SecretFieldsTest, TheListingNeverPrintsTheCode) {
    auto* qr = qobject_cast<TFrmEcrPrgMntGrdQr*>(Open(prg->GetGrdRptForm()));
    ASSERT_NE(qr, nullptr) << prg->GetGrdRptForm();
    qr->tblToUse = table;
    qr->ReportTable.SetDatabaseName(table->DatabaseName());
    qr->ReportTable.SetTableName(table->TableName());
    qr->ReportTable.Open();
    const std::vector<std::string> lines = qr->QuickRep.TextLines();
    ASSERT_FALSE(lines.empty());
    bool masked = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        masked = masked || line.find("****") != std::string::npos;
    }
    EXPECT_TRUE(masked);
}

INSTANTIATE_TEST_SUITE_P(StaffTables, SecretFieldsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TSecretCase>& info) {
                             return std::string(info.param.table);
                         });

} // namespace
} // namespace ecr::test
