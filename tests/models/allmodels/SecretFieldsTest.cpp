// Sign-on and mode access codes are never shown in the clear: the grid shows
// the mask (its editor hides what is typed), the record form's edits hide the
// code and the printed listing never prints it.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "tests/models/allmodels/ModelTablesFixture.h"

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

const char* const kSecret = "7391";

struct TSecretCase {
    const char* model;                // a model class that creates the table
    const char* table;                // the table class
    std::vector<const char*> secrets; // the fields never shown (each holds kSecret)
    TFieldValues others;              // the other fields of the row
    const char* visible;              // a field the grid shows as it is
    bool grid;                        // a grid and a listing (else one record form)

    TFieldValues Row() const {
        TFieldValues row = others;
        for (const char* field : secrets)
            row.emplace_back(field, kSecret);
        return row;
    }
};

void PrintTo(const TSecretCase& c, std::ostream* out) {
    *out << c.table;
}

const std::vector<TSecretCase> kCases = {
    {"tEcrSharp600",
     "tEcrPrgSharp600Server",
     {"Secret Code"},
     {{"Server Code", "12"}, {"Server Name", "ANN"}},
     "Server Name",
     true},
    {"tEcrSharp600",
     "tEcrPrgSharp600ServerAppend",
     {"Secret Code"},
     {{"Server Code", "12"}, {"Server Name", "ANN"}},
     "Server Name",
     true},
    {"tEcrSharp750RAA1B",
     "tEcrPrgSharp750Employee",
     {"Secret Code"},
     {{"Employee Code", "42"}, {"Name", "SMITH"}},
     "Name",
     true},
    {"tEcrSharp750RAA1B",
     "tEcrPrgSharp750Server",
     {"Secret Code"},
     {{"Server Code", "12"}, {"Server Name", "ANN"}},
     "Server Name",
     true},
    {"tEcrSharp750RAA1B",
     "tEcrPrgSharp750ServerAppend",
     {"Secret Code"},
     {{"Server Code", "12"}, {"Server Name", "ANN"}},
     "Server Name",
     true},
    {"tEcrSharp750RAA1B",
     "tEcrPrgSharp750Mngr",
     {"Secret Code"},
     {{"Manager Code", "3"}},
     "Manager Code",
     true},
    {"tEcrSharp33002A",
     "tEcrPrgSharp3300Employee",
     {"Secret Code"},
     {{"Employee Code", "42"}, {"Name", "SMITH"}},
     "Name",
     true},
    {"tEcrSharp770",
     "tEcrPrgSharp770Employee",
     {"Secret Code"},
     {{"Employee Code", "42"}, {"Name", "SMITH"}},
     "Name",
     true},
    {"tEcrSharp770",
     "tEcrPrgSharp770Server",
     {"Secret Code"},
     {{"Server Code", "12"}, {"Server Name", "ANN"}},
     "Server Name",
     true},
    {"tEcrSharp410",
     "tEcrPrgSharp410Cashier",
     {"Code"},
     {{"Cashier Num", "2"}, {"Descriptor", "ANN"}},
     "Descriptor",
     true},
    {"tEcrSharp420",
     "tEcrPrgSharp420Cashier",
     {"Code"},
     {{"Cashier Num", "2"}, {"Descriptor", "ANN"}},
     "Descriptor",
     true},
    // Mode access codes, each the one record of its table.
    {"tEcrSharp410", "tEcrPrgSharp410PGM2Code", {"Secret Code"}, {}, nullptr, false},
    {"tEcrSharp410",
     "tEcrPrgSharp410Preset",
     {"PGM1 Secret Code", "Area 1 Secret Code", "Area 2 Secret Code"},
     {},
     nullptr,
     false},
    {"tEcrSharp450", "tEcrPrgSharp450PGM2Code", {"Secret Code"}, {}, nullptr, false},
    {"tEcrSharp450",
     "tEcrPrgSharp450Preset",
     {"PGM1 Secret Code", "Area 1 Secret Code", "Area 2 Secret Code"},
     {},
     nullptr,
     false},
    {"tEcrSharp550", "tEcrPrgSharp550PGM2Code", {"Code"}, {}, nullptr, false},
    {"tEcrSharp550", "tEcrPrgSharp550Preset1", {"PGM1 Code", "X1Z1 Code", "X2Z2 Code"}, {}, nullptr, false},
    {"tEcrSharp33002A", "tEcrPrgSharp3300Preset", {"Save Secret Code"}, {}, nullptr, false},
    {"tEcrSharp750RAA1B",
     "tEcrPrgSharp750Preset",
     {"Reg Code", "PGM 1 Code", "Auto Key PGM Code", "OP XZ Code", "X1 Code", "Z1 Code", "X2 Code", "Z2 Code",
      "Start Up Code", "Save Secret Code"},
     {},
     nullptr,
     false},
};

