#pragma once
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// "GLU": the open checks kept under GLU codes: a header record (date, time,
// machine, server), item records (200) and a check total (6) a check.
class tEcrRptSharp600Glu : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "GLU"; }
    uint8_t RptCode() const override { return 145; }
    std::string GetRjeCode() const override { return "80"; }
    // The stand-alone register, or all or chosen registers.
    std::string GetCode3() const override { return StandAlonePoll() ? "800000000000" : "801000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoArea2NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600GLU"; }
    int GetPrgRecSize() const override { return 118; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

protected:
    // "Poll Id", "Rec Num" and "GLU Code" of every record.
    void CommonFields(TDataSet& ds, const tEcrBuf& buf, int index, int rec);
};

// "GLU Closed": the closed checks, one 292-character record a check.
class tEcrRptSharp600GluClsd : public tEcrRptSharp600Glu {
public:
    std::string GetRptName() const override { return "GLU Closed"; }
    uint8_t RptCode() const override { return 146; }
    std::string GetRjeCode() const override { return "82"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600GLUClsd"; }
    int GetPrgRecSize() const override { return 292; }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Key Capture": what the capture keys collected: a header record (entry 0:
// table, date, time, consecutive number, clerk) and one record an entry.
class tEcrRptSharp600KeyCapture : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Key Capture"; }
    uint8_t RptCode() const override { return 169; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string TableName() const override { return "tEcrRptSharp600KeyCapture"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoArea1_2NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600KeyCapture"; }
    int GetPrgRecSize() const override { return 60; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

    // The printout's name tables: the servers and the capture keys; null without them.
    TTable* ServerNames();
    TTable* CaptureKeyNames();

    // "Inhibit" for 0, "Character" for 2, else "Numeric".
    static std::string EntryType(int64_t type);

private:
    TRptPrgTable servers_{"tEcrPrgSharp600Server"};
    TRptPrgTable captureKeys_{"tEcrPrgSharp600CaptureKey"};
};

} // namespace ecr
