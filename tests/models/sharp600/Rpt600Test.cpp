// The 600 report base and the daily, transaction and hourly reports: the
// poll's row of all polls (Z counter, registers polled, the inline mark), the
// header and data blocks of a poll, and each report's records against the
// exact record characters.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/EcrRptSharp600Totals.h"
#include "tests/models/sharp600/Sharp600TestSupport.h"
#include "tests/sim/SharpImage.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Stand-ins for the 600 tables the reports read, while their classes are not registered.
class TStandIn600 : public tEcrPrgSharp600 {
public:
    void InitTable(TTable&) override {}
};
// One whole-number column per counter. The column names are the contract with ZCounter, which
// finds its count by report and area.
class tEcrPrgSharp600ZCounts : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        TTableDef def;
        for (const char* f : {"Transaction Z1", "Cons Trans Z1", "Server", "Hourly", "PLU", "GLU",
                              "Transaction Z2", "Cons Trans Z2", "Daily", "Department Z1", "Department Z2"})
            def.fields.push_back({f, pxLongInt});
        return def;
    }
};
// The four grand totals in the order in which the transaction report puts them before its records.
class tEcrPrgSharp600GTCurnt : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"GT 1", pxMoney}, {"GT 2", pxMoney}, {"GT 3", pxMoney}, {"Training GT", pxMoney}}, {}};
    }
};
// The columns are inherited, so the report can read current and consolidated totals by the same
// names; only the class to look up differs.
class tEcrPrgSharp600GTCnsldt : public tEcrPrgSharp600GTCurnt {};
// "InLine System" decides which of the two grand total tables the transaction report takes.
class tEcrPrgSharp600Srv : public TStandIn600 {
public:
    TTableDef TableDefinition() const override {
        return {{}, {{"InLine System", pxLogical}, {"Fractional Quantity", pxLogical}}, {}};
    }
};

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// Decimal digits of a record field: `len` digits, or `len` - 1 and the sign ("D" negative).
std::string U(long long v, int len) {
    // Pads with zeros on the left, so U(7, 2) gives "07". The value must be non-negative and fit
    // in len digits: otherwise the unsigned subtraction wraps to a huge count and the string
    // constructor throws.
    std::string d = std::to_string(v);
    return std::string(static_cast<size_t>(len) - d.size(), '0') + d;
}
// The sign is the last character and takes one place of len, so S(-1234, 10) is "000001234D" and
// S(12, 6) is "000120". The value itself has only len - 1 digits.
std::string S(long long v, int len) {
    return U(v < 0 ? -v : v, len - 1) + (v < 0 ? "D" : "0");
}
// The lengths 6 + 10 + 6 make the 22 characters that PrgRecSize gives for this report.
std::string DailyRec(int y, int m, int d, long long cents, long long qty) {
    return U(y, 2) + U(m, 2) + U(d, 2) + S(cents, 10) + S(qty, 6);
}
// Two digits of period and three signed values: 2 + 10 + 6 + 6 = 24 characters.
std::string HourlyRec(int period, long long cents, long long qty, long long guests) {
    return U(period, 2) + S(cents, 10) + S(qty, 6) + S(guests, 6);
}
// The code has to be four characters for the record to reach 4 + 10 + 8 = 22. It is hexadecimal
// text: "7001" is read as 28673.
std::string TransRec(const char* code, long long cents, long long qty) {
    return code + S(cents, 10) + S(qty, 8);
}

// A poll opens with this block as number 1, which is why the data blocks in the tests start at 2.
std::string Header(int firstBlock = 1) {
    return sim::Frame("0" + sim::HeaderBlock(0x31, 1, 1, firstBlock, 2, {}));
}
// One data block holding the records end to end; last marks the final block of the poll and is set
// unless a test says otherwise.
std::string Data(int number, const std::string& records, bool last = true) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

