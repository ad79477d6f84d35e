// The tables whose records are written by their own code refuse at entry what
// the register cannot hold: a grid cell, a record form's edit and a grid's
// import take their limits from the table's record layout, with the message
// the other tables give; before the register's allocation of a file is known
// the form says so once and limits by the widest the model allows.
#include "core/forms/EcrPrgMnt.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/framework/KDBBackupText.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/base/Ansi.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/testing/Focus.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/allmodels/ModelTablesFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ecr::test {
namespace {

struct TEntryCase {
    const char* name;
    const char* model;
    const char* table;
    const char* field;
    const char* typed;   // typed into the grid's cell and the record form's edit
    const char* refusal; // the message it is refused with
    const char* wide;    // a value too wide for the field, in an imported line
    // A field of the row that decides what `field` holds (its kind), and its value.
    const char* kindField = nullptr;
    const char* kindValue = nullptr;
    // Where every value that can be typed fits (unsigned decimal digits), the
    // cell stops taking digits here instead, and nothing is refused.
    const char* kept = nullptr;
};

void PrintTo(const TEntryCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<TEntryCase> kCases = {
    {"S600Plu", "tEcrSharp600", "tEcrPrgSharp600PLU", "Tare Tbl Num", "17",
     "Tare Tbl Num: The number must be between 0 and 15.", "123"},
    {"S700Plu", "tEcrSharp700", "tEcrPrgSharp600PLU", "Output KP Num 1", "16",
     "Output KP Num 1: The number must be between 0 and 15.", "16"},
    {"S700StoredPluLink", "tEcrSharp700", "tEcrPrgSharp700PLU", "Link PLU", "2",
     "Link PLU: The number must be between -1 and 1.", "2"},
    {"S600DynUpc", "tEcrSharp600", "tEcrPrgSharp600DynUpc", "Scale", "4",
     "Scale: The number must be between 0 and 3.", "4"},
    {"S450UpcEan", "tEcrSharp450", "tEcrPrgSharp450UPCEAN", "Tare Table Num", "16",
     "Tare Table Num: The number must be between 0 and 15.", "100"},
    {"S550SMode", "tEcrSharp550", "tEcrPrgSharp550SModeOptions", "Param 1", "8",
     "Param 1: The number must be between 0 and 7.", "8"},
    {"S450MixMatch", "tEcrSharp450", "tEcrPrgSharp450MixMatch", "Adjust Amount", "99999950",
     "Adjust Amount: The number must be between 0 and 99999900.", "100000000"},
    {"S450UpcLink", "tEcrSharp450", "tEcrPrgSharp450UPCEANLink", "Type", "4",
     "Type: The number must be between 0 and 3.", "7"},
    {"S600PluMenu", "tEcrSharp600", "tEcrPrgSharp600PLUMenu", "MenuType 1", "3",
     "MenuType 1: The number must be between 0 and 2.", "5"},
    // A first break above a lower limit of 0 holds one two-digit step, in the
    // grid and in an imported line of type 2 alike.
    {"S410TaxTable", "tEcrSharp410", "tEcrPrgSharp410TaxTable", "Pitch 1", "1.20",
     "Pitch 1: The number must be between 0.00 and 0.99.", "1.50", "Type", "2"},
    {"S450TaxTable", "tEcrSharp450", "tEcrPrgSharp450TaxTable", "Pitch 1", "1.20",
     "Pitch 1: The number must be between 0.00 and 0.99.", "1.50", "Type", "2"},
    {"S600TaxTbl", "tEcrSharp600", "tEcrPrgSharp600TaxTbl", "Break Point 1", "1.20",
     "Break Point 1: The number must be between 0.00 and 0.99.", "1.50", "Type", "2"},
    // FFFF ends the key sequence.
    {"S410AutoKey", "tEcrSharp410", "tEcrPrgSharp410AutoKey", "Soft Key 1", "65535",
     "Soft Key 1: The number must be between 0 and 65534.", "65536"},
    {"S450AutoKey", "tEcrSharp450", "tEcrPrgSharp450AutoKey", "Soft Key 1", "65535",
     "Soft Key 1: The number must be between 0 and 65534.", "65535"},
    {"S600AutoKey", "tEcrSharp600", "tEcrPrgSharp600AutoKey", "SKSN 01", "65535",
     "SKSN 01: The number must be between 0 and 65534.", "65535"},
    {"S750AutoKey", "tEcrSharp750RAC1A", "tEcrPrgSharp750AutoKey", "SKSN 01", "65535",
     "SKSN 01: The number must be between 0 and 65534.", "65535"},
    {"S3300AutoKey", "tEcrSharp33002A", "tEcrPrgSharp3300AutoKey", "SKSN 01", "65535",
     "SKSN 01: The number must be between 0 and 65534.", "65535"},
    {"S750PluPrice", "tEcrSharp750RAC1A", "tEcrPrgSharp750PLU002", "Price 1", "12345", nullptr, "10000",
     nullptr, nullptr, "1234"},
    {"S3300PluMinimumStock", "tEcrSharp33002A", "tEcrPrgSharp3300PLU", "Minimum Stock", "12345", nullptr,
     "10000", nullptr, nullptr, "1234"},
    {"S770PluStock", "tEcrSharp770", "tEcrPrgSharp770PLU", "Stock", "123456789", nullptr, "100000000",
     nullptr, nullptr, "1234567"},
    {"S750IngredientStock", "tEcrSharp750RAC1A", "tEcrPrgSharp750Ingrdnt", "Stock", "12345", nullptr, "10000",
     nullptr, nullptr, "1234"},
    {"S770IngredientStock", "tEcrSharp770", "tEcrPrgSharp770Ingrdnt", "Stock", "-12345", nullptr, "-10000",
     nullptr, nullptr, "-1234"},
    {"S3300Attribute", "tEcrSharp33002A", "tEcrPrgSharp3300AttributeTbl", "Key Attribute", "256",
     "Key Attribute: The number must be between 0 and 255.", "1000"},
    // The kitchen text's 24 characters of image hold 12 of the table's 16.
    {"S770PluKpText", "tEcrSharp770", "tEcrPrgSharp770PLU", "KP Text1", "KITCHEN TEXT 16C", nullptr,
     "KITCHEN TEXT 16C", nullptr, nullptr, "KITCHEN TEXT"},
    {"S750DirectKey", "tEcrSharp750RAC1A", "tEcrPrgSharp750DirectKey", "Key Type", "3",
     "Key Type: The number must be between 0 and 2.", "3"},
    {"S3300DirectKey", "tEcrSharp33002A", "tEcrPrgSharp3300DirectKey", "Screen Num", "19",
     "Screen Num: The number must be between 1 and 18.", "19"},
    // A type of none of the five names would go out as a PLU.
    {"S600ItemType", "tEcrSharp600", "tEcrPrgSharp600PLU", "Type", "EAN_9",
     "Type: The text must be one of PLU, EAN_13, EAN_8, UPC_A, UPC_E.", "UPC"},
    // An item number holds its type's digits: five for a PLU, eight for an EAN-8.
    {"S600PluNumber", "tEcrSharp600", "tEcrPrgSharp600PLU", "PLU Num", "123456", nullptr, "123456", "Type",
     "PLU", "12345"},
    {"S700PluNumber", "tEcrSharp700", "tEcrPrgSharp600PLU", "PLU Num", "123456789", nullptr, "123456789",
     "Type", "EAN_8", "12345678"},
    {"S600DynUpcNumber", "tEcrSharp600", "tEcrPrgSharp600DynUpc", "PLU Num", "1234567", nullptr, "1234567",
     "Type", "UPC_E", "123456"},
};

// The rows of the fixture's table, and an import of a too-wide value through
// a form's Export and Import buttons.
class LimitsFormFixture : public ModelTablesFixture {
protected:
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
    int Column(const std::string& field) {
        for (int i = 0; i < table->FieldCount(); ++i)
            if (SameText(table->Fields(i).FieldName(), field))
                return i;
        return -1;
    }
    // Exports the table's one row, adds a second (a key of its own where the
    // table has one, but for `kindField`, which keeps the row's kind) whose
    // `field` is `wide`, imports the file through the form (which first asks
    // when `asks`) and expects the second line refused (for `why`, when given)
    // and the table unchanged.
    void ExpectImportRefused(QWidget* form, const std::string& field, const std::string& wide, bool asks,
                             const std::string& why = {}, const char* kindField = nullptr) {
        auto* exportButton = form->findChild<QPushButton*>(QStringLiteral("btnExport"));
        auto* importButton = form->findChild<QPushButton*>(QStringLiteral("btnImport"));
        ASSERT_NE(exportButton, nullptr);
        ASSERT_NE(importButton, nullptr);
        {
            ScriptedMessages msgs;
            msgs.Expect("Data exported to ");
            exportButton->click();
            ASSERT_TRUE(msgs.AllAnswered());
        }
        const std::filesystem::path file = ProgramExportsDir() / (ExportTableName(*table) + ".txt");
        std::vector<std::vector<std::string>> records = ReadBackupRecords(ReadFileBytes(file));
        ASSERT_EQ(records.size(), 1u);
        const int column = Column(field);
        ASSERT_GE(column, 0) << field;
        std::vector<std::string> tooWide = records.front();
        ASSERT_LT(column, static_cast<int>(tooWide.size()));
        tooWide[static_cast<std::size_t>(column)] = wide;
        if (const TIndexDef* key = table->IndexDefs().Primary())
            for (const std::string& keyField : key->FieldList())
                if (const int k = Column(keyField);
                    k >= 0 && k != column && !(kindField && SameText(keyField, kindField)))
                    tooWide[static_cast<std::size_t>(k)] = "2";
        records.push_back(tooWide);
        std::string text;
        for (const std::vector<std::string>& record : records) {
            for (std::size_t i = 0; i < record.size(); ++i)
                text += (i ? "," : "") + BackupFieldText(record[i]);
            text += "\r\n";
        }
        WriteFileBytes(file, text);
        std::filesystem::remove(ProgramExportsDir() / (ExportTableName(*table) + ".cnt"));

        const std::vector<std::string> before = Rows();
        table->First();
        {
            ScriptedMessages msgs;
            if (asks)
                msgs.Expect("Are you sure you want to Import from file?", mrYes);
            msgs.Expect(std::string("Line 2, ") + table->Fields(column).FieldName() + " \"" + wide +
                        "\": " + why);
            importButton->click();
            EXPECT_TRUE(msgs.AllAnswered());
        }
        EXPECT_TRUE(table->Active());
        EXPECT_EQ(Rows(), before);
    }
};

class FieldLimitsFormsTest : public LimitsFormFixture, public ::testing::WithParamInterface<TEntryCase> {
protected:
    void SetUp() override {
        ModelTablesFixture::SetUp();
        ASSERT_TRUE(MakeModel(GetParam().model)) << GetParam().model;
        TFieldValues row;
        if (GetParam().kindField)
            row.push_back({GetParam().kindField, GetParam().kindValue});
        OpenTableWithRow(GetParam().table, row, true);
    }
};

TEST_P(FieldLimitsFormsTest, AGridCellRefusesWhatItsFieldCannotHoldWithItsRange) {
    const TEntryCase& c = GetParam();
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    const std::string before = table->FieldByName(c.field).AsString();
    ui::TDBGrid* view = grid->DBGrid1;
    int column = -1;
    for (int i = 0; i < view->model()->columnCount(); ++i)
        if (SameText(view->GridModel()->Columns()[static_cast<std::size_t>(i)].fieldName, c.field))
            column = i;
    ASSERT_GE(column, 0) << c.field << " is not in the grid";
    QApplication::processEvents(); // the forms' deferred column set-up
    const QModelIndex cell = view->model()->index(0, column);
    view->scrollTo(cell);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, c.typed);
    ui::test::ShowAndShoot(grid, std::string("FieldLimits_Grid_") + c.name);
    if (c.kept) {
        EXPECT_EQ(editor->text().toStdString(), c.kept);
    } else {
        ScriptedMessages msgs;
        msgs.Expect(c.refusal);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    if (table->State() != dsBrowse)
        table->Cancel();
    EXPECT_EQ(table->FieldByName(c.field).AsString(), before);
}

TEST_P(FieldLimitsFormsTest, AGridImportOfATooWideValueNamesItsLineAndChangesNothing) {
    const TEntryCase& c = GetParam();
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    ExpectImportRefused(grid, c.field, c.wide, true, {}, c.kindField);
}

INSTANTIATE_TEST_SUITE_P(Tables, FieldLimitsFormsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An import of a line with a value its register field cannot hold names the
// line and changes nothing. The keyboard and logo forms lay keys out in the
// layout editor or draw the logo, and the option forms offer a list, which
// give only what fits: what the operator can still bring in there is an
// import, refused as the grids refuse it. In the grids, a text longer than its
// register field is refused so; before the register's allocation of a file is
// known its descriptors are limited by the 16 characters the table keeps.
struct TImportCase {
    const char* name;
    const char* model;
    const char* table;
    const char* field;
    const char* wide;
    const char* why;
    bool grid = false; // the table's form is a grid, whose import asks first
};

void PrintTo(const TImportCase& c, std::ostream* out) {
    *out << c.name;
}

const TImportCase kKeyImports[] = {
    {"S3300KeyboardXPos", "tEcrSharp33002A", "tEcrPrgSharp3300Keyboard", "X Pos", "256",
     "The number must be between 0 and 255."},
    {"S3300KeyboardSoftKey", "tEcrSharp33002A", "tEcrPrgSharp3300Keyboard", "Soft Key Num", "65536",
     "The number must be between 0 and 65535."},
    {"S550KeyboardCode", "tEcrSharp550RAC1E", "tEcrPrgSharp550Keyboard", "Code", "65536",
     "The number must be between 0 and 65535."},
    {"S410LogoLine", "tEcrSharp410", "tEcrPrgSharp410GraphicLogo1", "Line", "141",
     "The number must be between 1 and 140."},
    {"S410PowerSavingMode", "tEcrSharp410", "tEcrPrgSharp410Preset", "Power Saving Mode", "2",
     "The number must be between 0 and 1."},
    {"S420PowerSavingMode", "tEcrSharp420", "tEcrPrgSharp420Preset", "Power Saving Mode", "3",
     "The number must be between 0 and 1."},
};

const TImportCase kTextImports[] = {
    {"S450DeptDescriptor", "tEcrSharp450", "tEcrPrgSharp450Dept", "Descriptor", "SEVENTEEN CHARSXX",
     "The text can hold at most 16 characters.", true},
    {"S450UpcDescriptor", "tEcrSharp450", "tEcrPrgSharp450UPCEAN", "Descriptor", "SEVENTEEN CHARSXX",
     "The text can hold at most 16 characters.", true},
    {"S550PluDescriptor", "tEcrSharp550RAC1E", "tEcrPrgSharp550PLU", "Descriptor", "SEVENTEEN CHARSXX",
     "The text can hold at most 16 characters.", true},
    {"S450TransactionText", "tEcrSharp450", "tEcrPrgSharp450TransactionText", "Descriptor", "NINE CHRS",
     "The text can hold at most 8 characters.", true},
    {"S550TransactionText", "tEcrSharp550RAC1E", "tEcrPrgSharp550TransText", "Text", "NINE CHRS",
     "The text can hold at most 8 characters.", true},
    {"S600ItemType", "tEcrSharp600", "tEcrPrgSharp600PLU", "Type", "EAN_130",
     "The text can hold at most 6 characters.", true},
    {"S600CustomerDate", "tEcrSharp600", "tEcrPrgSharp600Customer", "Make Date", "01/05/20245",
     "The text can hold at most 10 characters.", true},
};

class ImportRefusalTest : public LimitsFormFixture, public ::testing::WithParamInterface<TImportCase> {};

TEST_P(ImportRefusalTest, AnImportOfATooWideValueNamesItsLineAndChangesNothing) {
    const TImportCase& c = GetParam();
    ASSERT_TRUE(MakeModel(c.model)) << c.model;
    OpenTableWithRow(c.table, {}, true);
    auto* form = qobject_cast<QWidget*>(Open(prg->GetFormClass()));
    ASSERT_NE(form, nullptr) << prg->GetFormClass();
    if (c.grid) {
        ASSERT_NE(qobject_cast<TFrmEcrPrgMntGrd*>(form), nullptr) << prg->GetFormClass();
    }
    ExpectImportRefused(form, c.field, c.wide, c.grid, c.why);
    if (!c.grid)
        ui::test::ShowAndShoot(form, std::string("FieldLimits_KeyImport_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(KeyForms, ImportRefusalTest, ::testing::ValuesIn(kKeyImports),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(TextFields, ImportRefusalTest, ::testing::ValuesIn(kTextImports),
                         [](const auto& info) { return std::string(info.param.name); });

// The record forms of the item tables: an edit refuses a too-wide value when
// it is left, with its range.
class ItemRecordFormTest : public ModelTablesFixture {
protected:
    ui::TDBEdit* EditOf(QWidget* form, const std::string& field) {
        for (ui::TDBEdit* e : form->findChildren<ui::TDBEdit*>())
            if (SameText(e->DataField(), field))
                return e;
        return nullptr;
    }
    // The register's file-allocation table holding one row: file `file` with
    // `fields` ("Field 04" and the bytes it gives).
    void AllocateFile(int file, std::initializer_list<std::pair<const char*, int>> fields) {
        auto* sharp = dynamic_cast<tEcrSharp*>(model.get());
        ASSERT_NE(sharp, nullptr);
        tEcrPrg* alloc = model->FindPrgByClass(sharp->GetFileAllocPrgName());
        ASSERT_NE(alloc, nullptr);
        TTable& t = alloc->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("File Number").SetAsInteger(file);
        for (const auto& [field, bytes] : fields)
            t.FieldByName(field).SetAsInteger(bytes);
        t.Post();
    }
    // What an edit holds after `text` is typed over its value.
    static std::string TypedOver(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return edit->text().toStdString();
    }
};

TEST_F(ItemRecordFormTest, The600ItemFormRefusesATooWideValueWhenLeft) {
    ASSERT_TRUE(MakeModel("tEcrSharp600"));
    OpenTableWithRow("tEcrPrgSharp600PLU", {}, true);
    auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
    ASSERT_NE(form, nullptr) << prg->GetDetailForm();
    ui::TDBEdit* tare = EditOf(form, "Tare Tbl Num");
    ui::TDBEdit* dept = EditOf(form, "Department");
    ASSERT_NE(tare, nullptr);
    ASSERT_NE(dept, nullptr);
    // Two digits a department: a third is not taken.
    EXPECT_EQ(TypedOver(dept, "123"), "12");
    TypedOver(tare, "17");
    ui::test::ShowAndShoot(form, "FieldLimits_600ItemForm");
    {
        ScriptedMessages msgs;
        msgs.Expect("Tare Tbl Num: The number must be between 0 and 15.");
        ui::test::LeaveFocus(tare);
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_EQ(table->FieldByName("Tare Tbl Num").AsInteger(), 0);
}

// Without the register's allocation of the item file the form says so once
// and the price names take the widest the model allows; once the allocation
// is there they take what it gives.
TEST_F(ItemRecordFormTest, ThePriceNamesFollowTheItemFilesAllocationOnceItIsKnown) {
    ASSERT_TRUE(MakeModel("tEcrSharp600"));
    OpenTableWithRow("tEcrPrgSharp600PLU", {}, true);
    {
        auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
        ASSERT_NE(form, nullptr);
        auto notices = form->findChildren<QLabel*>(QStringLiteral("lblFieldLimits"));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(
            notices.front()->text().toStdString(),
            "The register's allocation of file 17 is not known: its fields are limited by the widest the "
            "model allows. Receive the file allocations or the table from the register first");
        ui::test::ShowAndShoot(form, "FieldLimits_600ItemFormNoAllocation");
        ui::TDBEdit* name = EditOf(form, "Price Name 1");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->FieldLimits(), TFieldLimits::Text(16));
    }
    forms.clear();
    // 12 bytes: one name of 12 characters.
    AllocateFile(17, {{"Field 00", 52}, {"Field 03", 18}, {"Field 04", 12}});
    auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFieldLimits")), nullptr);
    ui::TDBEdit* name = EditOf(form, "Price Name 1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->FieldLimits(), TFieldLimits::Text(12));
    EXPECT_EQ(TypedOver(name, "FOURTEEN CHARS"), "FOURTEEN CHA");
}

// The menu title's width is the register's allocation: before it is known the
// menu form says so and the title takes the 16 characters the table keeps
// (not the 0 of an allocation still empty); once it is there, what it gives.
TEST_F(ItemRecordFormTest, TheMenuTitleFollowsTheMenuFilesAllocationOnceItIsKnown) {
    const struct {
        const char* modelClass;
        const char* prgClass;
    } cases[] = {{"tEcrSharp750RAC1A", "tEcrPrgSharp750PLUMenu"},
                 {"tEcrSharp33002A", "tEcrPrgSharp3300PLUMenu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prgClass);
        forms.clear();
        ASSERT_TRUE(MakeModel(c.modelClass));
        OpenTableWithRow(c.prgClass, {}, true);
        {
            auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
            ASSERT_NE(form, nullptr) << prg->GetDetailForm();
            auto notices = form->findChildren<QLabel*>(QStringLiteral("lblFieldLimits"));
            ASSERT_EQ(notices.size(), 1);
            EXPECT_EQ(
                notices.front()->text().toStdString(),
                "The register's allocation of file 171 is not known: its fields are limited by the widest "
                "the model allows. Receive the file allocations or the table from the register first");
            ui::test::ShowAndShoot(form, std::string("FieldLimits_MenuNoAllocation_") + c.prgClass);
            ui::TDBEdit* title = EditOf(form, "Text");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->FieldLimits(), TFieldLimits::Text(16));
        }
        forms.clear();
        AllocateFile(171, {{"Field 04", 6}}); // 6 bytes: a title of 6 characters
        auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFieldLimits")), nullptr);
        ui::TDBEdit* title = EditOf(form, "Text");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->FieldLimits(), TFieldLimits::Text(6));
        EXPECT_EQ(TypedOver(title, "SEVENTH"), "SEVENT");
        forms.clear();
    }
}

// With the register's allocation of the 450's PLU file (12-character
// descriptors) a grid cell takes no more than the field holds, and Verify
// finds a row whose descriptor is longer, as the send would.
TEST_F(ItemRecordFormTest, The450PluGridTakesAndVerifiesTheDescriptorsWidth) {
    ASSERT_TRUE(MakeModel("tEcrSharp450"));
    AllocateFile(0x11, {{"Field 04", 12}});
    OpenTableWithRow(
        "tEcrPrgSharp450PLU",
        {{"PLU Code", "1"}, {"Descriptor", "FIFTEEN CHARSXX"}, {"Price", "1"}, {"Dept Num", "1"}});
    auto* grid = qobject_cast<TFrmEcrPrgSharpPluGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    QApplication::processEvents();
    {
        ScriptedMessages msgs;
        msgs.Expect("Fill Blanks has completed");
        grid->btnFillBlanks->click();
        msgs.Expect("PLU Code 1, Descriptor: The text can hold at most 12 characters.");
        grid->btnVerify->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    ui::TDBGrid* view = grid->DBGrid1;
    int column = -1;
    for (int i = 0; i < view->model()->columnCount(); ++i)
        if (SameText(view->GridModel()->Columns()[static_cast<std::size_t>(i)].fieldName, "Descriptor"))
            column = i;
    ASSERT_GE(column, 0);
    const QModelIndex cell = view->model()->index(0, column);
    view->scrollTo(cell);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->del();
    QTest::keyClicks(editor, "FIFTEEN CHARSXX");
    EXPECT_EQ(editor->text().toStdString(), "FIFTEEN CHAR");
    ui::test::ShowAndShoot(grid, "FieldLimits_450PluGridDescriptor");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    if (table->State() != dsBrowse)
        table->Post();
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "FIFTEEN CHAR");
}

// The 450 UPC/EAN record form's descriptor takes what the register's field
// holds, no more and no less: before the allocation is known the 16
// characters the table keeps (the form says so), then field width 4.
TEST_F(ItemRecordFormTest, The450UpcFormsDescriptorTakesTheRegistersWidth) {
    ASSERT_TRUE(MakeModel("tEcrSharp450"));
    OpenTableWithRow("tEcrPrgSharp450UPCEAN", {{"UPCEAN Code", "1"}, {"Type", "1"}}, true);
    {
        auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
        ASSERT_NE(form, nullptr) << prg->GetDetailForm();
        ASSERT_EQ(form->findChildren<QLabel*>(QStringLiteral("lblFieldLimits")).size(), 1);
        ui::TDBEdit* descriptor = EditOf(form, "Descriptor");
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(TypedOver(descriptor, "SEVENTEEN CHARSXX"), "SEVENTEEN CHARSX");
        ui::test::ShowAndShoot(form, "FieldLimits_450UpcFormDescriptor");
    }
    forms.clear();
    AllocateFile(49, {{"Field 03", 9}, {"Field 04", 12}});
    auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFieldLimits")), nullptr);
    ui::TDBEdit* descriptor = EditOf(form, "Descriptor");
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(TypedOver(descriptor, "THIRTEEN CHRS"), "THIRTEEN CHR");
}

// A direct key's code holds what the key's kind writes: two digits for a
// department, six for a PLU; the cell takes the new kind's width as soon as
// the kind is chosen.
TEST_F(ItemRecordFormTest, A450DirectKeysCodeFollowsTheKeysKind) {
    ASSERT_TRUE(MakeModel("tEcrSharp450"));
    OpenTableWithRow("tEcrPrgSharp450DirectKey", {{"Number", "1"}, {"Type", "1"}, {"Code", "5"}});
    table->Append();
    table->FieldByName("Number").SetAsInteger(2);
    table->FieldByName("Type").SetAsInteger(2);
    table->FieldByName("Code").SetAsInteger(7);
    table->Post();
    table->First();
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
    ASSERT_NE(grid, nullptr) << prg->GetFormClass();
    QApplication::processEvents();
    ui::TDBGrid* view = grid->DBGrid1;
    auto columnOf = [&](const char* field) {
        for (int i = 0; i < view->model()->columnCount(); ++i)
            if (SameText(view->GridModel()->Columns()[static_cast<std::size_t>(i)].fieldName, field))
                return i;
        return -1;
    };
    // Types `typed` into the cell and answers what its editor took.
    auto type = [&](int row, const char* field, const char* typed) {
        const QModelIndex cell = view->model()->index(row, columnOf(field));
        view->setCurrentIndex(cell);
        view->edit(cell);
        QLineEdit* editor = nullptr; // the open one (closed editors go later)
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return std::string("no editor");
        editor->selectAll();
        editor->del();
        QTest::keyClicks(editor, typed);
        const std::string took = editor->text().toStdString();
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        return took;
    };
    EXPECT_EQ(type(0, "Code", "123"), "12");         // a department
    EXPECT_EQ(type(1, "Code", "1234567"), "123456"); // a PLU
    EXPECT_EQ(type(0, "Type", "2"), "2");
    EXPECT_EQ(type(0, "Code", "1234567"), "123456"); // the key is a PLU now
    ui::test::ShowAndShoot(grid, "FieldLimits_450DirectKey");
    {
        ScriptedMessages msgs;
        msgs.Expect("Type: The number must be between 0 and 2.");
        EXPECT_EQ(type(1, "Type", "3"), "3");
        EXPECT_TRUE(msgs.AllAnswered());
    }
}

// A code typed under one kind is checked again when the kind changes: a PLU's
// six digits cannot become a department's code, and the key stays a PLU; a
// tax's four-digit step cannot become a two-digit one.
TEST_F(ItemRecordFormTest, ChangingADirectKeysKindRechecksItsCode) {
    struct TCase {
        const char* model;
        const char* prgClass;
        const char* code;      // the code field
        const char* kindField; // the field that chooses the kind
        const char* wideKind;  // a kind whose code holds `wideCode`
        const char* narrowKind;
        const char* wideCode;
        const char* refusal;
        const char* key = "Number";
        const char* fitting = "12"; // a code the narrow kind holds
    };
    const TCase cases[] = {
        {"tEcrSharp450", "tEcrPrgSharp450DirectKey", "Code", "Type", "2", "1", "123456",
         "Code: The number must be between 0 and 99."},
        {"tEcrSharp410", "tEcrPrgSharp410DirectKey", "Code1", "Type", "2", "1", "123456",
         "Code1: The number must be between 0 and 99."},
        {"tEcrSharp550", "tEcrPrgSharp550DirectKey", "Code", "Is PLU", "True", "False", "1234",
         "Code: The number must be between 0 and 99.", "Key Number"},
        {"tEcrSharp750RAC1A", "tEcrPrgSharp750DirectKey", "Level1", "Key Type", "2", "1", "123456",
         "Level1: The number must be between 0 and 99."},
        {"tEcrSharp33002A", "tEcrPrgSharp3300DirectKey", "Level2", "Key Type", "2", "3", "123456",
         "Level2: The number must be between 0 and 9999.", "Key Num"},
        // A tax's first break: a four-digit step (type 3) is no two-digit one (type 2).
        {"tEcrSharp410", "tEcrPrgSharp410TaxTable", "Pitch 1", "Type", "3", "2", "50",
         "Pitch 1: The number must be between 0.00 and 0.99.", "Number", "0.5"},
        {"tEcrSharp600", "tEcrPrgSharp600TaxTbl", "Break Point 1", "Type", "3", "2", "50",
         "Break Point 1: The number must be between 0.00 and 0.99.", "Number", "0.5"},
        // An EAN-8's eight digits cannot become a PLU's five.
        {"tEcrSharp600", "tEcrPrgSharp600PLU", "PLU Num", "Type", "EAN_8", "PLU", "1234567",
         "PLU Num: The number must be between 0 and 99999.", "Index"},
        {"tEcrSharp700", "tEcrPrgSharp600DynUpc", "PLU Num", "Type", "UPC_A", "UPC_E", "1234567",
         "PLU Num: The number must be between 0 and 999999.", "Index"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.prgClass);
        ASSERT_TRUE(MakeModel(c.model));
        OpenTableWithRow(c.prgClass, {{c.key, "1"}, {c.kindField, c.wideKind}, {c.code, c.wideCode}});
        table->First();
        auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(Open(prg->GetFormClass()));
        ASSERT_NE(grid, nullptr) << prg->GetFormClass();
        QApplication::processEvents();
        ui::TDBGrid* view = grid->DBGrid1;
        int kindColumn = -1;
        for (int i = 0; i < view->model()->columnCount(); ++i)
            if (SameText(view->GridModel()->Columns()[static_cast<std::size_t>(i)].fieldName, c.kindField))
                kindColumn = i;
        ASSERT_GE(kindColumn, 0);
        {
            ScriptedMessages msgs;
            msgs.Expect(c.refusal);
            view->model()->setData(view->model()->index(0, kindColumn), QString(c.narrowKind), Qt::EditRole);
            QApplication::processEvents();
            EXPECT_TRUE(msgs.AllAnswered());
        }
        EXPECT_EQ(table->FieldByName(c.kindField).AsString(), c.wideKind);
        EXPECT_EQ(table->FieldByName(c.code).AsString(), c.wideCode);
        {
            ScriptedMessages msgs; // a fitting code lets the kind change
            table->FieldByName(c.code).SetAsString(c.fitting);
            view->model()->setData(view->model()->index(0, kindColumn), QString(c.narrowKind), Qt::EditRole);
            EXPECT_TRUE(msgs.SeenTexts().empty());
        }
        EXPECT_EQ(table->FieldByName(c.kindField).AsString(), c.narrowKind);
        forms.clear();
    }
}

} // namespace
} // namespace ecr::test
