// A send encodes its whole table before anything goes out: every record that
// does not fit its fields is named in one refusal and nothing is written.
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpSendBlocks.h"
#include "tests/core/framework/sharp/SharpTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ecr {
namespace {

using test::tEcrPrgSharpTestDept;

// The test departments with the shared send loop: a header, then blocks of
// records.
class tEcrPrgSharpTestSentDept : public tEcrPrgSharpTestDept {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override {
        SendTableBlock(buf, blkNo, blkLen, dataSet,
                       {.writeHeader = [this](tEcrBuf& b) { return WriteDownloadHeader(b); },
                        .capacity = [this] { return MaxRecsInBlk(); }});
    }
};

class SharpSendRefusalTest : public test::SharpFrameworkTest {
protected:
    void SetUp() override {
        SharpFrameworkTest::SetUp();
        prg.SetOwner(&model);
    }
    // Departments 1 .. count, each with a price that fits; then `edit` changes some.
    void Fill(int count) {
        TTable& t = prg.OpenPrgTable();
        for (int n = 1; n <= count; ++n) {
            t.Append();
            t.FieldByName("Dept Num").SetAsInteger(n);
            t.FieldByName("Price").SetAsFloat(1.25);
            t.FieldByName("Descriptor").SetAsString("D" + std::to_string(n));
            t.Post();
        }
    }
    void Set(int deptNum, const char* field, double value) {
        TTable& t = prg.OpenPrgTable();
        ASSERT_TRUE(t.Locate("Dept Num", {deptNum}));
        t.Edit();
        t.FieldByName(field).SetAsFloat(value);
        t.Post();
    }
    // The send through the work file: the text of its refusal, empty when it went through.
    std::string Send() {
        TWorkFile work(root / "send.wrk");
        try {
            prg.TblToWorkFile(work, true);
        } catch (const ESendRefused& e) {
            EXPECT_FALSE(std::filesystem::exists(root / "send.wrk")) << "a refused send leaves no work file";
            return e.what();
        }
        return {};
    }

    test::tEcrSharpTest model;
    tEcrPrgSharpTestSentDept prg;
};

TEST_F(SharpSendRefusalTest, ATableWithThreeTooWideRecordsSendsNothingAndNamesAllThree) {
    Fill(20);                  // two blocks of 15 and 5: the failures lie in both
    Set(3, "Price", 10000.00); // 1000000 hundredths in six digits
    Set(12, "Price", -1.00);   // negative in an unsigned field
    Set(18, "Price", 123456.78);
    prg.SetLastSnt(0);
    test::ScriptedMessages boxes;
    const std::string expected = "Got Exception Converting Data, Aborting\n"
                                 "Dept Num 3, Price: 10000\n"
                                 "Dept Num 12, Price: -1\n"
                                 "Dept Num 18, Price: 123456.78";
    boxes.Expect(expected);
    EXPECT_EQ(Send(), "Table Department (Default.tEcrPrgSharpTestSentDept.DB): " + expected);
    EXPECT_EQ(boxes.SeenTexts(), std::vector<std::string>{expected}); // one message, shown once
    EXPECT_EQ(prg.LastSnt(), 0);

    // Mended, the same table goes through and a new send starts with no failures.
    Set(3, "Price", 1.00);
    Set(12, "Price", 1.00);
    Set(18, "Price", 1.00);
    EXPECT_EQ(Send(), "");
    EXPECT_TRUE(prg.SendFailures().Empty());
}

TEST_F(SharpSendRefusalTest, EveryFailingFieldOfARecordIsNamed) {
    Fill(2);
    Set(2, "Price", 10000.00);
    TTable& t = prg.OpenPrgTable();
    ASSERT_TRUE(t.Locate("Dept Num", {2}));
    t.Edit();
    t.FieldByName("Dept Num").SetAsInteger(123); // three digits in two
    t.Post();
    test::ScriptedMessages boxes;
    boxes.AnswerAll(mrOk);
    EXPECT_EQ(
        Send(),
        "Table Department (Default.tEcrPrgSharpTestSentDept.DB): Got Exception Converting Data, Aborting\n"
        "Dept Num 123, Dept Num: 123\n"
        "Dept Num 123, Price: 10000");
}

TEST_F(SharpSendRefusalTest, TheMessageListsTenRecordsThenCountsTheRest) {
    Fill(14);
    for (int n = 1; n <= 13; ++n)
        Set(n, "Price", 10000.00 + n);
    test::ScriptedMessages boxes;
    boxes.AnswerAll(mrOk);
    const std::string text = Send();
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(text.find("\nDept Num " + std::to_string(n) + ", Price: "), std::string::npos) << n;
    EXPECT_EQ(text.find("Dept Num 11,"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nand 3 more")) << text;
}

// The message alone, as the failures give it: a failure of the table as a whole
// has its reason in place of a field.
TEST(SendFailures, MessageLinesAndRepeats) {
    TSendFailures failures;
    EXPECT_TRUE(failures.Empty());
    failures.Add({"PLU Num 1234567", "Department", "123", "123 does not fit 2 decimal digits"});
    failures.Add({"PLU Num 1234567", "Department", "123", "123 does not fit 2 decimal digits"}); // again
    failures.Add({"", "", "", "The record size of PLU is not known"});
    EXPECT_EQ(failures.Failures().size(), 2u);
    EXPECT_EQ(failures.Message(), "Got Exception Converting Data, Aborting\n"
                                  "PLU Num 1234567, Department: 123\n"
                                  "The record size of PLU is not known");
    failures.Clear();
    EXPECT_EQ(failures.Message(), "Got Exception Converting Data, Aborting");
}

} // namespace
} // namespace ecr