// Runs the reports inside the model of the fixture's machine. A test fills the tables a report
// reads, sets its options and register marks, passes whole frames to Decode and compares the
// stored rows. The filling has to come first, because the reports take grand totals and texts from
// those tables.
class Rpt600Test : public Sharp600Test {
protected:
    void SetUp() override {
        Sharp600Test::SetUp();
        // The base class sets up the machine, so its model can only be fetched after that.
        model = machine.FEcr();
    }
    template <class T> tEcrPrg& Prg(const std::string& className) {
        if (tEcrPrg* p = model->FindPrgByClass(className))
            return *p;
        auto prg = std::make_unique<T>();
        // The reference is taken before the move, which leaves prg null. It stays good because
        // only the ownership moves, not the object.
        tEcrPrg& ref = *prg;
        model->AddPrg(std::move(prg));
        return ref;
    }
    // dynamic_cast of a null pointer is null, so a report that is absent and one of another class
    // end in the same exception, with the wanted name in its text.
    template <class R> R& Rpt() {
        auto* r = dynamic_cast<R*>(model->FindRptByClass(ClassOf<R>()->Name()));
        if (!r)
            throw std::runtime_error("the model has no " + ClassOf<R>()->Name());
        return *r;
    }
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
        return RptRows(rpt, fields);
    }
    // Clears the old marks first, so the selection is exactly the given list. The numbers are
    // entries, not register numbers: 0 is the stand-alone register, 1 is all registers, and from 2
    // on entry k is register k - 1.
    void MarkRegisters(tEcrRptSharp600& rpt, std::initializer_list<int> entries) {
        rpt.NumOpts = {};
        for (int k : entries)
            rpt.SetRegisterMarked(k, true);
    }

    // Borrowed from the machine, which owns it; set in SetUp and not to be deleted here.
    tEcr* model = nullptr;
};

