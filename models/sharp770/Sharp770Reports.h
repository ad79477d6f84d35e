#pragma once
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
class tEcrRptSharp770DeptMrkDwn : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "Dept. Markdown"; }
    uint8_t RptCode() const override { return 2; }
    std::string TableName() const override { return "tEcrRptSharp770DptMdn"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750DeptMrkDwn"; }
    int GetPrgRecSize() const override { return FieldWidth[4] + 18; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Drive Thru": 94-character records whose data number says what they hold:
// the opening (1), the totals (6) or anything else (the code and number only).
class tEcrRptSharp770DrvThru : public tEcrRptSharp770 {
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
    // Printed titled with the report's name.
    void Present(bool preview, int pollId) override;
};

// "Drive Thru Closed": 480-character records of the closed checks.
class tEcrRptSharp770DrvThruClsd : public tEcrRptSharp770DrvThru {
public:
    std::string GetRptName() const override { return "Drive Thru Closed"; }
    uint8_t RptCode() const override { return 148; }
    std::string GetRjeCode() const override { return "87"; }
    std::string TableName() const override { return "tEcrRptSharp770DrvCld"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp770ClsdDrvThru"; }
    int GetPrgRecSize() const override { return 480; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
};

// "Employee Sales": two records an employee; the second of each pair gives the row.
class tEcrRptSharp770EmplSls : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "Employee Sales"; }
    uint8_t RptCode() const override { return 92; }
    std::string GetRjeCode() const override { return "58"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea1"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300EmplSls"; }
    int GetPrgRecSize() const override { return 40; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Time": each employee's summary (entry 0), then its clock entries,
// named from the 770 employee and job-location tables.
class tEcrRptSharp770EmplTim : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "Employee Time"; }
    uint8_t RptCode() const override { return 93; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp3300EmplTime"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp770EmplTim"; }
    int GetPrgRecSize() const override { return 56; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable EmployeePrg{"tEcrPrgSharp770Employee"};
    TRptPrgTable JobPrg{"tEcrPrgSharp770JobLocTbl"};

private:
    int entry_ = 0;
};

// "GLU": the guest look-up checks.
class tEcrRptSharp770Glu : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "GLU"; }
    uint8_t RptCode() const override { return 145; }
    std::string GetRjeCode() const override { return "80"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp770GLU"; }
    int GetPrgRecSize() const override { return 94; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

protected:
    // The fields common to both kinds; answers "Data Num".
    int64_t DecodeHead(TDataSet& ds, const tEcrBuf& buf, int index, int off);
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
};

// "GLU Closed": 160-character records; item lines (200) carry a PLU, a quantity and a unit amount.
class tEcrRptSharp770GluClsd : public tEcrRptSharp770Glu {
public:
    std::string GetRptName() const override { return "GLU Closed"; }
    uint8_t RptCode() const override { return 146; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750GLU"; }
    int GetPrgRecSize() const override { return 160; }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Hourly Group": the hourly totals of each PLU hourly group; the group number
// is the first-block value of the header block before the records.
class tEcrRptSharp770HourlyGrp : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "Hourly Group"; }
    uint8_t RptCode() const override { return 98; }
    std::string GetRjeCode() const override { return "29"; }
    std::string TableName() const override { return "tEcrRptSharp770HlyGp"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750HourlyGrp"; }
    int GetPrgRecSize() const override { return 20; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable hourlyGrp_{"tEcrPrgSharp750PLUHourlyGrp"};
};

// "Ingredient Stock": the stock of each recipe ingredient.
class tEcrRptSharp770IngrdntStck : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "Ingredient Stock"; }
    uint8_t RptCode() const override { return 23; }
    std::string GetRjeCode() const override { return "75"; }
    std::string GetCode3() const override { return "140000000000"; }
    std::string TableName() const override { return "tEcrRptSharp770IgtStk"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750IngrdntStck"; }
    int GetPrgRecSize() const override { return 28; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU": the sales of each PLU at each price level; a PLU number not above the
// previous one starts the next level (at most 5).
class tEcrRptSharp770Plu : public tEcrRptSharp770 {
public:
    tEcrRptSharp770Plu(); // option 8 is 1: the link's PLU-type report
    std::string GetRptName() const override { return "PLU"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "20"; }
    // Reads the PLU file's allocation: the amounts follow the PLU number when
    // "Field 03" is at least 4 (pattern "010001000100", else none); several price
    // names when "Field 04" is above 16.
    std::string GetCode3() const override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp750"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp770PLU"; }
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
class tEcrRptSharp770PluStck : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "PLU Stock"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetCode3() const override { return "140000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp750NoArea2NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750PLUStck"; }
    int GetPrgRecSize() const override { return FieldWidth[0] + FieldWidth[4]; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Server": the financial totalisers of each server; function 4097 opens the
// next server, which is the n-th row of the 770 Server table.
class tEcrRptSharp770Srvr : public tEcrRptSharp770 {
public:
    static constexpr int kServerStart = 0x1001;
    std::string GetRptName() const override { return "Server"; }
    uint8_t RptCode() const override { return 82; }
    std::string GetRjeCode() const override { return "40"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp770Srvr"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Srvr"; }
    int GetPrgRecSize() const override { return 22; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

private:
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable server_{"tEcrPrgSharp770Server"};
    int counter_ = 0;
};

// "Transactions": one record a financial totaliser, named from the function
// texts; the poll's first data record brings the four grand totals before it.
class tEcrRptSharp770Trans : public tEcrRptSharp770 {
public:
    std::string GetRptName() const override { return "Transactions"; }
    uint8_t RptCode() const override { return 49; }
    std::string GetRjeCode() const override { return "30"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp750"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Trans"; }
    int GetPrgRecSize() const override { return 22; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void AddGrandTotals(TDataSet& ds);
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
};

// "T-LOG": the journal lines, one 52-character record each, told apart by the
// record type in their first four characters (A to F counting 10 to 15, so
// A001 is 10001). Each row keeps the record's raw characters in "Label".
class tEcrRptSharp770TLog : public tEcrRptSharp770, public TTLogNameSource {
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
