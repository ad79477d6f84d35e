#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <cstdint>
#include <string>

namespace ecr {

// A log record that could not be stored; the message says which step failed.
ECR_DECLARE_EXCEPTION(ETLogRecordError, Exception);

// "T-LOG": the register's transaction log, one 66-character record a step of a
// transaction whose first four digits give its record type; every type becomes
// one row of a single wide table, departments and PLUs named from the 600's
// tables. Prints with the 750's transaction-log printout.
inline constexpr TSharpRptSpec kEcrRptSharp600TLogSpec("T-LOG", 136, kBase, kBase, kBase,
                                                       "TfrmEcrRptOptSharp600TLog", "TQrEcrRptSharp750TLog",
                                                       66);
class tEcrRptSharp600TLog : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600TLogSpec>,
                            public TTLogNameSource {
public:
    // The remote job runs only after a reset.
    std::string GetRjeCode() const override { return Opts[5] == 1 ? "5999" : ""; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through the transaction-log printout titled with the report's name.
    void Present(bool preview, int pollId) override;

    // The record kinds and their "Descriptor" texts.
    enum class TKind {
        None,
        Header,
        Dept,
        Plu,
        Percent,
        Minus,
        AmountF2F3,
        Amount,
        AmountF2,
        Change,
        NonAdd,
        NoSale,
        Employee
    };
    // The kind of a record type and its "Descriptor"; TKind::None for a type not listed.
    static TKind KindOf(int recType, std::string* descriptor = nullptr);

    // The server names of the printout (the 600 Server table); null without one.
    // The 600 log names no employees.
    TTable* ServerNames() override;
    TTable* EmployeeNames(const std::string&) override { return nullptr; }

    TRptPrgTable SrvDescPrg{"tEcrPrgSharp600Server"};

private:
    void DecodeKind(TDataSet& ds, const tEcrBuf& buf, int rec, int recType, TKind kind);
    std::string ItemName(TRptPrgTable& prg, const char* keyField, int64_t key, const char* nameField);
    TRptPrgTable plu_{"tEcrPrgSharp600PLU"};
    TRptPrgTable dept_{"tEcrPrgSharp600Dept"};
};

} // namespace ecr