TEST_F(Rpt600Test, ReportConstants) {
    struct Case {
        tEcrRptSharp600* rpt;
        const char* name;
        int code;
        const char* rje;
        int recSize;
        int perBlock;
        const char* opt;
        const char* qr;
    };
    // The model does not offer this report, so it is made by hand and told its owner.
    tEcrRptSharp600HourlyGrp hourlyGrp;
    hourlyGrp.SetOwner(model);
    // The block counts are whole records in 992 characters: 992 / 22 gives 45, 992 / 24 gives 41
    // and 992 / 20 gives 49. A limit of 1000 would already allow 50 of the last.
    const Case cases[] = {
        {&Rpt<tEcrRptSharp600Daily>(), "Daily Net", 113, "70", 22, 45, "TfrmEcrRptOptSharp600NoArea1NoZero",
         "TQrEcrRptSharp750Daily"},
        {&Rpt<tEcrRptSharp600Trans>(), "Transactions", 49, "30", 22, 45, "TfmEcrRptOptSharp600",
         "TQrEcrRptSharp600Trans"},
        {&Rpt<tEcrRptSharp600Hourly>(), "Hourly", 97, "60", 24, 41, "TfrmEcrRptOptSharp600NoArea2",
         "TQrEcrRptSharp750Hourly"},
        {&hourlyGrp, "Hourly Group", 98, "", 20, 49, "TfrmEcrRptOptSharp600NoArea2",
         "TQrEcrRptSharp750HourlyGrp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rpt->RptName(), c.name);
        EXPECT_EQ(c.rpt->RptCode(), c.code);
        EXPECT_EQ(c.rpt->GetRjeCode(), c.rje);
        EXPECT_EQ(c.rpt->PrgRecSize(), c.recSize);
        EXPECT_EQ(c.rpt->GetMaxRecsInBlk(), c.perBlock);
        EXPECT_EQ(c.rpt->GetOptFrmClass(), c.opt);
        EXPECT_EQ(c.rpt->GetQrClass(), c.qr);
        EXPECT_EQ(c.rpt->GetCode1() + c.rpt->GetCode4(), "");
    }
    // The table name is shortened and is not the class name, unlike that of the transaction
    // report.
    EXPECT_EQ(hourlyGrp.TableName(), "tEcrRptSharp600HlyGp");
    EXPECT_EQ(Rpt<tEcrRptSharp600Trans>().TableName(), "tEcrRptSharp600Trans");
}

// A stand-alone poll reads the register's own daily file, any other the consolidated one.
TEST_F(Rpt600Test, DailyCodeFollowsTheRegisterSelection) {
    auto& daily = Rpt<tEcrRptSharp600Daily>();
    for (int opt7 : {0, 1, 3, 2, 4}) {
        daily.Opts[7] = opt7;
        // Zero is named apart because it is even: 0, 1 and 3 count as stand-alone, 2 and 4 as
        // consolidated. Code and selection string have to change together, or the poll would ask
        // for one file with the selection of the other.
        const bool standAlone = opt7 == 0 || opt7 % 2 == 1;
        EXPECT_EQ(daily.RptCode(), standAlone ? 113 : 121) << opt7;
        EXPECT_EQ(daily.GetCode3(), standAlone ? "010000000000" : "001000000000") << opt7;
    }
}

TEST_F(Rpt600Test, DailyRecords) {
    auto& daily = Rpt<tEcrRptSharp600Daily>();
    // Checks the helper itself against characters written out by hand, since the later daily cases
    // rest on it.
    EXPECT_EQ(DailyRec(4, 3, 15, -1234, 12), "040315000001234D000120");
    Decode(daily, {Header(), Data(2, DailyRec(4, 3, 15, -1234, 12) + DailyRec(5, 1, 2, 50, -3) +
                                         DailyRec(99, 1, 1, 0, 0))});
    // Two-digit years are all taken as 20xx, so 99 becomes 2099. Amounts come in cents, -1234
    // giving -12.34, while quantities are whole. The latest date comes first, the reverse of the
    // order in the block.
    EXPECT_EQ(Rows(daily, {"Date", "Amount", "Quantity"}),
              (std::vector<std::string>{"01/01/2099|0|0", "01/02/2005|0.5|-3", "03/15/2004|-12.34|12"}));
}

TEST_F(Rpt600Test, HourlyRecordsAndConsolidationLists) {
    auto& hourly = Rpt<tEcrRptSharp600Hourly>();
    Decode(hourly, {Header(), Data(2, HourlyRec(1, -100, 2, 3) + HourlyRec(48, 250, 1, 1))});
    const std::vector<std::string> rows = Rows(hourly, {"Period", "Amount", "Quantity", "Guest Count"});
    EXPECT_EQ(rows, (std::vector<std::string>{"1|-1|2|3", "48|2.5|1|1"}));
    TTable t;
    hourly.OpenRptTable(t);
    t.Last();
    // Periods are half hours from midnight: period 48 starts at (48 - 1) / 2 = 23.5 hours, stored
    // as a fraction of a day. The comparison has a tolerance because that fraction is not exact in
    // binary.
    EXPECT_NEAR(t.FieldByName("Hour").AsDateTime(), 23.5 / 24.0, 1e-9);
    t.Close();
    // The lists are returned by pointer and null means that the report has none, as for the daily
    // one below. The field list is the group list followed by the sum list.
    ASSERT_NE(hourly.SQLGroupList(), nullptr);
    EXPECT_EQ(*hourly.SQLGroupList(), (std::vector<std::string>{"Period", "Hour"}));
    EXPECT_EQ(*hourly.SQLSumFieldsList(), (std::vector<std::string>{"Amount", "Quantity", "Guest Count"}));
    EXPECT_EQ(*hourly.SQLFieldsList(),
              (std::vector<std::string>{"Period", "Hour", "Amount", "Quantity", "Guest Count"}));
    EXPECT_EQ(Rpt<tEcrRptSharp600Daily>().SQLGroupList(), nullptr);
}

// Three records in one block: the four grand totals first, then the records
// numbered 1 to 3, named from the function texts.
TEST_F(Rpt600Test, TransactionsBringTheGrandTotalsFirst) {
    SetRows(Prg<tEcrPrgSharp600Srv>("tEcrPrgSharp600Srv"), {{{"InLine System", "False"}}});
    SetRows(Prg<tEcrPrgSharp600GTCurnt>("tEcrPrgSharp600GTCurnt"),
            {{{"GT 1", "100"}, {"GT 2", "200.5"}, {"GT 3", "3"}, {"Training GT", "4"}}});
    // 28673 is 0x7001, the code of the first record, so only that record finds a text. The other
    // two, 0x7002 and 0xE000, come out as "Undefined".
    SetRows(*model->FindPrgByClass("tEcrPrgSharp750FunctionText"),
            {{{"Function Num", "1"}, {"Label", "28673"}, {"Text", "CASH"}}});
    auto& trans = Rpt<tEcrRptSharp600Trans>();
    Decode(trans, {Header(),
                   Data(2, TransRec("7001", 150, 3) + TransRec("7002", -275, -2) + TransRec("E000", 1, 1))});
    // Grand totals take function numbers 996 to 999 and labels 1 to 4, so they stay apart from the
    // records numbered from 1. They have no quantity, and their amounts are copied as money,
    // whereas a record's 150 cents become 1.5.
    EXPECT_EQ(Rows(trans, {"Function", "Label", "Desc", "Amount", "Quantity"}),
              (std::vector<std::string>{"996|1|Current GT 1|100|", "997|2|Current GT 2|200.5|",
                                        "998|3|Current GT 3|3|", "999|4|Current Training GT|4|",
                                        "1|28673|CASH|1.5|3", "2|28674|Undefined|-2.75|-2",
                                        "3|57344|Undefined|0.01|1"}));
}

TEST_F(Rpt600Test, TransactionsOfAnInlineSystemTakeTheConsolidatedTotals) {
    SetRows(Prg<tEcrPrgSharp600Srv>("tEcrPrgSharp600Srv"), {{{"InLine System", "True"}}});
    // Only "GT 1" is filled. The totals left empty still get their rows, with an empty amount, so
    // the count is 4 + 1 = 5.
    SetRows(Prg<tEcrPrgSharp600GTCnsldt>("tEcrPrgSharp600GTCnsldt"), {{{"GT 1", "7"}}});
    auto& trans = Rpt<tEcrRptSharp600Trans>();
    MarkRegisters(trans, {1});
    Decode(trans, {Header(), Data(2, TransRec("7001", 150, 3))});
    const std::vector<std::string> rows = Rows(trans, {"Function", "Desc", "Amount"});
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "996|Consolidated GT 1|7");
    EXPECT_EQ(rows[3], "999|Consolidated Training GT|");
    EXPECT_EQ(LastAllPollsRow({"Misc Data 1", "Misc Info 2"}), "All Registers|-13");
}

