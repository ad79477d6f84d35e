#pragma once
// The 750's departments (whole, append and changes only), direct keys,
// employees, printers and servers.
#include "models/sharp750/EcrPrgSharp750.h"

#include <string>

namespace ecr {

// ---- departments -----------------------------------------------------------

// The register's file 1: one record a department. The descriptor's width is
// the file's fifth field width (32 characters until the register's own value
// arrives with a file-allocation record or a received header), so the record
// is 32 characters plus that width. A received record is stamped as added and
// modified one minute before the receive, seconds dropped.
class tEcrPrgSharp750Dept : public tEcrPrgSharp750 {
public:
    // Width slot of the descriptor.
    static constexpr int kDescriptorWidth = 4;

    tEcrPrgSharp750Dept();

    std::string PrgName() const override { return "Department"; }
    uint8_t PrgCode() const override { return 1; }
    tEcrPrgCapSet PrgCapSet() const override;
    std::string GetPrgRjeCode() const override { return "4100"; }
    std::string TableName() const override { return "tEcrPrgSharp750Dept"; }
    std::string GetFormClass() const override { return "TFrmEcrPrgSharp750DeptGrd"; }
    std::string GetDetailForm() const override { return "TfrmEcrPrgSharp750Dept"; }
    std::string GetGrdRptForm() const override { return "TfrmEcrPrgSharp750DeptQr"; }
    // The owner's BlkMaxBytes div PrgRecSize.
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    int GetPrgRecSize() const override { return tEcrPrgSharp::GetPrgRecSize(); }

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The layout's decoding, then the receive stamps.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The stamp of a received department: now with the seconds dropped, less one minute.
TDateTime DeptReceiveStamp(TDateTime now);

// The whole department table sent as an append.
class tEcrPrgSharp750DeptAppend : public tEcrPrgSharp750Dept {
public:
    std::string PrgName() const override { return "Dept Append"; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend}; }
    std::string GetPrgRjeCode() const override { return "5100"; }
};

// Sends only the departments modified since the table last went to or came
// from the register: later than this program's last send, the whole table's
// last send and receive and the append's last send.
class tEcrPrgSharp750DeptCO : public tEcrPrgSharp750DeptAppend {
public:
    std::string PrgName() const override { return "Dept. Changes Only"; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgNotSendAll}; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;

    // The moment a row must be modified after to be sent.
    TDateTime ChangedSince() const;

private:
    void FindPrograms();
    bool looked_ = false;
    tEcrPrg* dept_ = nullptr;   // the owning model's, not owned
    tEcrPrg* co_ = nullptr;     // the owning model's, not owned
    tEcrPrg* append_ = nullptr; // the owning model's, not owned
};

// ---- direct keys -----------------------------------------------------------

// One record a key that rings up a department or up to five PLUs. The mark of
// level 1 tells the kind: FE a department, FF an unused key, else PLU codes.
class tEcrPrgSharp750DirectKey : public tEcrPrgSharp750 {
public:
    static constexpr int kRecSize = 32;

    std::string PrgName() const override { return "Direct Key"; }
    uint8_t PrgCode() const override { return 179; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    int GetPrgRecSize() const override { return kRecSize; }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    std::string GetPrgRjeCode() const override { return "4219"; }
    std::string GetFormClass() const override { return kGridForm; }
    std::string GetDetailForm() const override { return "TFrmEcrPrgSharp750DirectKey"; }
    std::string GetGrdRptForm() const override { return "TfrmEcrPrgSharp750DirectKeyQr"; }

    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The levels hold what the key's kind writes; where the row is not known,
    // the widest of the kinds.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};

// ---- employees -------------------------------------------------------------

class tEcrPrgSharp750Employee : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "Employee"; }
    uint8_t PrgCode() const override { return 91; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    int GetPrgRecSize() const override { return tEcrPrgSharp::GetPrgRecSize(); }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    std::string GetPrgRjeCode() const override { return {}; }
    std::string GetFormClass() const override { return kGridForm; }
    std::string GetDetailForm() const override { return "TFrmEcrPrgSharp750Employee"; }
    std::string GetGrdRptForm() const override { return "TfrmEcrPrgSharp750EmployeeQr"; }
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// ---- printers --------------------------------------------------------------

// The printers of a register, kept here only: no capabilities, no record image.
class tEcrPrgSharp750Prntr : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "Printer Programming"; }
    uint8_t PrgCode() const override { return 0; }
    tEcrPrgCapSet PrgCapSet() const override { return {}; }
    int GetPrgRecSize() const override { return 0; }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    std::string GetPrgRjeCode() const override { return {}; }
    std::string TableName() const override { return "EcrPrgSharp750Printer"; }
    std::string GetFormClass() const override { return "TFrmEcrPrgSharp750Prntr"; }
    std::string GetDetailForm() const override { return {}; }
    std::string GetGrdRptForm() const override { return {}; }

    TTableDef TableDefinition() const override;
    // A new table stays empty: there is no image to decode.
    void InitTable(TTable&) override {}
};

// ---- servers ---------------------------------------------------------------

class tEcrPrgSharp750Server : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "Server"; }
    uint8_t PrgCode() const override { return 81; }
    tEcrPrgCapSet PrgCapSet() const override;
    int GetPrgRecSize() const override { return tEcrPrgSharp::GetPrgRecSize(); }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    std::string GetPrgRjeCode() const override { return {}; }
    std::string TableName() const override { return "tEcrPrgSharp750Server"; }
    std::string GetFormClass() const override { return kGridForm; }
    std::string GetDetailForm() const override { return "TFrmEcrPrgSharp750Server"; }
    std::string GetGrdRptForm() const override { return "TFrmEcrPrgSharp750ServerQr"; }
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The server table sent whole as an append (and so in the send-all list).
class tEcrPrgSharp750ServerAppend : public tEcrPrgSharp750Server {
public:
    std::string PrgName() const override { return "Server Append"; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend}; }
};

} // namespace ecr
