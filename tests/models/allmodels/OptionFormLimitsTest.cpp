// The system-option forms of every model offer and take only what the
// register's record holds: a list stores no value its field cannot hold, a
// number edit refuses a too-wide value with its range, and an import of a
// too-wide value names its line and changes nothing.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/framework/KDBBackupText.h"
#include "platform/base/Ansi.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/allmodels/ModelTablesFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ecr::test {
namespace {

struct TOptionCase {
    const char* name;
    const char* model;
    const char* table;
    const char* field; // a number field, `wide` too wide for it in an imported line
    const char* wide;
    const char* range; // its limits, "0 and 2"
};

void PrintTo(const TOptionCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<TOptionCase> kOptionCases = {
    {"S410", "tEcrSharp410", "tEcrPrgSharp410SRVParameter", "Tax System", "3", "0 and 2"},
    {"S420", "tEcrSharp420", "tEcrPrgSharp420SRVParameter", "ST Repeat", "3", "0 and 2"},
    {"S450", "tEcrSharp450", "tEcrPrgSharp450SRVParameter", "Rounding System", "9", "0 and 8"},
    {"S600", "tEcrSharp600", "tEcrPrgSharp600Srv", "Tax 3 Method", "4", "0 and 3"},
    {"S700", "tEcrSharp700", "tEcrPrgSharp600Srv", "Record Num TLog", "100", "0 and 99"},
    {"S750", "tEcrSharp750RAC1A", "tEcrPrgSharp750Srv", "SRN Carrier Off Wait", "4", "0 and 3"},
    {"S3300", "tEcrSharp33001E", "tEcrPrgSharp3300Srv", "Tax System", "3", "0 and 2"},
    {"S770", "tEcrSharp770", "tEcrPrgSharp3300Srv", "Record Num TLog", "9950", "0 and 9949"},
};

class OptionFormLimitsTest : public ModelTablesFixture, public ::testing::WithParamInterface<TOptionCase> {
protected:
    void SetUp() override {
        ModelTablesFixture::SetUp();
        ASSERT_TRUE(MakeModel(GetParam().model)) << GetParam().model;
        OpenTableWithRow(GetParam().table, {});
    }
    TFrmEcrPrgMntCtrl* OpenForm() {
        auto* form = qobject_cast<TFrmEcrPrgMntCtrl*>(Open(prg->GetFormClass()));
        EXPECT_NE(form, nullptr) << prg->GetFormClass();
        return form;
    }
    std::vector<std::string> Row() {
        std::vector<std::string> row;
        table->First();
        for (int i = 0; i < table->FieldCount(); ++i)
            row.push_back(table->Fields(i).AsString());
        return row;
    }
};

// Every list at its last choice (the highest value it offers) stores a value
// its field has limits for and holds.
TEST_P(OptionFormLimitsTest, EveryListStoresOnlyWhatItsFieldHolds) {
    TFrmEcrPrgMntCtrl* form = OpenForm();
    ASSERT_NE(form, nullptr);
    const std::vector<std::string> before = Row();
    int lists = 0;
    for (QComboBox* list : form->findChildren<QComboBox*>()) {
        if (list->count() == 0)
            continue;
        list->setCurrentIndex(list->count() - 1);
        ++lists;
    }
    ASSERT_GT(lists, 0);
    form->btnOK->click();
    const std::vector<std::string> after = Row();
    int stored = 0;
    for (int i = 0; i < table->FieldCount(); ++i) {
        const TField& f = table->Fields(i);
        if (f.DataType() == ftBoolean ||
            after[static_cast<std::size_t>(i)] == before[static_cast<std::size_t>(i)])
            continue;
        ++stored;
        const TFieldLimits limits = prg->FieldLimits(f.FieldName());
        EXPECT_TRUE(limits.Any()) << f.FieldName() << " has no limits";
        EXPECT_EQ(FieldRefusal(limits, f.FieldName(), f.AsString()), "");
    }
    EXPECT_GT(stored, 0);
}

TEST_P(OptionFormLimitsTest, AnImportOfATooWideValueNamesItsLineAndChangesNothing) {
    const TOptionCase& c = GetParam();
    TFrmEcrPrgMntCtrl* form = OpenForm();
    ASSERT_NE(form, nullptr);
    {
        ScriptedMessages msgs;
        msgs.Expect("Data exported to ");
        form->btnExport->click();
        ASSERT_TRUE(msgs.AllAnswered());
    }
    const std::filesystem::path file = ProgramExportsDir() / (ExportTableName(*table) + ".txt");
    std::vector<std::vector<std::string>> records = ReadBackupRecords(ReadFileBytes(file));
    ASSERT_EQ(records.size(), 1u);
    int column = -1;
    for (int i = 0; i < table->FieldCount(); ++i)
        if (SameText(table->Fields(i).FieldName(), c.field))
            column = i;
    ASSERT_GE(column, 0) << c.field;
    ASSERT_LT(column, static_cast<int>(records.front().size()));
    records.front()[static_cast<std::size_t>(column)] = c.wide;
    std::string text;
    for (std::size_t i = 0; i < records.front().size(); ++i)
        text += (i ? "," : "") + BackupFieldText(records.front()[i]);
    WriteFileBytes(file, text + "\r\n");
    std::filesystem::remove(ProgramExportsDir() / (ExportTableName(*table) + ".cnt"));

    if (table->State() != dsBrowse)
        table->Cancel();
    const std::vector<std::string> before = Row();
    {
        ScriptedMessages msgs;
        msgs.Expect(std::string("Line 1, ") + table->Fields(column).FieldName() + " \"" + c.wide +
                    "\": The number must be between " + c.range + ".");
        form->btnImport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(Row(), before);
}

INSTANTIATE_TEST_SUITE_P(Models, OptionFormLimitsTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The record count of the T-log travels in hundreds: its edit refuses, when
// left, a count whose hundreds take more than two digits.
TEST_F(ModelTablesFixture, The3300OptionFormsRecordCountRefusesMoreThanItsHundredsHold) {
    ASSERT_TRUE(MakeModel("tEcrSharp33001E"));
    OpenTableWithRow("tEcrPrgSharp3300Srv", {{"Record Num TLog", "1200"}});
    auto* form = qobject_cast<QWidget*>(Open(prg->GetFormClass()));
    ASSERT_NE(form, nullptr);
    auto* edit = form->findChild<ui::TDBEdit*>("edtRecordNumTLog");
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "99999");
    EXPECT_EQ(edit->text().toStdString(), "9999");
    if (auto* notebook = form->findChild<QTabWidget*>("nbkOptions"))
        notebook->setCurrentIndex(notebook->count() - 1);
    ui::test::ShowAndShoot(form, "FieldLimits_3300OptionForm");
    {
        ScriptedMessages msgs;
        msgs.Expect("Record Num TLog: The number must be between 0 and 9949.");
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_EQ(table->FieldByName("Record Num TLog").AsInteger(), 1200);
}

} // namespace
} // namespace ecr::test
