#pragma once
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/SharpRptSpec.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ecr {

class tEcrPrg;
class TTable;

// A programming table of the owning model that a report reads: the program
// (owned by the model) and a cursor of the report's own over its table, so the
// report's index and position never disturb the program's table.
class TRptPrgTable {
public:
    explicit TRptPrgTable(const char* className) : className_(className) {}
    ~TRptPrgTable();
    TRptPrgTable(const TRptPrgTable&) = delete;
    TRptPrgTable& operator=(const TRptPrgTable&) = delete;

    // Looks the program up while none is held (a failing lookup counts as not
    // found) and opens its table on the first find, with `indexName` selected
    // when given. Null when the model has no such program or its table does not open.
    TTable* Open(const tEcr* model, const char* indexName = nullptr);
    // Closes the cursor; the next Open opens it again.
    void Close();
    tEcrPrg* Prg() const { return prg_; }

private:
    const char* className_;
    tEcrPrg* prg_ = nullptr;
    std::unique_ptr<TTable> table_;
};

// The text field of the row of `table` keyed by `key`; "Undefined" without
// the table, the row or the field.
std::string LookUpText(TTable* table, const TVariant& key, const char* field);

// The logical field of the first row of a model's program ("Fractional
// Quantity" of the system options); `dflt` when the program, its table or the
// field is missing.
bool FirstRowFlag(TRptPrgTable& prg, const tEcr* model, const char* field, bool dflt);

// The base of every Sharp 750 report: 13 characters of a data block are not
// records, and the poll's row of all polls carries the Z counter from the
// model's Z-counter table and the register selection as text.
inline constexpr TSharpRptSpec kEcrRptSharp750Spec(kBase, kBaseCode, kBase, kBase, kBase,
                                                   "TfmEcrRptOptSharp750");
class tEcrRptSharp750 : public TSharpRpt<tEcrRptSharp, kEcrRptSharp750Spec> {
public:
    // Characters of a received data block that are not records: 10 before, 3 after.
    static constexpr int kBlockOverhead = 13;

    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    // The base values, then "Z Counter", "Misc Data 1" to "Misc Data 3" and, for a
    // transaction report polled from more than the stand-alone register, "Misc Info 2" -13.
    TAllPollsRowValues AllPollsValues() override;

    // The field of the Z-counter table this report counts in; empty for none.
    std::string ZCounterField() const;
    // The Z counter of a reset: the model's count plus 1; 0 for a read or without the table.
    int ZCounter() const;
    // The record number within the poll of record `index` of the current data
    // block: GetMaxRecsInBlk * (BlkCnt - 2) + index.
    int PollRecordNo(int index) const;
};

// ---- The reports of the 750 ---------------------------------------------------------------

// "Daily Net": one record a day, its date as text.
inline constexpr TSharpRptSpec kEcrRptSharp750DailySpec("Daily Net", 113, "70", kBase, kBase,
                                                        "TfrmEcrRptOptSharp750NoArea1NoZero",
                                                        "TQrEcrRptSharp750Daily");
class tEcrRptSharp750Daily : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750DailySpec> {
public:
    std::string GetCode3() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// The transactions records of the 750 and the 3300: one a financial totaliser,
// named from the 750 function texts; the poll's first record brings the three
// grand totals before it, current or (on an inline system by the model's system
// options `srvClass`) consolidated.
class TSharp750TransRecords {
public:
    explicit TSharp750TransRecords(const char* srvClass) : srv_(srvClass) {}
    static TTableDef TableDefinition();
    static const TRecordLayout* RecordLayout();
    // Decodes through the report's layout (its RecordLayout is this one's).
    void BufToRec(tEcrRptSharp750& rpt, TDataSet& ds, const tEcrBuf& buf, int index, int& off);

private:
    // The three grand-total rows, the first in the row the report prepared.
    void AddGrandTotals(tEcrRptSharp750& rpt, TDataSet& ds);
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable srv_;
};

// "Transactions": the 750's transactions records.
inline constexpr TSharpRptSpec kEcrRptSharp750TransSpec("Transactions", 49, "30", kBase, kBase, kBase,
                                                        "TQrEcrRptSharp750Trans");
class tEcrRptSharp750Trans : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750TransSpec> {
public:
    TTableDef TableDefinition() const override { return TSharp750TransRecords::TableDefinition(); }
    const TRecordLayout* RecordLayout() const override { return TSharp750TransRecords::RecordLayout(); }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TSharp750TransRecords records_{"tEcrPrgSharp750Srv"};
};

// "Department": one record a department, its text over width slot 4.
inline constexpr TSharpRptSpec kEcrRptSharp750DeptSpec("Department", 1, "10", kBase, kBase, kBase,
                                                       "TQrEcrRptSharp750Dept");
class tEcrRptSharp750Dept : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750DeptSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable SrvPrg{"tEcrPrgSharp750Srv"};

private:
    bool fractional_ = false;
};

// "Dept. Markdown": the department lines of each of the 18 markdowns, one data
// block a markdown; the record is as long as all the widths together.
inline constexpr TSharpRptSpec kEcrRptSharp750DeptMrkDwnSpec("Dept. Markdown", 2, "19", kBase,
                                                             "tEcrRptSharp750DptMdn",
                                                             "TfrmEcrRptOptSharp750NoZNoZero",
                                                             "TQrEcrRptSharp750DeptMrkDwn");
class tEcrRptSharp750DeptMrkDwn : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750DeptMrkDwnSpec> {
public:
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // "Item (-) 1" .. "Item (-) 9" for 1..9, "Item % 1" .. "Item % 9" for 10..18, else empty.
    static std::string MarkdownDesc(int id);
    // The same for `perKind` markdowns of each kind (600: 5).
    static std::string MarkdownDesc(int id, int perKind);
    // The table of the markdown reports of the 600, 750 and 770.
    static TTableDef MarkdownTable();
};

// "Hourly": one record a half hour of the day.
inline constexpr TSharpRptSpec kEcrRptSharp750HourlySpec("Hourly", 97, "60", kBase, kBase,
                                                         "TfrmEcrRptOptSharp750NoArea2",
                                                         "TQrEcrRptSharp750Hourly");
class tEcrRptSharp750Hourly : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750HourlySpec> {
public:
    TTableDef TableDefinition() const override { return HourlyTable(); }
    const TRecordLayout* RecordLayout() const override { return HourlyLayout(); }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    // The table and record of the hourly reports of the 750 and the 600.
    static TTableDef HourlyTable();
    static const TRecordLayout* HourlyLayout();
    // "Poll Id", and "Hour" from the decoded "Period": period 1 starts at
    // midnight, each period half an hour.
    static void SetPollAndHour(tEcrRpt& rpt, TDataSet& ds);
};

// "Hourly Group": the hourly totals of each PLU hourly group; the group number
// is the first-block value of the header block before the records.
inline constexpr TSharpRptSpec kEcrRptSharp750HourlyGrpSpec("Hourly Group", 98, "29", kBase,
                                                            "tEcrRptSharp750HrGp",
                                                            "TfrmEcrRptOptSharp750NoArea2",
                                                            "TQrEcrRptSharp750HourlyGrp");
class tEcrRptSharp750HourlyGrp : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750HourlyGrpSpec> {
public:
    TTableDef TableDefinition() const override { return HourlyGroupTable(4); }
    // The table of the hourly-group reports of the 600, 750 and 770, its primary
    // key over the first `keyFields` fields.
    static TTableDef HourlyGroupTable(int keyFields);
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable hourlyGrp_{"tEcrPrgSharp750PLUHourlyGrp"};
};

// ---- The other reports ---------------------------------------------------------------------

// "Drive Thru": the drive-thru orders, 94-character records whose data number
// says what they hold: the opening (1), the totals (6) or an item line (200).
inline constexpr TSharpRptSpec kEcrRptSharp750DrvThruSpec("Drive Thru", 147, "85", "800000000000", kBase,
                                                          "TfrmEcrRptOptSharp750NoArea2NoZero",
                                                          "TQrEcrRptSharp750DrvThru", 94);
class tEcrRptSharp750DrvThru : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750DrvThruSpec> {
public:
    TTableDef TableDefinition() const override { return DrvThruTable(); }
    // The table of the drive-thru reports of the 750 and the 3300.
    static TTableDef DrvThruTable();
    // A whole number of hundredths rounded to a whole number, a half to the even neighbour.
    static int64_t RoundHundredths(int64_t hundredths);
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;

    // The model's PLU table, opened on the first record when the model has it.
    TRptPrgTable PLUPrg{"tEcrPrgSharp750PLU002"};
};

// "Drive Thru Closed": the check code is read at offset 54; the totals and item
// lines of a check carry the code and server of the opening record before them,
// kept from one poll to the next on the same object.
inline constexpr TSharpSqlLists kEcrRptSharp750DrvThruClsdSql{
    "Server;Data Num;Rec Num", "Server;Data Num;Amount;Quantity;Rec Num", "Amount;Quantity"};
inline constexpr TSharpRptSpec kEcrRptSharp750DrvThruClsdSpec("Drive Thru Closed", 148, "87", kBase,
                                                              "tEcrRptSharp750DrvCld", kBase,
                                                              "TQrEcrRptSharp750DrvThruClsd", 0,
                                                              &kEcrRptSharp750DrvThruClsdSql);
class tEcrRptSharp750DrvThruClsd : public TSharpRpt<tEcrRptSharp750DrvThru, kEcrRptSharp750DrvThruClsdSpec> {
public:
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    int64_t CurrentCheck() const { return check_; }
    int64_t CurrentServer() const { return server_; }

private:
    int64_t check_ = 0;
    int64_t server_ = 0;
};

// The employee-sales record of the 750, 3300 and 770, named `name`: the number,
// the quantity in tenths and the amount in thousandths.
TRecordLayout Sharp750EmplSlsLayout(const std::string& name);
// The employee-sales table of the 3300 and 770: the 750's fields with the
// record number, data code and date.
TTableDef SharpEmplSlsRecNumTable();

// "Employee Sales": two records an employee; the second of each pair gives the row.
inline constexpr TSharpRptSpec kEcrRptSharp750EmplSlsSpec("Employee Sales", 92, kBase, "800000000000", kBase,
                                                          "TfrmEcrRptOptSharp750NoArea1NoZNoZero",
                                                          "TQrEcrRptSharp750EmplSls", 40);
class tEcrRptSharp750EmplSls : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750EmplSlsSpec> {
public:
    std::string GetRjeCode() const override { return Opts[5] == 0 ? "58" : "59"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Time": the punches of each employee, numbered from 0 per employee,
// named from the employee and job-location tables.
inline constexpr TSharpRptSpec kEcrRptSharp750EmplTimSpec("Employee Time", 93, "55", "800000000000", kBase,
                                                          "TfrmEcrRptOptSharp750EmplTime",
                                                          "TQrEcrRptSharp750EmplTim", 38);
class tEcrRptSharp750EmplTim : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750EmplTimSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // "Time-Out", "Time-In", "Brk-In", "Brk-Out" for punch kinds 0 to 3, else empty.
    static std::string PunchText(int64_t kind);
    // The numeric fields of a punch (750 and 3300); the employee's first record carries none of them.
    static const TRecordLayout* PunchLayout();
    // The rest of a punch of the 750 or the 3300 at `rec`, after PunchLayout: its
    // kind, date, time and edited time, and the job's name from `jobs`.
    static void PunchToRec(tEcrRptSharp750& rpt, TDataSet& ds, const tEcrBuf& buf, int rec, TTable* jobs);

    TRptPrgTable EmployeePrg{"tEcrPrgSharp750Employee"};
    TRptPrgTable JobPrg{"tEcrPrgSharp750JobLocTbl"};

private:
    int entry_ = 0;
};

// "GLU": the guest look-up checks; its date is a date value written as short-date text.
inline constexpr TSharpRptSpec kEcrRptSharp750GluSpec("GLU", 145, "80", "800000000000", kBase,
                                                      "TfrmEcrRptOptSharp750NoArea2NoZero",
                                                      "TQrEcrRptSharp600GLU", 94);
class tEcrRptSharp750Glu : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750GluSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;
};

inline constexpr TSharpRptSpec kEcrRptSharp750GluClsdSpec("Glu Closed", 146, "82", kBase, kBase, kBase,
                                                          "TQrEcrRptSharp750GLU");
class tEcrRptSharp750GluClsd : public TSharpRpt<tEcrRptSharp750Glu, kEcrRptSharp750GluClsdSpec> {};

// Known to the object stream only; no model lists it.
class tEcrRptSharp750Ingrdnt : public tEcrRptSharp750 {};

// "Ingredient Stock": the stock of each recipe ingredient.
inline constexpr TSharpRptSpec kEcrRptSharp750IngrdntStckSpec("Ingredient Stock", 23, "75", kBase,
                                                              "tEcrRptSharp750IgdStk",
                                                              "TfrmEcrRptOptSharp750NoArea2NoZNoZero",
                                                              "TQrEcrRptSharp750IngrdntStck", 28);
class tEcrRptSharp750IngrdntStck : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750IngrdntStckSpec> {
public:
    std::string GetCode3() const override { return StandAlone() ? "140000000000" : "101000000000"; }
    const char* ConsldtRange() const override { return "000001-999999"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU": the sales of each PLU at each price level; the register lists the PLUs
// of each level in ascending order, so a number not above the last starts the next level.
inline constexpr TSharpRptSpec kEcrRptSharp750PluSpec("PLU", 17, "20", kBase, kBase, kBase,
                                                      "TQrEcrRptSharp750PLU");
class tEcrRptSharp750Plu : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750PluSpec> {
public:
    tEcrRptSharp750Plu(); // option 8 is 1: the link's PLU-type report
    std::string GetCode3() const override;
    int GetPrgRecSize() const override { return FieldWidth[4] + 24; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The register's PLU text is wider than 16 bytes (file allocation row 17, "Field 04"):
    // the PLU table then holds a price name for each level. Read once, on first use.
    bool SeveralPriceNames();

    TRptPrgTable SrvPrg{"tEcrPrgSharp750Srv"};
    TRptPrgTable PluPrg{"tEcrPrgSharp750PLU002"};
    TRptPrgTable DescPrg{"tEcrPrgSharp750FileAlloc"};

private:
    int severalPriceNames_ = -1; // -1 not read yet
    bool fractional_ = false;
    double lastPlu_ = -1;
    int16_t level_ = 1;
};

// "PLU Stock": the stock of each PLU; stand-alone or register 1 brings the
// minimum stock as well.
inline constexpr TSharpRptSpec kEcrRptSharp750PluStckSpec("PLU Stock", 17, "24", kBase, kBase,
                                                          "TfrmEcrRptOptSharp750NoArea2NoZNoZero",
                                                          "TQrEcrRptSharp750PLUStck");
class tEcrRptSharp750PluStck : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750PluStckSpec> {
public:
    std::string GetCode3() const override {
        return StandAloneOrRegister1() ? "140000000000" : "101000000000";
    }
    int GetPrgRecSize() const override { return FieldWidth[4] + (StandAloneOrRegister1() ? 22 : 24); }
    bool StandAloneOrRegister1() const { return StandAlone() || (Opts[7] & 4) != 0; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// The consolidation lists of the server reports (600, 750, 770).
inline constexpr TSharpSqlLists kSharpServerSqlLists{"Clerk;Func No;Desc",
                                                     "Clerk;Func No;Desc;Amount;Quantity", "Amount;Quantity"};

// "Server": the financial totalisers of each server; the n-th server's block
// (opened by function 4097) belongs to the n-th row of the Server table.
inline constexpr TSharpRptSpec kEcrRptSharp750SrvrSpec("Server", 82, "40", kBase, kBase,
                                                       "TfmEcrRptOptSharp750Srvr", "TQrEcrRptSharp750Srvr",
                                                       20, &kSharpServerSqlLists);
class tEcrRptSharp750Srvr : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750SrvrSpec> {
public:
    bool RangeByArea() const override { return true; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The function number that opens a server's totals.
    static constexpr int kServerStart = 0x1001;
    // The server of the n-th server's totals (750 and 770): the "Server Code" of
    // the n-th row of `servers`; without that row, n itself.
    static int ServerOfRun(TTable* servers, int n);

private:
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable server_{"tEcrPrgSharp750Server"};
    int counter_ = 0;
};

// Known to the object stream only; no model lists it.
class tEcrRptSharp750SrvrTrans : public tEcrRptSharp750 {};

// The name tables a transaction-log printout reads: the employees of a register
// class and the servers. Null where the report's model has no such table.
class TTLogNameSource {
public:
    virtual ~TTLogNameSource() = default;
    virtual TTable* EmployeeNames(const std::string& ecrClass) = 0;
    virtual TTable* ServerNames() = 0;
};

// The record layouts of the transaction-log kinds, each named `name` and its
// kind ("T-LOG PLU"); the one without fields is named `name` alone.
struct TSharp750TLogLayouts {
    explicit TSharp750TLogLayouts(const std::string& name);
    TRecordLayout header, dept, plu, itemRate, itemDisc, amountF2F3, amountF2, amount, nonAdd, raEmpl, none;
};

// The table of the 750's transaction log: one row a journal record.
TTableDef Sharp750TLogTableDef();

// "T-LOG": the register's electronic journal, one 52-character record a journal
// line whose first four digits give its record type; every type becomes one row
// of a single wide table, named from the model's PLU and department tables.
inline constexpr TSharpRptSpec kEcrRptSharp750TLogSpec("T-LOG", 136, kBase, kBase, kBase,
                                                       "TfrmEcrRptOptSharp750TLog", "TQrEcrRptSharp750TLog",
                                                       52);
class tEcrRptSharp750TLog : public TSharpRpt<tEcrRptSharp750, kEcrRptSharp750TLogSpec>,
                            public TTLogNameSource {
public:
    // The remote job runs only after a reset.
    std::string GetRjeCode() const override { return Opts[5] == 1 ? "5999" : ""; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;

    // The "Descriptor" of a record type; empty for a type without one. Change
    // records (1501..1508) take their kind from `changeKind`, the digits at 48.
    static std::string Descriptor(int recType, int64_t changeKind = 0);

    // The printout's name tables: the employees of a 750-family register class
    // (tenth character "7") or else of the 3300, and the servers. Null when the
    // model has no such program.
    TTable* EmployeeNames(const std::string& ecrClass) override;
    TTable* ServerNames() override;

    TRptPrgTable EmpDescPrg{"tEcrPrgSharp750Employee"};
    TRptPrgTable SrvDescPrg{"tEcrPrgSharp750Server"};
    TRptPrgTable Emp3300DescPrg{"tEcrPrgSharp3300Employee"};

private:
    // The 3300's tables on a 3300, else the 750's; chosen on the first record.
    TRptPrgTable* Plus();
    TRptPrgTable* Depts();
    TRptPrgTable plu750_{"tEcrPrgSharp750PLU002"}, plu3300_{"tEcrPrgSharp3300PLU"};
    TRptPrgTable dept750_{"tEcrPrgSharp750Dept"}, dept3300_{"tEcrPrgSharp3300Dept"};
};

} // namespace ecr