// Block 1 makes the row of the poll id, which the first record of block 2
// fills; a header block in place of block 2 leaves that row empty.
TEST_F(Rpt600Test, FirstRecordFillsTheHeadersRow) {
    auto& daily = Rpt<tEcrRptSharp600Daily>();
    Decode(daily, {Header(), Data(2, DailyRec(4, 3, 15, 100, 1))});
    EXPECT_EQ(Rows(daily, {"Date"}), (std::vector<std::string>{"03/15/2004"}));
    auto& hourly = Rpt<tEcrRptSharp600Hourly>();
    // The second header takes the place of block 2, so the record in block 3 finds no row waiting
    // and gets a new one. The first header's row stays behind as "|".
    Decode(hourly, {Header(), Header(), Data(3, HourlyRec(1, 100, 2, 3))});
    EXPECT_EQ(Rows(hourly, {"Period", "Amount"}), (std::vector<std::string>{"|", "1|1"}));
}

TEST_F(Rpt600Test, BlockOfPartRecordsIsRefused) {
    auto& hourly = Rpt<tEcrRptSharp600Hourly>();
    // An hourly record is 24 characters, so 22 are not a whole one, though they would be for the
    // daily report. The block is refused instead of storing a row with a cut guest count.
    EXPECT_THROW(Decode(hourly, {Header(), Data(2, HourlyRec(1, 1, 1, 1).substr(0, 22))}), ERecMismatch);
}

// ---- The poll's row of all polls ---------------------------------------------------------

struct ZCase {
    const char* what;
    int mode;
    int area;
    const char* zField; // the field the count is in
    int expected;
};

// The answer is the stored count plus one: Daily 41 gives 42, Hourly 3 gives 4. Mode 0 gives 0
// whatever the table holds. The area matters to the transaction report, where area 0 takes Z1 (7
// gives 8) and area 1 takes Z2 (70 gives 71); the daily report gives 42 for both.
TEST_F(Rpt600Test, ZCounterByReportAndArea) {
    SetRows(Prg<tEcrPrgSharp600ZCounts>("tEcrPrgSharp600ZCounts"),
            {{{"Daily", "41"}, {"Transaction Z1", "7"}, {"Transaction Z2", "70"}, {"Hourly", "3"}}});
    struct Case {
        tEcrRptSharp600* rpt;
        int mode;
        int area;
        int expected;
    };
    auto& daily = Rpt<tEcrRptSharp600Daily>();
    auto& trans = Rpt<tEcrRptSharp600Trans>();
    auto& hourly = Rpt<tEcrRptSharp600Hourly>();
    const Case cases[] = {
        {&daily, 0, 1, 0},  {&daily, 1, 0, 42}, {&daily, 1, 1, 42}, {&trans, 1, 0, 8},
        {&trans, 1, 1, 71}, {&trans, 0, 1, 0},  {&hourly, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt->RptName() + " " + std::to_string(c.mode) + std::to_string(c.area));
        c.rpt->Opts[5] = c.mode;
        c.rpt->Opts[1] = c.area;
        MarkRegisters(*c.rpt, {0});
        EXPECT_EQ(c.rpt->ZCounter(), c.expected);
    }
    // This report has no counter: it answers 0 even in mode 1 and with an owner whose table is
    // filled.
    tEcrRptSharp600HourlyGrp other;
    other.SetOwner(model);
    other.Opts[5] = 1;
    EXPECT_EQ(other.ZCounter(), 0);
}

