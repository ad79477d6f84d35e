// The system-option forms of every model offer and take only what the
// register's record holds: a list stores no value its field cannot hold, a
// number edit refuses a too-wide value with its range, and an import of a
// too-wide value names its line and changes nothing. What the register sent
// goes back as it came, through the form and the import as well.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/framework/KDBBackupText.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/Ansi.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/testing/Focus.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/allmodels/ModelTablesFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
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

// Each wide value is one above the upper limit in range, the tightest refusal to ask for: 3
// against 2, 9 against 8, 100 against 99. The 9949 of the S770 row fits a count kept as two digits
// of rounded hundreds, since 9949 rounds to 99 and 9950 to 100.
const std::vector<TOptionCase> kOptionCases = {
    {"S410", "tEcrSharp410", "tEcrPrgSharp410SRVParameter", "Tax System", "3", "-5 and 2"},
    {"S420", "tEcrSharp420", "tEcrPrgSharp420SRVParameter", "ST Repeat", "3", "-1 and 2"},
    {"S450", "tEcrSharp450", "tEcrPrgSharp450SRVParameter", "Rounding System", "9", "-7 and 8"},
    {"S600", "tEcrSharp600", "tEcrPrgSharp600Srv", "Tax 3 Method", "4", "0 and 3"},
    {"S700", "tEcrSharp700", "tEcrPrgSharp600Srv", "Record Num TLog", "100", "0 and 99"},
    {"S750", "tEcrSharp750RAC1A", "tEcrPrgSharp750Srv", "SRN Carrier Off Wait", "4", "0 and 3"},
    {"S3300", "tEcrSharp33001E", "tEcrPrgSharp3300Srv", "Tax System", "3", "-5 and 2"},
    {"S770", "tEcrSharp770", "tEcrPrgSharp3300Srv", "Record Num TLog", "9950", "0 and 9949"},
};

