#pragma once
// A small Sharp register model for the link's end-to-end runs: a "750" with a
// block of 36 characters, a pattern length of 12 and a 120-character "/HDR1/"
// header, and a few programming tables whose record images are declared as
// layouts. Tables open with the header block (block 0 on a send, the first
// block received), then data blocks of an eight-character prefix (block
// number, "000", the last-block mark) followed by whole records. The
// system-parameter and direct-key tables carry the class names the link looks
// for. Not part of the product.
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/EcrSharp.h"

#include <string>

namespace ecr::test {

class tEcrSharpLinkModel : public tEcrSharp {
public:
    tEcrSharpLinkModel();
    std::string ModelName() const override { return "750"; }
    // The 750's consolidation range.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.consldtRange = "000001-999999";
        return codes;
    }
    std::int16_t BlkMaxBytes() const override { return 36; }
    std::int16_t PtrnStrLen() const override { return 12; }
    int GetNumOfHeaderBytes() const override { return 120; }
    // The Sharp link, as the program's Sharp models answer it.
    TdmCommBase* NewCommModule(QObject* owner) override { return NewSharpCommModule(*this, owner); }
    // As the 750 reads them: its system parameters, grand totals and Z counters.
    bool ReadInlineSettings(bool& inlineSystem, int& broadcast) override {
        return ReadServerInlineSettings(*this, "tEcrPrgSharp750Srv", inlineSystem, broadcast);
    }
    bool ReportInline() override { return ServerInline(*this, "tEcrPrgSharp750Srv"); }
    TReportPreReads ReportPreReads() const override {
        return {"tEcrPrgSharp750GTCnsldt", "tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750ZCounts"};
    }
};

// The block framing shared by the tables below.
class tEcrPrgSharpLinkTbl : public tEcrPrgSharp {
public:
    int GetFirstBlkNo() const override { return 2; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) override;
    void BufToTbl(TDataSet& ds, const tEcrBuf& buf) override;
    void InitTable(TTable&) override {}
};

// "Departments": Dept Num (4 digits), Price (6 digits with sign, hundredths),
// Descriptor (4 characters); two records a block; sent before "Texts".
class tEcrPrgSharpLinkDept : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "Departments"; }
    uint8_t PrgCode() const override { return 0x42; }
    std::string GetPrgRjeCode() const override { return "0142"; }
    TClassRef GetNextSendClass() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Departments Append": the same records, sent with sub-command "00".
class tEcrPrgSharpLinkDeptAppend : public tEcrPrgSharpLinkDept {
public:
    std::string PrgName() const override { return "Departments Append"; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend}; }
    TClassRef GetNextSendClass() const override { return nullptr; }
};

// "Texts": Line (2 digits), Text (8 characters); its next send class is not listed by the model.
class tEcrPrgSharpLinkText : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "Texts"; }
    uint8_t PrgCode() const override { return 0x43; }
    TClassRef GetNextSendClass() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Registered, but listed by no model.
class tEcrPrgSharpLinkUnlisted : public tEcrPrgSharpLinkText {
public:
    std::string PrgName() const override { return "Unlisted"; }
    TClassRef GetNextSendClass() const override { return nullptr; }
};

// The system parameters the inline settings come from: "InLine System", "Broadcast Comm".
class tEcrPrgSharp750Srv : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "System Parameters"; }
    uint8_t PrgCode() const override { return 0x44; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// A direct-key table by the 3300's class name (sub-command "00").
class tEcrPrgSharp3300DirectKey : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "Direct Keys"; }
    bool SendAppends() const override { return true; }
    uint8_t PrgCode() const override { return 0x45; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The inline registers' identifiers: "Register 1" to "Register 16", six characters each.
class tEcrPrgSharp750InlinePreset : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "Inline Preset"; }
    uint8_t PrgCode() const override { return 0x46; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The Z counters received before a reset report: Counter (2 digits), Count (4 digits).
class tEcrPrgSharp750ZCounts : public tEcrPrgSharpLinkTbl {
public:
    std::string PrgName() const override { return "Z Counters"; }
    uint8_t PrgCode() const override { return 0x47; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Daily Report" (code 0x51, remote-job code "51"): after the header block, data
// blocks of an eight-character prefix and records of Line (2 digits) and Amount
// (9 digits with sign, hundredths); every report row carries the poll's "Poll Id".
class tEcrRptSharpLinkDaily : public tEcrRptSharp {
public:
    std::string GetRptName() const override { return "Daily Report"; }
    uint8_t RptCode() const override { return 0x51; }
    std::string GetRjeCode() const override { return "51"; }
    int GetRptBlkAdnlBytes() const override { return 13; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// Registers the model and its tables (idempotent).
void RegisterSharpLinkTestModel();

} // namespace ecr::test
