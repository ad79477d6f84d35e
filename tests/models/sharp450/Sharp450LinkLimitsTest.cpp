// The 450 UPC/EAN Link and Mix And Match records hold what their register
// fields hold: the send refuses the rest by record and field, and a record at
// its limits comes back as it went.
#include "core/framework/WorkFile.h"
#include "models/sharp450/Sharp450Links.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ecr::test {
namespace {

using Sharp450LinkLimits = Sharp450Test;

std::string DataOf(const std::vector<std::string>& blocks) {
    // EXPECT does not stop the test, so the size is checked again before blocks[1] is touched; a
    // wrong count yields an empty string. The eight characters dropped are the block's offset and
    // length.
    EXPECT_EQ(blocks.size(), 2u);
    return blocks.size() == 2 ? blocks[1].substr(8) : std::string();
}

TEST_F(Sharp450LinkLimits, TheCodeHoldsTheDigitsOfItsType) {
    // Types 0, 1, 2 and 3 hold 6, 12, 8 and 13 digits; the unlisted -1 falls back to the 13 of
    // type 3.
    const struct {
        int type;
        TFieldLimits code;
    } cases[] = {{0, TFieldLimits::Number(0, 999999)},
                 {1, TFieldLimits::Number(0, 999999999999)},
                 {2, TFieldLimits::Number(0, 99999999)},
                 {3, TFieldLimits::Number(0, 9999999999999)},
                 {-1, TFieldLimits::Number(0, 9999999999999)}};
    for (const auto& c : cases)
        EXPECT_EQ(Sharp450UpcLinkCodeLimits(c.type), c.code) << c.type;
    tEcrPrg& link = Prg("tEcrPrgSharp450UPCEANLink");
    EXPECT_EQ(link.FieldLimits("Type"), TFieldLimits::Number(0, 3));
    EXPECT_EQ(link.FieldLimits("UPC Code"), Sharp450UpcLinkCodeLimits(3)) << "the widest type";
    EXPECT_EQ(link.FieldLimits("Link PLU 3"), TFieldLimits::Number(0, 999999));
    // Without a row the type is unknown, so FieldLimits gives the widest range. With this row,
    // type 2 narrows the code to eight digits, which only RowFieldLimits can tell.
    SetRows(link, {{{"UPC Code", "5"}, {"Type", "2"}}});
    TTable& t = link.OpenPrgTable();
    t.First();
    EXPECT_EQ(link.RowFieldLimits("UPC Code", t), Sharp450UpcLinkCodeLimits(2));
}

// Each type's largest code, and the largest adjust amount, go out and come back unchanged.
TEST_F(Sharp450LinkLimits, ARecordAtItsLimitsComesBackUnchanged) {
    tEcrPrg& link = Prg("tEcrPrgSharp450UPCEANLink");
    for (int type = 0; type <= 3; ++type) {
        // The code is taken from the limit itself, 999999 for type 0, so a changed limit is tried
        // at its new edge without touching this loop.
        const std::string code = Sharp450UpcLinkCodeLimits(type).HighText();
        SetRows(link, {{{"UPC Code", code}, {"Type", std::to_string(type)}, {"Link PLU 1", "999999"}}});
        const std::string record = DataOf(SendBlocks(link));
        Receive(link, {ReceivedHeader(54, 1, 1, {}), ReceivedData(2, record)});
        EXPECT_EQ(PrgRows(link, {"UPC Code", "Type", "Link PLU 1"}),
                  std::vector<std::string>{code + "|" + std::to_string(type) + "|999999"});
        TTable& t = link.OpenPrgTable();
        t.First();
        // A received row must also pass the check made before a send, or a record read from the
        // register could not be sent back.
        EXPECT_EQ(link.RowRefusal(t), "") << type;
    }
    tEcrPrg& mix = Prg("tEcrPrgSharp450MixMatch");
    SetRows(mix, {{{"Table Num", "1"}, {"Adjust Amount", "99999900"}}});
    const std::string record = DataOf(SendBlocks(mix));
    // The amount travels divided by 100 in six digits, after three two-digit fields: 99999900
    // becomes 999999 and is multiplied back on receipt. That makes 99999900, not 99999999, the
    // upper limit.
    EXPECT_EQ(record.substr(6, 6), "999999");
    Receive(mix, {ReceivedHeader(21, 1, 1, {}), ReceivedData(2, record)});
    EXPECT_EQ(PrgRows(mix, {"Table Num", "Adjust Amount"}), std::vector<std::string>{"1|99999900"});
    EXPECT_EQ(mix.FieldLimits("Adjust Amount"), TFieldLimits::Number(0, 99999900));
}

// A value the record cannot hold sends nothing; the one message names the record and the field.
TEST_F(Sharp450LinkLimits, AValueTheRecordCannotHoldIsRefusedByName) {
    // The refusals cover a code too long for its type (seven digits where type 0 takes six), a
    // fraction in a whole-number field, a negative amount and two bad fields in one row. In that
    // last case both lines arrive in one message, with Link PLU 2 ahead of UPC Code. The amount
    // 99999949 is refused although 999999.49 would round to a 999999 that fits: the limit is
    // tested on the value as entered.
    const struct {
        const char* prgClass;
        TFieldValues row;
        const char* named;
    } cases[] = {
        {"tEcrPrgSharp450UPCEANLink",
         {{"UPC Code", "1234567"}, {"Type", "0"}},
         "UPC Code 1234567, UPC Code: 1234567"},
        {"tEcrPrgSharp450UPCEANLink",
         {{"UPC Code", "12345678901234"}, {"Type", "3"}, {"Link PLU 2", "1234567"}},
         "UPC Code 12345678901234, Link PLU 2: 1234567\nUPC Code 12345678901234, UPC Code: 12345678901234"},
        {"tEcrPrgSharp450UPCEANLink", {{"UPC Code", "1.5"}, {"Type", "1"}}, "UPC Code 1.5, UPC Code: 1.5"},
        {"tEcrPrgSharp450MixMatch",
         {{"Table Num", "4"}, {"Adjust Amount", "99999949"}},
         "Table Num 4, Adjust Amount: 99999949"},
        {"tEcrPrgSharp450MixMatch",
         {{"Table Num", "4"}, {"Adjust Amount", "-100"}},
         "Table Num 4, Adjust Amount: -100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        tEcrPrg& prg = Prg(c.prgClass);
        SetRows(prg, {c.row});
        // Gives the last-sent mark a known value, so the check at the end of the loop shows that a
        // refused send leaves it alone.
        prg.SetLastSnt(0);
        const std::string message = std::string("Got Exception Converting Data, Aborting\n") + c.named;
        ScriptedMessages boxes;
        // The expected text has to be scripted before the conversion starts, because the message
        // appears during TblToWorkFile, ahead of the throw.
        boxes.Expect(message);
        TWorkFile work(root / "send.wrk");
        EXPECT_THROW(prg.TblToWorkFile(work, true), ESendRefused);
        // Comparing the whole list proves that one message appeared, even where two fields were
        // refused.
        EXPECT_EQ(boxes.SeenTexts(), std::vector<std::string>{message});
        EXPECT_FALSE(std::filesystem::exists(root / "send.wrk")) << "nothing is sent";
        EXPECT_EQ(prg.LastSnt(), 0);
    }
}

} // namespace
} // namespace ecr::test