TEST_F(Rpt600Test, RegisterTextOfTheSelection) {
    auto& trans = Rpt<tEcrRptSharp600Trans>();
    struct Case {
        std::vector<int> entries;
        const char* text;
    };
    // From entry 2 on the text shows the entry less one, followed by three blanks, so 2, 3 and 11
    // read as 1, 2 and 10. The trailing blanks are part of the result.
    const Case cases[] = {
        {{0}, "Stand Alone Register"},
        {{1}, "All Registers"},
        {{2, 3, 11}, "1   2   10   "},
        {{255}, "254   "},
        {{}, ""},
    };
    for (const Case& c : cases) {
        trans.NumOpts = {};
        for (int k : c.entries)
            trans.SetRegisterMarked(k, true);
        EXPECT_EQ(trans.RegisterText(), c.text);
    }
    trans.NumOpts = {};
    trans.SetRegisterMarked(0, true);
    // Entry k is bit 63 - k % 64 of word k / 64, counted from the top: entry 0 is the highest bit
    // of word 0, and entry 255 the lowest bit of word 3, thus 1. The cast compares the bit pattern
    // whatever the sign of the word.
    EXPECT_EQ(static_cast<std::uint64_t>(trans.NumOpts[0]), std::uint64_t{1} << 63);
    trans.NumOpts = {};
    trans.SetRegisterMarked(255, true);
    EXPECT_EQ(trans.NumOpts[3], 1);
}

TEST_F(Rpt600Test, AllPollsRowOfAPoll) {
    struct Case {
        std::vector<int> entries;
        int mode;
        int area;
        const char* row;
    };
    const Case cases[] = {
        {{0}, 0, 0, "tEcrRptSharp600Trans|Transactions|X|AREA 1|0|Stand Alone Register||"},
        {{2, 3, 11}, 0, 1, "tEcrRptSharp600Trans|Transactions|X|AREA 2|0|1   2   10   ||-13"},
    };
    for (const Case& c : cases) {
        auto& trans = Rpt<tEcrRptSharp600Trans>();
        MarkRegisters(trans, {});
        for (int k : c.entries)
            trans.SetRegisterMarked(k, true);
        trans.Opts[5] = c.mode;
        trans.Opts[1] = c.area;
        // The header alone is enough to write the row of all polls; no data block has to follow.
        Decode(trans, {Header()});
        EXPECT_EQ(LastAllPollsRow({"EcrRptClass", "Report Name", "Poll Type", "Polled Area", "Z Counter",
                                   "Misc Data 1", "Misc Data 2", "Misc Info 2"}),
                  c.row);
    }
    // 40 satellites need more than one field of 32 characters.
    auto& daily = Rpt<tEcrRptSharp600Daily>();
    // Entries 2 to 41 are registers 1 to 40, whose text is 9 * 4 + 31 * 5 = 191 characters. It is
    // cut every 32 characters without regard to where a number ends, so the fields have to be
    // joined again to be read.
    MarkRegisters(daily, {});
    for (int k = 2; k < 42; ++k)
        daily.SetRegisterMarked(k, true);
    Decode(daily, {Header()});
    const std::string text = daily.RegisterText();
    EXPECT_EQ(LastAllPollsRow({"Misc Data 1", "Misc Data 2", "Misc Data 3"}),
              text.substr(0, 32) + "|" + text.substr(32, 32) + "|" + text.substr(64, 32));
    EXPECT_EQ(LastAllPollsRow({"Misc Info 2"}), "");
}

TEST_F(Rpt600Test, TextsReadBothSpecialCodesAsTilde) {
    auto& daily = Rpt<tEcrRptSharp600Daily>();
    // Two hexadecimal digits make one character, so the length 8 counts buffer characters and
    // gives four of text. FD and FF both become a tilde, which means the original byte cannot be
    // told from the text.
    tEcrBuf buf = MakeEcrBuf("41FDFF42");
    EXPECT_EQ(daily.StrFromBuf(buf, 0, 8), "A~~B");
}

} // namespace
} // namespace ecr::test
