// One refusal rule for every model's sends: a table with three records too
// wide for their register field (a number, or a text longer than the field)
// sends nothing, and its one message names all three records with the field
// and the value.
#include "core/framework/EcrPrg.h"
#include "core/framework/WorkFile.h"
#include "core/objects/Streamable.h"
#include "tests/models/SharpModelTest.h"
#include "tests/models/SharpTestPair.h"
#include "tests/models/allmodels/ModelVersions.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/tools/linkrun/BuiltModels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace ecr::test {
namespace {

struct TRefusalCase {
    const char* name;
    const char* modelClass;
    const char* prgClass;
    const char* keyField; // the table's key, rows 1 to 5
    const char* field;    // a number field; rows 1, 3 and 5 get `tooWide`
    const char* tooWide;
    const char* leadKey = nullptr; // a key field before keyField, 1 in every row
    // A field of every row that decides what `field` writes (its kind), and its value.
    const char* kindField = nullptr;
    const char* kindValue = nullptr;
    int allocFile = -1;             // a file whose allocation the register gave: the
    int nameBytes = 0;              // bytes of its field 4 (the descriptor)
    int priceBytes = 0;             // and of its field 3 (the UPC/EAN's prices)
    const char* trailKey = nullptr; // a key field after keyField, 1 in every row
    int stockBytes = 0;             // and of its field 6 (the PLU's stock)
    const char* leadText = nullptr; // what names a failing record before keyField
    const char* fitting = "1";      // `field` of rows 2 and 4
};

void PrintTo(const TRefusalCase& c, std::ostream* os) {
    *os << c.modelClass << " " << c.prgClass << " " << c.field << " " << c.tooWide;
}

const TRefusalCase kCases[] = {
    {"S410Cashier", "tEcrSharp410", "tEcrPrgSharp410Cashier", "Cashier Num", "Code", "12345"},
    {"S420Cashier", "tEcrSharp420", "tEcrPrgSharp420Cashier", "Cashier Num", "Code", "12345"},
    {"S450Cashier", "tEcrSharp450", "tEcrPrgSharp450Cashier", "Cashier Num", "Drawer Open", "4"},
    {"S550Cashier", "tEcrSharp550RAC1E", "tEcrPrgSharp550CshrPreset", "Cashier Num", "Cashier Code", "100"},
    {"S550SModeHigh", "tEcrSharp550RAC1E", "tEcrPrgSharp550SModeOptions", "Number", "Param 3", "8"},
    {"S550SModeLow", "tEcrSharp550RAC1E", "tEcrPrgSharp550SModeOptions", "Number", "Param 2", "16"},
    {"S550DirectKey", "tEcrSharp550RAC1E", "tEcrPrgSharp550DirectKey", "Key Number", "Code", "100"},
    {"S450MixMatch", "tEcrSharp450", "tEcrPrgSharp450MixMatch", "Table Num", "Adjust Amount", "99999901"},
    {"S600PluMenu", "tEcrSharp600", "tEcrPrgSharp600PLUMenu", "Number", "MenuType 1", "3"},
    {"S700PluMenu", "tEcrSharp700", "tEcrPrgSharp600PLUMenu", "Number", "PLU 2", "1000000000000"},
    {"S600Server", "tEcrSharp600", "tEcrPrgSharp600Server", "Server Code", "Secret Code", "12345"},
    {"S700Server", "tEcrSharp700", "tEcrPrgSharp600Server", "Server Code", "Drawer Num", "16"},
    {"S750Server", "tEcrSharp750RAC1A", "tEcrPrgSharp750Server", "Server Code", "Drawer Num", "9"},
    {"S770Server", "tEcrSharp770", "tEcrPrgSharp770Server", "Server Code", "Drawer Num", "16"},
    {"S3300Employee", "tEcrSharp33002A", "tEcrPrgSharp3300Employee", "Employee Code", "Secret Code", "12345"},
    {"S3300KeyboardFirstHalf", "tEcrSharp33002A", "tEcrPrgSharp3300Keyboard", "Key Num", "X Pos", "256",
     "Screen"},
    {"S3300KeyboardSecondHalf", "tEcrSharp33002A", "tEcrPrgSharp3300Keyboard", "Key Num", "Soft Key Num",
     "65536", "Screen"},
    // A PLU key's level is six unsigned digits: a negative one would go out without its sign.
    {"S3300DirectKeyNegativeLevel", "tEcrSharp33002A", "tEcrPrgSharp3300DirectKey", "Key Num", "Level2", "-5",
     "Screen Num", "Key Type", "2"},
    // A menu entry's digits carry no sign; the menu file allocated with a title of 8 characters.
    {"S3300PluMenuNegativeEntry", "tEcrSharp33002A", "tEcrPrgSharp3300PLUMenu", "Number", "PLU 2", "-5",
     nullptr, nullptr, nullptr, 171, 8},
    {"S550Keyboard", "tEcrSharp550RAC1E", "tEcrPrgSharp550Keyboard", "Number", "Code", "65536"},
    {"S550KeyboardNegative", "tEcrSharp550RAC1E", "tEcrPrgSharp550Keyboard", "Number", "Code", "-1"},
    // FFFF would end the sequence; 10000 does not fit four digits.
    {"S410AutoKey", "tEcrSharp410", "tEcrPrgSharp410AutoKey", "Auto Key Num", "Soft Key 1", "65535"},
    {"S420AutoKey", "tEcrSharp420", "tEcrPrgSharp420AutoKey", "Auto Key Num", "Soft Key 1", "65536"},
    {"S450AutoKey", "tEcrSharp450", "tEcrPrgSharp450AutoKey", "Auto Key Num", "Soft Key 1", "65535"},
    {"S600AutoKey", "tEcrSharp600", "tEcrPrgSharp600AutoKey", "Auto Num", "SKSN 01", "65535"},
    {"S750AutoKey", "tEcrSharp750RAC1A", "tEcrPrgSharp750AutoKey", "Auto Num", "SKSN 01", "65535"},
    {"S3300AutoKey", "tEcrSharp33002A", "tEcrPrgSharp3300AutoKey", "Auto Num", "SKSN 01", "65535"},
    {"S550AutoKey", "tEcrSharp550RAC1E", "tEcrPrgSharp550AutoKey", "Number", "Key 1", "10000"},
    // A first break 100.50 above a lower limit of 0: a step wider than the four digits of type 3.
    {"S410TaxTable", "tEcrSharp410", "tEcrPrgSharp410TaxTable", "Number", "Pitch 1", "100.5", nullptr, "Type",
     "3"},
    {"S420TaxTable", "tEcrSharp420", "tEcrPrgSharp420TaxTable", "Number", "Pitch 1", "100.5", nullptr, "Type",
     "3"},
    {"S450TaxTable", "tEcrSharp450", "tEcrPrgSharp450TaxTable", "Number", "Pitch 1", "100.5", nullptr, "Type",
     "3"},
    {"S600TaxTbl", "tEcrSharp600", "tEcrPrgSharp600TaxTbl", "Number", "Break Point 1", "100.5", nullptr,
     "Type", "3"},
    {"S700TaxTbl", "tEcrSharp700", "tEcrPrgSharp600TaxTbl", "Number", "Break Point 1", "100.5", nullptr,
     "Type", "3"},
    // The PLU file allocated with one price, one name of 16 characters and the stock.
    {"S750PluPrice", "tEcrSharp750RAC1A", "tEcrPrgSharp750PLU002", "PLU Num", "Price 1", "10000", nullptr,
     nullptr, nullptr, 17, 16, 3, nullptr, 8},
    {"S750PluStock", "tEcrSharp750RAC1A", "tEcrPrgSharp750PLU002", "PLU Num", "Stock", "10000000", nullptr,
     nullptr, nullptr, 17, 16, 3, nullptr, 8},
    {"S3300PluPrice", "tEcrSharp33002A", "tEcrPrgSharp3300PLU", "PLU Num", "Price 1", "10000", nullptr,
     nullptr, nullptr, 17, 16, 3, nullptr, 8},
    {"S3300PluStock", "tEcrSharp33002A", "tEcrPrgSharp3300PLU", "PLU Num", "Minimum Stock", "10000", nullptr,
     nullptr, nullptr, 17, 16, 3, nullptr, 8},
    {"S450DeptDescriptor", "tEcrSharp450", "tEcrPrgSharp450Dept", "Dept Code", "Descriptor", "THIRTEEN CHRS",
     nullptr, nullptr, nullptr, 1, 12},
    {"S450PluDescriptor", "tEcrSharp450", "tEcrPrgSharp450PLU", "PLU Code", "Descriptor", "THIRTEEN CHRS",
     nullptr, nullptr, nullptr, 17, 12},
    {"S450UpcDescriptor", "tEcrSharp450", "tEcrPrgSharp450UPCEAN", "UPCEAN Code", "Descriptor",
     "THIRTEEN CHRS", nullptr, nullptr, nullptr, 49, 12, 9, "Type"},
    {"S550DeptDescriptor", "tEcrSharp550RAC1E", "tEcrPrgSharp550Dept", "Dept Num", "Descriptor",
     "THIRTEEN CHRS", nullptr, nullptr, nullptr, 1, 12},
    // An item number wider than its type's digits would come back cut.
    {"S600PluNumber", "tEcrSharp600", "tEcrPrgSharp600PLU", "Index", "PLU Num", "123456", nullptr, "Type",
     "PLU", 17, 12, 0, nullptr, 0, "PLU Num 123456, Type PLU, "},
    {"S700PluNumber", "tEcrSharp700", "tEcrPrgSharp600PLU", "Index", "PLU Num", "123456789", nullptr, "Type",
     "EAN_8", 17, 12, 0, nullptr, 0, "PLU Num 123456789, Type EAN_8, "},
    {"S600DynUpcNumber", "tEcrSharp600", "tEcrPrgSharp600DynUpc", "Index", "PLU Num", "1234567", nullptr,
     "Type", "UPC_E", 50, 12, 0, nullptr, 0, "PLU Num 1234567, Type UPC_E, "},
    {"S600PluType", "tEcrSharp600", "tEcrPrgSharp600PLU", "Index", "Type", "UPC", nullptr, nullptr, nullptr,
     17, 12, 0, nullptr, 0, "PLU Num , Type UPC, ", "UPC_A"},
    {"S550PluDescriptor", "tEcrSharp550RAC1E", "tEcrPrgSharp550PLU", "PLU Code", "Descriptor",
     "THIRTEEN CHRS", nullptr, nullptr, nullptr, 17, 12},
};

// The send of `prg` refused with the one message `named`: nothing is sent and
// the table keeps its last sent mark.
void ExpectSendRefused(tEcrPrg& prg, const std::filesystem::path& root, const std::string& named) {
    test::ScriptedMessages boxes;
    boxes.AnswerAll(mrOk);
    TWorkFile work(root / "send.wrk");
    try {
        prg.TblToWorkFile(work, true);
        ADD_FAILURE() << "the send went through";
    } catch (const ESendRefused& e) {
        EXPECT_TRUE(std::string(e.what()).ends_with(named)) << e.what();
    }
    EXPECT_EQ(boxes.SeenTexts(), std::vector<std::string>{named});
    EXPECT_FALSE(std::filesystem::exists(root / "send.wrk")) << "nothing is sent";
    EXPECT_EQ(prg.LastSnt(), 0);
}

// A model of each case's class with every built model registered.
template <class Case>
class BuiltModelTest : public SharpModelTest, public ::testing::WithParamInterface<Case> {
protected:
    void RegisterModel() override { RegisterBuiltModels(); }
    std::unique_ptr<tEcr> NewEcr() override { return NewModelOfClass(this->GetParam().modelClass); }
};

class SendRefusalTest : public BuiltModelTest<TRefusalCase> {};

TEST_P(SendRefusalTest, ThreeTooWideRecordsSendNothingAndAreNamedInOneMessage) {
    const TRefusalCase& c = GetParam();
    ASSERT_TRUE(machine.FEcr()) << c.modelClass << " is not built";
    tEcrPrg& prg = Prg(c.prgClass);
    std::vector<TFieldValues> rows;
    for (int n = 1; n <= 5; ++n) {
        rows.push_back({{c.keyField, std::to_string(n)}, {c.field, n % 2 != 0 ? c.tooWide : c.fitting}});
        if (c.leadKey)
            rows.back().emplace_back(c.leadKey, "1");
        if (c.kindField)
            rows.back().emplace_back(c.kindField, c.kindValue);
        if (c.trailKey)
            rows.back().emplace_back(c.trailKey, "1");
    }
    SetRows(prg, rows);
    if (c.allocFile >= 0)
        AddFileAllocRow(dynamic_cast<tEcrSharp&>(*machine.FEcr()).GetFileAllocPrgName(), c.allocFile, 1, 100,
                        1, 32, {0, 0, 0, c.priceBytes, c.nameBytes, 0, c.stockBytes});
    prg.SetLastSnt(0);

    const std::string lead = c.leadText  ? std::string(c.leadText)
                             : c.leadKey ? std::string(c.leadKey) + " 1, "
                                         : std::string();
    auto line = [&](int n) {
        const std::string trail = c.trailKey ? std::string(c.trailKey) + " 1, " : std::string();
        return lead + c.keyField + " " + std::to_string(n) + ", " + trail + c.field + ": " + c.tooWide;
    };
    const std::string named =
        std::string("Got Exception Converting Data, Aborting\n") + line(1) + "\n" + line(3) + "\n" + line(5);
    ExpectSendRefused(prg, root, named);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, SendRefusalTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TRefusalCase>& info) { return info.param.name; });

