// The maintenance forms of every model family refuse what a register field
// cannot hold: an edit takes from the table's record layout the digits, sign,
// decimals and length of its field, so a too-wide value typed into it keeps
// only what fits; a grid's import of a file holding a too-wide value names
// the line, the field and the value and leaves the table as it was.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/framework/KDBBackupText.h"
#include "platform/base/Ansi.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/allmodels/ModelTablesFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ecr::test {
namespace {

struct TWidthCase {
    const char* model; // a model class that creates the tables
    // A record form's edit: the table, its field, what is typed and what the edit keeps.
    const char* formTable;
    const char* formField;
    const char* typed;
    const char* kept;
    const char* low;
    const char* high;
    // A grid table and a field its import gets a value too wide for.
    const char* gridTable;
    const char* gridField;
    const char* wide;
};

void PrintTo(const TWidthCase& c, std::ostream* out) {
    *out << c.model;
}

const std::vector<TWidthCase> kCases = {
    {"tEcrSharp410", "tEcrPrgSharp410Cashier", "Cashier Num", "123", "12", "0", "99",
     "tEcrPrgSharp410Cashier", "Code", "12345"},
    {"tEcrSharp450", "tEcrPrgSharp450Preset", "Slip Initial Feed", "123", "12", "0", "99",
     "tEcrPrgSharp450Cashier", "Cashier Num", "100"},
    {"tEcrSharp550", "tEcrPrgSharp550CshrPreset", "Cashier Num", "123", "12", "0", "99",
     "tEcrPrgSharp550CshrPreset", "Drawer Num", "8"},
    {"tEcrSharp600", "tEcrPrgSharp600Server", "Server Code", "12345", "1234", "0", "9999",
     "tEcrPrgSharp600Server", "Server Name", "NINE CHRS"},
    {"tEcrSharp700", "tEcrPrgSharp600Server", "Server Code", "12345", "1234", "0", "9999",
     "tEcrPrgSharp600Server", "Server Code", "10000"},
    {"tEcrSharp750RAA1B", "tEcrPrgSharp750Employee", "Employee Code", "123456789012", "1234567890", "0",
     "9999999999", "tEcrPrgSharp750Server", "Server Code", "10000"},
    {"tEcrSharp770", "tEcrPrgSharp770Server", "Server Code", "12345", "1234", "0", "9999",
     "tEcrPrgSharp770Server", "Server Name", "NINE CHRS"},
    {"tEcrSharp33002A", "tEcrPrgSharp3300Employee", "Employee Code", "123456789012", "1234567890", "0",
     "9999999999", "tEcrPrgSharp3300Employee", "Server Code", "10000"},
};

class FieldWidthsTest : public ModelTablesFixture, public ::testing::WithParamInterface<TWidthCase> {
protected:
    void SetUp() override {
        ModelTablesFixture::SetUp();
        ASSERT_TRUE(MakeModel(GetParam().model)) << GetParam().model;
    }
    // The model's table of that class, holding one row whose key is 1.
    void OpenTable(const char* tableClass) { OpenTableWithRow(tableClass, {}, true); }
    // Every row of the table, its fields' texts joined.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (table->First(); !table->Eof(); table->Next()) {
            std::string row;
            for (int i = 0; i < table->FieldCount(); ++i)
                row += table->Fields(i).AsString() + "|";
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_P(FieldWidthsTest, ARecordFormKeepsOnlyWhatTheFieldHolds) {
    const TWidthCase& c = GetParam();
    OpenTable(c.formTable);
    const std::string className = prg->GetDetailForm().empty() ? prg->GetFormClass() : prg->GetDetailForm();
    auto* form = qobject_cast<QWidget*>(Open(className));
    ASSERT_NE(form, nullptr) << className;
    ui::TDBEdit* edit = nullptr;
    for (ui::TDBEdit* e : form->findChildren<ui::TDBEdit*>())
        if (SameText(e->DataField(), c.formField))
            edit = e;
    ASSERT_NE(edit, nullptr) << c.formField;
    EXPECT_EQ(edit->FieldLimits().LowText(), c.low);
    EXPECT_EQ(edit->FieldLimits().HighText(), c.high);
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.kept);
    ui::test::ShowAndShoot(form, std::string("FieldWidths_") + c.model);
    table->Post();
    EXPECT_EQ(table->FieldByName(c.formField).AsString(), c.kept);
}

TEST_P(FieldWidthsTest, AGridImportOfATooWideValueNamesItsLineAndChangesNothing) {
    const TWidthCase& c = GetParam();
    OpenTable(c.gridTable);
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    {
        ScriptedMessages msgs;
        msgs.Expect("Data exported to ");
        grid->btnExport->click();
        ASSERT_TRUE(msgs.AllAnswered());
    }
    // The exported row, then the same row with the too-wide value.
    const std::filesystem::path file = ProgramExportsDir() / (ExportTableName(*table) + ".txt");
    std::vector<std::vector<std::string>> records = ReadBackupRecords(ReadFileBytes(file));
    ASSERT_EQ(records.size(), 1u);
    std::vector<std::string> wide = records.front();
    int column = -1;
    for (int i = 0; i < table->FieldCount(); ++i)
        if (SameText(table->Fields(i).FieldName(), c.gridField))
            column = i;
    ASSERT_GE(column, 0) << c.gridField;
    ASSERT_LT(column, static_cast<int>(wide.size()));
    wide[static_cast<size_t>(column)] = c.wide;
    records.push_back(wide);
    std::string text;
    for (const std::vector<std::string>& record : records) {
        for (size_t i = 0; i < record.size(); ++i)
            text += (i ? "," : "") + BackupFieldText(record[i]);
        text += "\r\n";
    }
    WriteFileBytes(file, text);
    std::filesystem::remove(ProgramExportsDir() /
                            (ExportTableName(*table) + ".cnt")); // as a file edited by hand

    const std::vector<std::string> before = Rows();
    table->First();
    {
        ScriptedMessages msgs;
        msgs.Expect("Are you sure you want to Import from file?", mrYes);
        msgs.Expect(std::string("Line 2, ") + table->Fields(column).FieldName() + " \"" + c.wide + "\": ");
        grid->btnImport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(Rows(), before);
}

std::string CaseName(const ::testing::TestParamInfo<TWidthCase>& info) {
    return info.param.model;
}

INSTANTIATE_TEST_SUITE_P(ModelFamilies, FieldWidthsTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
} // namespace ecr::test
