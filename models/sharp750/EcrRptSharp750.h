#pragma once
#include "core/framework/sharp/EcrRptSharp.h"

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

// The logical field of the first row of a model's program ("Fractional
// Quantity" of the system options); `dflt` when the program, its table or the
// field is missing.
bool FirstRowFlag(TRptPrgTable& prg, const tEcr* model, const char* field, bool dflt);

// The base of every Sharp 750 report: 13 characters of a data block are not
// records, and the poll's row of all polls carries the Z counter from the
// model's Z-counter table and the register selection as text.
class tEcrRptSharp750 : public tEcrRptSharp {
public:
    // Characters of a received data block that are not records: 10 before, 3 after.
    static constexpr int kBlockOverhead = 13;

    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp750"; }
    // The base values, then "Z Counter", "Misc Data 1" to "Misc Data 3" and, for a
    // transaction report polled from more than the stand-alone register, "Misc Info 2" -13.
    TAllPollsRowValues AllPollsValues() override;

    // Opts[7] bit 0 (stand-alone register) set, or no register bit at all.
    bool StandAlone() const;
    // "Stand Alone Register", "All Registers" or the selected register numbers,
    // each followed by three blanks.
    std::string RegisterText() const;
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
class tEcrRptSharp750Daily : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Daily Net"; }
    uint8_t RptCode() const override { return 113; }
    std::string GetRjeCode() const override { return "70"; }
    std::string GetCode3() const override;
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea1NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Daily"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Transactions": one record a financial totaliser, named from the function
// texts; the poll's first record brings the three grand totals before it.
class tEcrRptSharp750Trans : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Transactions"; }
    uint8_t RptCode() const override { return 49; }
    std::string GetRjeCode() const override { return "30"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Trans"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    // The three grand-total rows, the first in the row the base prepared.
    void AddGrandTotals(TDataSet& ds);
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable srv_{"tEcrPrgSharp750Srv"};
};

// "Department": one record a department, its text over width slot 4.
class tEcrRptSharp750Dept : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Department"; }
    uint8_t RptCode() const override { return 1; }
    std::string GetRjeCode() const override { return "10"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Dept"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable SrvPrg{"tEcrPrgSharp750Srv"};

private:
    bool fractional_ = false;
};

// "Dept. Markdown": the department lines of each of the 18 markdowns, one data
// block a markdown; the record is as long as all the widths together.
class tEcrRptSharp750DeptMrkDwn : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Dept. Markdown"; }
    uint8_t RptCode() const override { return 2; }
    std::string GetRjeCode() const override { return "19"; }
    std::string TableName() const override { return "tEcrRptSharp750DptMdn"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750DeptMrkDwn"; }
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // "Item (-) 1" .. "Item (-) 9" for 1..9, "Item % 1" .. "Item % 9" for 10..18, else empty.
    static std::string MarkdownDesc(int id);
};

// "Hourly": one record a half hour of the day.
class tEcrRptSharp750Hourly : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Hourly"; }
    uint8_t RptCode() const override { return 97; }
    std::string GetRjeCode() const override { return "60"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Hourly"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Hourly Group": the hourly totals of each PLU hourly group; the group number
// is the first-block value of the header block before the records.
class tEcrRptSharp750HourlyGrp : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Hourly Group"; }
    uint8_t RptCode() const override { return 98; }
    std::string GetRjeCode() const override { return "29"; }
    std::string TableName() const override { return "tEcrRptSharp750HrGp"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750HourlyGrp"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable hourlyGrp_{"tEcrPrgSharp750PLUHourlyGrp"};
};

// ---- The other reports ---------------------------------------------------------------------

// "Drive Thru": the drive-thru orders, 94-character records whose data number
// says what they hold: the opening (1), the totals (6) or an item line (200).
class tEcrRptSharp750DrvThru : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Drive Thru"; }
    uint8_t RptCode() const override { return 147; }
    std::string GetRjeCode() const override { return "85"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750DrvThru"; }
    int GetPrgRecSize() const override { return 94; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;

    // The model's PLU table, opened on the first record when the model has it.
    TRptPrgTable PLUPrg{"tEcrPrgSharp750PLU002"};
};

// "Drive Thru Closed": the check code is read at offset 54; the totals and item
// lines of a check carry the code and server of the opening record before them,
// kept from one poll to the next on the same object.
class tEcrRptSharp750DrvThruClsd : public tEcrRptSharp750DrvThru {
public:
    std::string GetRptName() const override { return "Drive Thru Closed"; }
    uint8_t RptCode() const override { return 148; }
    std::string GetRjeCode() const override { return "87"; }
    std::string TableName() const override { return "tEcrRptSharp750DrvCld"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750DrvThruClsd"; }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    int64_t CurrentCheck() const { return check_; }
    int64_t CurrentServer() const { return server_; }

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

private:
    int64_t check_ = 0;
    int64_t server_ = 0;
};

// "Employee Sales": two records an employee; the second of each pair gives the row.
class tEcrRptSharp750EmplSls : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Employee Sales"; }
    uint8_t RptCode() const override { return 92; }
    std::string GetRjeCode() const override { return Opts[5] == 0 ? "58" : "59"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea1NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750EmplSls"; }
    int GetPrgRecSize() const override { return 40; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Time": the punches of each employee, numbered from 0 per employee,
// named from the employee and job-location tables.
class tEcrRptSharp750EmplTim : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Employee Time"; }
    uint8_t RptCode() const override { return 93; }
    std::string GetRjeCode() const override { return "55"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750EmplTime"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750EmplTim"; }
    int GetPrgRecSize() const override { return 38; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // "Time-Out", "Time-In", "Brk-In", "Brk-Out" for punch kinds 0 to 3, else empty.
    static std::string PunchText(int64_t kind);

    TRptPrgTable EmployeePrg{"tEcrPrgSharp750Employee"};
    TRptPrgTable JobPrg{"tEcrPrgSharp750JobLocTbl"};

private:
    int entry_ = 0;
};

// "GLU": the guest look-up checks; its date is a date value written as short-date text.
class tEcrRptSharp750Glu : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "GLU"; }
    uint8_t RptCode() const override { return 145; }
    std::string GetRjeCode() const override { return "80"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600GLU"; }
    int GetPrgRecSize() const override { return 94; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;
};

class tEcrRptSharp750GluClsd : public tEcrRptSharp750Glu {
public:
    std::string GetRptName() const override { return "Glu Closed"; }
    uint8_t RptCode() const override { return 146; }
    std::string GetRjeCode() const override { return "82"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750GLU"; }
};

// Known to the object stream only; no model lists it.
class tEcrRptSharp750Ingrdnt : public tEcrRptSharp750 {};

// "Ingredient Stock": the stock of each recipe ingredient.
class tEcrRptSharp750IngrdntStck : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Ingredient Stock"; }
    uint8_t RptCode() const override { return 23; }
    std::string GetRjeCode() const override { return "75"; }
    std::string GetCode3() const override { return StandAlone() ? "140000000000" : "101000000000"; }
    std::string TableName() const override { return "tEcrRptSharp750IgdStk"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750IngrdntStck"; }
    int GetPrgRecSize() const override { return 28; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU": the sales of each PLU at each price level; the register lists the PLUs
// of each level in ascending order, so a number not above the last starts the next level.
class tEcrRptSharp750Plu : public tEcrRptSharp750 {
public:
    tEcrRptSharp750Plu(); // option 8 is 1: the link's PLU-type report
    std::string GetRptName() const override { return "PLU"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "20"; }
    std::string GetCode3() const override;
    std::string GetQrClass() const override { return "TQrEcrRptSharp750PLU"; }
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
class tEcrRptSharp750PluStck : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "PLU Stock"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "24"; }
    std::string GetCode3() const override {
        return StandAloneOrRegister1() ? "140000000000" : "101000000000";
    }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750PLUStck"; }
    int GetPrgRecSize() const override { return FieldWidth[4] + (StandAloneOrRegister1() ? 22 : 24); }
    bool StandAloneOrRegister1() const { return StandAlone() || (Opts[7] & 4) != 0; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Server": the financial totalisers of each server; the n-th server's block
// (opened by function 4097) belongs to the n-th row of the Server table.
class tEcrRptSharp750Srvr : public tEcrRptSharp750 {
public:
    std::string GetRptName() const override { return "Server"; }
    uint8_t RptCode() const override { return 82; }
    std::string GetRjeCode() const override { return "40"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp750Srvr"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Srvr"; }
    int GetPrgRecSize() const override { return 20; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The function number that opens a server's totals.
    static constexpr int kServerStart = 0x1001;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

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

// "T-LOG": the register's electronic journal, one 52-character record a journal
// line whose first four digits give its record type; every type becomes one row
// of a single wide table, named from the model's PLU and department tables.
class tEcrRptSharp750TLog : public tEcrRptSharp750, public TTLogNameSource {
public:
    std::string GetRptName() const override { return "T-LOG"; }
    uint8_t RptCode() const override { return 136; }
    // The remote job runs only after a reset.
    std::string GetRjeCode() const override { return Opts[5] == 1 ? "5999" : ""; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750TLog"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750TLog"; }
    int GetPrgRecSize() const override { return 52; }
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