// A file whose records take their widths from the register's allocation, sent
// before that allocation is known (no file-allocation row, nothing received):
// every record would fail alike, so the send names the cause once.
struct TUnknownAllocCase {
    const char* name;
    const char* modelClass;
    const char* prgClass;
    const char* keyField;
    const char* field; // a field every row fills, with a text of its own
    const char* cause; // what the refusal says after "The register's allocation of file N is not known"
    int file;
    const char* typeValue = nullptr; // the item type of every row, where the table has one
};

void PrintTo(const TUnknownAllocCase& c, std::ostream* os) {
    *os << c.modelClass << " " << c.prgClass;
}

constexpr const char* kNoRecordWidth = ": its records have no width";
constexpr const char* kNoTitleWidth = ": its menu titles have no width";

const TUnknownAllocCase kUnknownAllocCases[] = {
    {"S600Plu", "tEcrSharp600", "tEcrPrgSharp600PLU", "Index", "PLU Num", kNoRecordWidth, 17, "PLU"},
    {"S750Plu", "tEcrSharp750RAC1A", "tEcrPrgSharp750PLU002", "PLU Num", "Price Name 1", kNoRecordWidth, 17},
    {"S3300Plu", "tEcrSharp33002A", "tEcrPrgSharp3300PLU", "PLU Num", "Price Name 1", kNoRecordWidth, 17},
    {"S770Plu", "tEcrSharp770", "tEcrPrgSharp770PLU", "PLU Num", "Price Name 1", kNoRecordWidth, 17},
    {"S450Upc", "tEcrSharp450", "tEcrPrgSharp450UPCEAN", "UPCEAN Code", "Descriptor", kNoRecordWidth, 49},
    // A menu record is 182 characters and its title's: a title would not fit
    // 0 characters, an empty one would send records the register misreads.
    {"S750PluMenu", "tEcrSharp750RAC1A", "tEcrPrgSharp750PLUMenu", "Number", "Text", kNoTitleWidth, 171},
    {"S3300PluMenu", "tEcrSharp33002A", "tEcrPrgSharp3300PLUMenu", "Number", "Text", kNoTitleWidth, 171},
};

class UnknownAllocationSendTest : public BuiltModelTest<TUnknownAllocCase> {};

TEST_P(UnknownAllocationSendTest, SeveralRecordsSendNothingAndNameTheCauseOnce) {
    const TUnknownAllocCase& c = GetParam();
    ASSERT_TRUE(machine.FEcr()) << c.modelClass << " is not built";
    tEcrPrg& prg = Prg(c.prgClass);
    std::vector<TFieldValues> rows;
    for (int n = 1; n <= 4; ++n) {
        rows.push_back({{c.keyField, std::to_string(n)}, {c.field, std::to_string(100 + n)}});
        if (c.typeValue)
            rows.back().emplace_back("Type", c.typeValue);
    }
    SetRows(prg, rows);
    prg.SetLastSnt(0);

    const std::string named =
        "Got Exception Converting Data, Aborting\n" + UnknownAllocationText(c.file, c.cause);
    ExpectSendRefused(prg, root, named);
}

INSTANTIATE_TEST_SUITE_P(AllocatedFiles, UnknownAllocationSendTest, ::testing::ValuesIn(kUnknownAllocCases),
                         [](const ::testing::TestParamInfo<TUnknownAllocCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace ecr::test
