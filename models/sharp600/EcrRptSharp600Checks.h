#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// "GLU": the open checks kept under GLU codes: a header record (date, time,
// machine, server), item records (200) and a check total (6) a check.
inline constexpr TSharpRptSpec kEcrRptSharp600GluSpec("GLU", 145, "80", kBase, kBase,
                                                      "TfrmEcrRptOptSharp600NoArea2NoZero",
                                                      "TQrEcrRptSharp600GLU", 118);
class tEcrRptSharp600Glu : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600GluSpec> {
public:
    // The stand-alone register, or all or chosen registers.
    std::string GetCode3() const override { return StandAlonePoll() ? "800000000000" : "801000000000"; }
    // A reset job of checks 0001-9999 in table 08.
    void InlineResetFields(std::string& field3, std::string& field5) const override {
        field3 = "0001-9999";
        field5 = "08";
    }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

protected:
    // "Poll Id", "Rec Num" and "GLU Code" of every record.
    void CommonFields(TDataSet& ds, const tEcrBuf& buf, int index, int rec);
};

// "GLU Closed": the closed checks, one 292-character record a check.
inline constexpr TSharpRptSpec kEcrRptSharp600GluClsdSpec("GLU Closed", 146, "82", kBase, kBase, kBase,
                                                          "TQrEcrRptSharp600GLUClsd", 292);
class tEcrRptSharp600GluClsd : public TSharpRpt<tEcrRptSharp600Glu, kEcrRptSharp600GluClsdSpec> {
public:
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Key Capture": what the capture keys collected: a header record (entry 0:
// table, date, time, consecutive number, clerk) and one record an entry.
inline constexpr TSharpRptSpec kEcrRptSharp600KeyCaptureSpec("Key Capture", 169, kBase, "800000000000",
                                                             "tEcrRptSharp600KeyCapture",
                                                             "TfrmEcrRptOptSharp600NoArea1_2NoZNoZero",
                                                             "TQrEcrRptSharp600KeyCapture", 60);
class tEcrRptSharp600KeyCapture : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600KeyCaptureSpec> {
public:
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