class OptionFormLimitsTest : public ModelTablesFixture, public ::testing::WithParamInterface<TOptionCase> {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use prg and table
    // without checking them.
    void SetUp() override {
        ModelTablesFixture::SetUp();
        ASSERT_TRUE(MakeModel(GetParam().model)) << GetParam().model;
        OpenTableWithRow(GetParam().table, {});
    }
    // Reports a wrong form type as a non-fatal failure, since ASSERT cannot be used in a function
    // that returns a value; callers must therefore check for null.
    TFrmEcrPrgMntCtrl* OpenForm() {
        auto* form = qobject_cast<TFrmEcrPrgMntCtrl*>(Open(prg->GetFormClass()));
        EXPECT_NE(form, nullptr) << prg->GetFormClass();
        return form;
    }
    // Texts of the first row in field order, so index i matches table->Fields(i). Moves the
    // table's cursor to that row.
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
    // Taken after the form is open, so a change made by opening it is not counted as stored by a
    // list.
    const std::vector<std::string> before = Row();
    int lists = 0;
    for (QComboBox* list : form->findChildren<QComboBox*>()) {
        // An empty list has no last choice: count() - 1 would be -1, which means no selection.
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
        // Unchanged fields tell nothing about the lists, and boolean ones are left out of the
        // limit check. Row's strings line up with the fields by index.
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

// Exports the form's table and writes the export back with `field` set to
// `value`, ready for an import; the field's column.
int ExportWith(TTable& table, TFrmEcrPrgMntCtrl& form, const char* field, const std::string& value) {
    {
        ScriptedMessages msgs;
        msgs.Expect("Data exported to ");
        form.btnExport->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    const std::filesystem::path file = ProgramExportsDir() / (ExportTableName(table) + ".txt");
    std::vector<std::vector<std::string>> records = ReadBackupRecords(ReadFileBytes(file));
    EXPECT_EQ(records.size(), 1u);
    int column = -1;
    // The field's index in the table doubles as its column in the exported record, so this relies
    // on the export writing fields in table order.
    for (int i = 0; i < table.FieldCount(); ++i)
        if (SameText(table.Fields(i).FieldName(), field))
            column = i;
    EXPECT_GE(column, 0) << field;
    // The EXPECTs above do not stop the function, so a bad count or column must leave here before
    // records is indexed; callers assert that the result is not negative.
    if (records.size() != 1 || column < 0 || column >= static_cast<int>(records.front().size()))
        return -1;
    records.front()[static_cast<std::size_t>(column)] = value;
    std::string text;
    for (std::size_t i = 0; i < records.front().size(); ++i)
        text += (i ? "," : "") + BackupFieldText(records.front()[i]);
    WriteFileBytes(file, text + "\r\n");
    // A .cnt file left beside the export would date from before the edit. remove returns false
    // without an error if there is none.
    std::filesystem::remove(ProgramExportsDir() / (ExportTableName(table) + ".cnt"));
    return column;
}

TEST_P(OptionFormLimitsTest, AnImportOfATooWideValueNamesItsLineAndChangesNothing) {
    const TOptionCase& c = GetParam();
    TFrmEcrPrgMntCtrl* form = OpenForm();
    ASSERT_NE(form, nullptr);
    const int column = ExportWith(*table, *form, c.field, c.wide);
    ASSERT_GE(column, 0);

    // The form may have left the row in edit; cancelling drops pending changes, so before holds
    // the stored values and the import starts from browse state.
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

// A received record whose biased bit groups hold values below their bias:
// the characters the register sent over what a row of `row` sends, and the
// values they read as (negative, outside every list's choices).
struct TReceivedCase {
    const char* name;
    const char* model;
    const char* table;
    TFieldValues row;
    // Positions count from 0 in the string that Sent returns.
    std::vector<std::pair<int, char>> sent; // record character, its hex digit
    std::vector<std::pair<const char*, int>> reads;
};

void PrintTo(const TReceivedCase& c, std::ostream* out) {
    *out << c.name;
}

const TFieldValues kTax12 = {{"Tax 1 2 Method", "0"}};
// The reads follow from the digit less the group's bias. Tax System uses 5, so '3' reads as -2,
// '4' as -1 and '1' as -4; Rounding System uses 7, so '1' reads as -6, '6' as -1 and '5' as -2.
const std::vector<TReceivedCase> kReceivedCases = {
    {"S410",
     "tEcrSharp410",
     "tEcrPrgSharp410SRVParameter",
     kTax12,
     {{1, '3'}, {2, '1'}},
     {{"Tax System", -2}, {"Rounding System", -6}}},
    {"S420",
     "tEcrSharp420",
     "tEcrPrgSharp420SRVParameter",
     kTax12,
     {{1, '3'}, {2, '1'}},
     {{"Tax System", -2}, {"Rounding System", -6}}},
    {"S450",
     "tEcrSharp450",
     "tEcrPrgSharp450SRVParameter",
     {},
     {{1, '3'}, {2, '1'}, {8, '1'}},
     {{"Tax System", -2}, {"Rounding System", -6}, {"IR Baud Rate", -1}}},
    {"S600",
     "tEcrSharp600",
     "tEcrPrgSharp600Srv",
     {},
     {{1, '4'}, {2, '6'}, {6, '3'}, {8, '1'}},
     {{"Tax System", -1}, {"Rounding System", -1}, {"LCD Format", -1}, {"IR Baud Rate", -1}}},
    {"S750",
     "tEcrSharp750RAC1A",
     "tEcrPrgSharp750Srv",
     {},
     {{2, '1'}, {8, '1'}},
     {{"Rounding System", -6}, {"IR Baud Rate", -1}}},
    {"S3300",
     "tEcrSharp33001E",
     "tEcrPrgSharp3300Srv",
     {},
     {{1, '1'}, {2, '5'}, {8, '1'}, {22, '1'}},
     {{"Tax System", -4}, {"Rounding System", -2}, {"IR Baud Rate", -1}, {"Multiplication Entry", -1}}},
};

class ReceivedOptionsTest : public ModelTablesFixture, public ::testing::WithParamInterface<TReceivedCase> {
protected:
    void SetUp() override {
        ModelTablesFixture::SetUp();
        ASSERT_TRUE(MakeModel(GetParam().model)) << GetParam().model;
        OpenTableWithRow(GetParam().table, GetParam().row);
        // Starts from what the row sends and overlays the case's digits, so all other characters
        // are ones this model's own send produces.
        received = Sent();
        for (const auto& [at, digit] : GetParam().sent) {
            // A character that is not '0' already holds something of the row's, which the overlay
            // would wipe out; at() throws if the record is too short.
            ASSERT_EQ(received.at(static_cast<std::size_t>(at)), '0') << at;
            received[static_cast<std::size_t>(at)] = digit;
        }
        table->First();
        // BufToRec writes into the current row, so the row must be in edit before it and posted
        // after it.
        table->Edit();
        int off = 0;
        prg->BufToRec(*table, MakeEcrBuf(received, '0'), 0, off);
        table->Post();
    }
    // The record the table's row sends.
    std::string Sent() {
        table->First();
        tEcrBuf buf = MakeEcrBuf("", '0');
        int off = 0;
        // BufFromRec moves off on from 0 past what it wrote, which makes off the length to read
        // back.
        prg->BufFromRec(buf, *table, 0, off);
        return GetChars(buf, 0, off);
    }
    int Value(const char* field) {
        table->First();
        return static_cast<int>(table->FieldByName(field).AsInteger());
    }
    std::string received;
};

TEST_P(ReceivedOptionsTest, AReceivedRecordLiesWithinItsLimitsAndGoesBackByteForByte) {
    for (const auto& [field, value] : GetParam().reads) {
        EXPECT_EQ(Value(field), value) << field;
        EXPECT_EQ(FieldRefusal(prg->FieldLimits(field), field, std::to_string(value)), "");
    }
    EXPECT_EQ(Sent(), received);
}

TEST_P(ReceivedOptionsTest, TheOptionFormOkdUntouchedKeepsWhatWasReceived) {
    auto* form = qobject_cast<TFrmEcrPrgMntCtrl*>(Open(prg->GetFormClass()));
    ASSERT_NE(form, nullptr);
    ui::test::ShowAndShoot(form, std::string("ReceivedOptions_") + GetParam().name);
    // The lists have no choice for these negative values, so OK must not write a list's state over
    // a field nobody changed.
    form->btnOK->click();
    for (const auto& [field, value] : GetParam().reads)
        EXPECT_EQ(Value(field), value) << field;
    EXPECT_EQ(Sent(), received);
}

TEST_P(ReceivedOptionsTest, AnImportOfAReceivedValueIsTaken) {
    // The first read stands for the rest. The field is set to 0 and posted before the export, so
    // that the final check can pass only if the import brought the value back: for S410, Tax
    // System goes from -2 to 0 and back to -2.
    const auto& [field, value] = GetParam().reads.front();
    table->First();
    table->Edit();
    table->FieldByName(field).SetAsInteger(0);
    table->Post();
    auto* form = qobject_cast<TFrmEcrPrgMntCtrl*>(Open(prg->GetFormClass()));
    ASSERT_NE(form, nullptr);
    ASSERT_GE(ExportWith(*table, *form, field, std::to_string(value)), 0);
    if (table->State() != dsBrowse)
        table->Cancel();
    {
        ScriptedMessages msgs;
        // No message is expected, so a refusal would show up in SeenTexts.
        form->btnImport->click();
        EXPECT_EQ(msgs.SeenTexts(), std::vector<std::string>{});
    }
    EXPECT_EQ(Value(field), value);
    EXPECT_EQ(Sent(), received);
}

INSTANTIATE_TEST_SUITE_P(Models, ReceivedOptionsTest, ::testing::ValuesIn(kReceivedCases),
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
    // selectAll makes the typing replace 1200. The edit stops at four characters, so the fifth 9
    // is dropped, yet 9999 still lies above 9949 and is left for the focus check to refuse.
    QTest::keyClicks(edit, "99999");
    EXPECT_EQ(edit->text().toStdString(), "9999");
    if (auto* notebook = form->findChild<QTabWidget*>("nbkOptions"))
        notebook->setCurrentIndex(notebook->count() - 1);
    ui::test::ShowAndShoot(form, "FieldLimits_3300OptionForm");
    {
        ScriptedMessages msgs;
        msgs.Expect("Record Num TLog: The number must be between 0 and 9949.");
        ui::test::LeaveFocus(edit);
        EXPECT_TRUE(msgs.AllAnswered());
    }
    // The refused 9999 stays out of the field, which keeps the count stored at the start.
    EXPECT_EQ(table->FieldByName("Record Num TLog").AsInteger(), 1200);
}

} // namespace
} // namespace ecr::test