// The cases of tables kept in a grid and printed as a listing.
std::vector<TSecretCase> GridCases() {
    std::vector<TSecretCase> cases;
    for (const TSecretCase& c : kCases)
        if (c.grid)
            cases.push_back(c);
    return cases;
}

class SecretFieldsTest : public ModelTablesFixture, public ::testing::WithParamInterface<TSecretCase> {
protected:
    void SetUp() override {
        ModelTablesFixture::SetUp();
        const TSecretCase& c = GetParam();
        ASSERT_TRUE(MakeModel(c.model)) << c.model;
        OpenTableWithRow(c.table, c.Row());
    }
};

// The tables kept in a grid: the grid and the listing.
class SecretGridTest : public SecretFieldsTest {};

TEST_P(SecretGridTest, TheGridShowsTheMask) {
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    ui::TDBGridModel* cells = grid->DBGrid1->GridModel();
    const std::string secret = GetParam().secrets.front();
    int secretColumn = -1, visibleColumn = -1;
    for (int i = 0; i < cells->columnCount(); ++i) {
        if (cells->Columns()[size_t(i)].fieldName == secret)
            secretColumn = i;
        if (cells->Columns()[size_t(i)].fieldName == GetParam().visible)
            visibleColumn = i;
    }
    ASSERT_GE(secretColumn, 0);
    ASSERT_GE(visibleColumn, 0);
    EXPECT_EQ(cells->index(0, secretColumn).data().toString().toStdString(), ui::TDBGridModel::SecretMask);
    std::string visibleValue;
    for (const auto& [field, value] : GetParam().Row())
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

// The record form (a grid table's detail form, else the table's own form)
// hides every secret field's edit, which still holds the stored code.
TEST_P(SecretFieldsTest, TheRecordFormHidesTheCode) {
    const std::string className = prg->GetDetailForm().empty() ? prg->GetFormClass() : prg->GetDetailForm();
    QObject* form = Open(className);
    ASSERT_NE(form, nullptr) << className;
    for (const char* field : GetParam().secrets) {
        int edits = 0;
        for (ui::TDBEdit* edit : form->findChildren<ui::TDBEdit*>()) {
            if (edit->DataField() != field)
                continue;
            ++edits;
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << field;
            EXPECT_EQ(edit->text().toStdString(), kSecret) << field;
        }
        EXPECT_GT(edits, 0) << field;
    }
}

TEST_P(SecretGridTest, TheListingNeverPrintsTheCode) {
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

std::string CaseName(const ::testing::TestParamInfo<TSecretCase>& info) {
    return info.param.table;
}

INSTANTIATE_TEST_SUITE_P(SecretTables, SecretFieldsTest, ::testing::ValuesIn(kCases), CaseName);
INSTANTIATE_TEST_SUITE_P(SecretTables, SecretGridTest, ::testing::ValuesIn(GridCases()), CaseName);

} // namespace
} // namespace ecr::test
