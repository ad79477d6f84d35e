#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
// The 770's own reports (the transaction log aside).
#include "models/sharp750/EcrRptSharp750.h"
#include "models/sharp770/EcrRptSharp770.h"

#include <cstdint>
#include <string>

namespace ecr {

// "3/7/2001" from two-digit year, month and day; "9:05" from hours and minutes.
std::string Sharp770DateText(int64_t year, int64_t month, int64_t day);
std::string Sharp770TimeText(int64_t hours, int64_t minutes);

// "Dept. Markdown": the department lines of each markdown, two data blocks a markdown.
inline constexpr TSharpRptSpec kEcrRptSharp770DeptMrkDwnSpec("Dept. Markdown", 2, kBase, kBase,
                                                             "tEcrRptSharp770DptMdn",
                                                             "TfrmEcrRptOptSharp750NoZNoZero",
                                                             "TQrEcrRptSharp750DeptMrkDwn");
class tEcrRptSharp770DeptMrkDwn : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770DeptMrkDwnSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidth[4] + 18; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Drive Thru": 94-character records whose data number says what they hold:
// the opening (1), the totals (6) or anything else (the code and number only).
inline constexpr TSharpRptSpec kEcrRptSharp770DrvThruSpec("Drive Thru", 147, "85", "800000000000", kBase,
                                                          "TfrmEcrRptOptSharp750NoArea2NoZero",
                                                          "TQrEcrRptSharp750DrvThru", 94);
class tEcrRptSharp770DrvThru : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770DrvThruSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Printed titled with the report's name.
    void Present(bool preview, int pollId) override;
};

// "Drive Thru Closed": 480-character records of the closed checks.
inline constexpr TSharpSqlLists kEcrRptSharp770DrvThruClsdSql{
    "Rec Num;Bill Code;Car Code;Data Num;Server",
    "Rec Num;Bill Code;Car Code;Data Num;Server;Amount;Quantity", "Amount;Quantity"};
inline constexpr TSharpRptSpec kEcrRptSharp770DrvThruClsdSpec("Drive Thru Closed", 148, "87", kBase,
                                                              "tEcrRptSharp770DrvCld", kBase,
                                                              "TQrEcrRptSharp770ClsdDrvThru", 480,
                                                              &kEcrRptSharp770DrvThruClsdSql);
class tEcrRptSharp770DrvThruClsd : public TSharpRpt<tEcrRptSharp770DrvThru, kEcrRptSharp770DrvThruClsdSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Sales": two records an employee; the second of each pair gives the row.
inline constexpr TSharpRptSpec kEcrRptSharp770EmplSlsSpec("Employee Sales", 92, "58", "800000000000", kBase,
                                                          "TfrmEcrRptOptSharp750NoArea1",
                                                          "TQrEcrRptSharp3300EmplSls", 40);
class tEcrRptSharp770EmplSls : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770EmplSlsSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Time": each employee's summary (entry 0), then its clock entries,
// named from the 770 employee and job-location tables.
inline constexpr TSharpRptSpec kEcrRptSharp770EmplTimSpec("Employee Time", 93, kBase, "800000000000", kBase,
                                                          "TfrmEcrRptOptSharp3300EmplTime",
                                                          "TQrEcrRptSharp770EmplTim", 56);
class tEcrRptSharp770EmplTim : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770EmplTimSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable EmployeePrg{"tEcrPrgSharp770Employee"};
    TRptPrgTable JobPrg{"tEcrPrgSharp770JobLocTbl"};

private:
    int entry_ = 0;
};

// "GLU": the guest look-up checks.
inline constexpr TSharpSqlLists kEcrRptSharp770GluSql{
    "Rec Num;Data Num;GLU Code;Server;Date;Time;PLU Num;Machine;Table",
    "Rec Num;GLU Code;Data Num;Date;Time;Server;PLU Num;Amount;Quantity;Machine;Table", "Amount;Quantity"};
inline constexpr TSharpRptSpec kEcrRptSharp770GluSpec("GLU", 145, "80", "800000000000", kBase,
                                                      "TfrmEcrRptOptSharp750NoArea2NoZero",
                                                      "TQrEcrRptSharp770GLU", 94, &kEcrRptSharp770GluSql);
class tEcrRptSharp770Glu : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770GluSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

protected:
    // The fields common to both kinds; answers "Data Num".
    int64_t DecodeHead(TDataSet& ds, const tEcrBuf& buf, int index, int off);
};

// "GLU Closed": 160-character records; item lines (200) carry a PLU, a quantity and a unit amount.
inline constexpr TSharpRptSpec kEcrRptSharp770GluClsdSpec("GLU Closed", 146, kBase, kBase, kBase, kBase,
                                                          "TQrEcrRptSharp750GLU", 160);
class tEcrRptSharp770GluClsd : public TSharpRpt<tEcrRptSharp770Glu, kEcrRptSharp770GluClsdSpec> {
public:
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Hourly Group": the hourly totals of each PLU hourly group; the group number
// is the first-block value of the header block before the records.
inline constexpr TSharpRptSpec kEcrRptSharp770HourlyGrpSpec("Hourly Group", 98, "29", kBase,
                                                            "tEcrRptSharp770HlyGp",
                                                            "TfrmEcrRptOptSharp750NoArea2",
                                                            "TQrEcrRptSharp750HourlyGrp", 20);
class tEcrRptSharp770HourlyGrp : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770HourlyGrpSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable hourlyGrp_{"tEcrPrgSharp750PLUHourlyGrp"};
};

// "Ingredient Stock": the stock of each recipe ingredient.
inline constexpr TSharpRptSpec kEcrRptSharp770IngrdntStckSpec("Ingredient Stock", 23, "75", "140000000000",
                                                              "tEcrRptSharp770IgtStk",
                                                              "TfrmEcrRptOptSharp750NoArea2NoZNoZero",
                                                              "TQrEcrRptSharp750IngrdntStck", 28);
class tEcrRptSharp770IngrdntStck : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770IngrdntStckSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU": the sales of each PLU at each price level; a PLU number not above the
// previous one starts the next level (at most 5).
inline constexpr TSharpRptSpec kEcrRptSharp770PluSpec("PLU", 17, "20", kBase, kBase, "TfmEcrRptOptSharp750",
                                                      "TQrEcrRptSharp770PLU");
class tEcrRptSharp770Plu : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770PluSpec> {
public:
    tEcrRptSharp770Plu(); // option 8 is 1: the link's PLU-type report
    // Reads the PLU file's allocation: the amounts follow the PLU number when
    // "Field 03" is at least 4 (pattern "010001000100", else none); several price
    // names when "Field 04" is above 16.
    std::string GetCode3() const override;
    int GetPrgRecSize() const override { return FieldWidth[4] + 24; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    bool AmountsFollowNumber() const { return flagA_; }
    bool SeveralPriceNames() const { return flagB_; }

    TRptPrgTable SrvPrg{"tEcrPrgSharp3300Srv"};
    mutable TRptPrgTable DescPrg{"tEcrPrgSharp770FileAlloc"};
    TRptPrgTable PLUPrg{"tEcrPrgSharp770PLU"};

private:
    mutable bool flagA_ = false;
    mutable bool flagB_ = false;
    int level_ = 0;
    int64_t lastPlu_ = 9999999;
};

// "PLU Stock": the stock of each PLU, its name over width slot 4.
inline constexpr TSharpRptSpec kEcrRptSharp770PluStckSpec("PLU Stock", 17, kBase, "140000000000", kBase,
                                                          "TfrmEcrRptOptSharp750NoArea2NoZNoZero",
                                                          "TQrEcrRptSharp750PLUStck");
class tEcrRptSharp770PluStck : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770PluStckSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidth[0] + FieldWidth[4]; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Server": the financial totalisers of each server; function 4097 opens the
// next server, which is the n-th row of the 770 Server table.
inline constexpr TSharpRptSpec kEcrRptSharp770SrvrSpec("Server", 82, "40", kBase, kBase,
                                                       "TfmEcrRptOptSharp770Srvr", "TQrEcrRptSharp750Srvr",
                                                       22, &kSharpServerSqlLists);
class tEcrRptSharp770Srvr : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770SrvrSpec> {
public:
    static constexpr int kServerStart = 0x1001;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable server_{"tEcrPrgSharp770Server"};
    int counter_ = 0;
};

// "Transactions": one record a financial totaliser, named from the function
// texts; the poll's first data record brings the four grand totals before it.
inline constexpr TSharpRptSpec kEcrRptSharp770TransSpec("Transactions", 49, "30", kBase, kBase,
                                                        "TfmEcrRptOptSharp750", "TQrEcrRptSharp750Trans", 22);
class tEcrRptSharp770Trans : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770TransSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void AddGrandTotals(TDataSet& ds);
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
};

// "T-LOG": the journal lines, one 52-character record each, told apart by the
// record type in their first four characters (A to F counting 10 to 15, so
// A001 is 10001). Each row keeps the record's raw characters in "Label".
inline constexpr TSharpRptSpec kEcrRptSharp770TLogSpec("T-LOG", 136, kBase, kBase, kBase,
                                                       "TfrmEcrRptOptSharp750TLog", "TQrEcrRptSharp750TLog",
                                                       52);
class tEcrRptSharp770TLog : public TSharpRpt<tEcrRptSharp770, kEcrRptSharp770TLogSpec>,
                            public TTLogNameSource {
public:
    // The remote job runs only after a reset.
    std::string GetRjeCode() const override { return Opts[5] == 1 ? "5999" : ""; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through the 750's T-LOG printout, titled with the report's name.
    void Present(bool preview, int pollId) override;

    // The printout's name tables: the 770's employees (whatever the register
    // class) and servers; null when the model has none.
    TTable* EmployeeNames(const std::string&) override { return EmpDescPrg.Open(Owner()); }
    TTable* ServerNames() override { return SrvDescPrg.Open(Owner()); }

    TRptPrgTable EmpDescPrg{"tEcrPrgSharp770Employee"};
    TRptPrgTable SrvDescPrg{"tEcrPrgSharp770Server"};

private:
    TRptPrgTable plu_{"tEcrPrgSharp770PLU"};
};

} // namespace ecr
