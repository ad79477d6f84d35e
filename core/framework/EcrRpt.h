#pragma once
#include "core/framework/EcrFnct.h"
#include "core/framework/TableScan.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TWorkFile;
class tEcrRpt;

// A report that could not be stored.
ECR_DECLARE_EXCEPTION(ERptTransferError, Exception);

// Hand-overs to the application shell, which arrives after the framework. Until
// the shell installs them a polled report is stored but not exported, and a
// poll cannot get a row in the table of all polls.
struct TEcrRptHooks {
    // Appends the All Polls row of a new poll for the report and answers its "Poll Id".
    std::function<int(tEcrRpt&)> AddAllPollsRec;
    // Removes the last poll's All Polls row (and, by cascade, its report rows).
    std::function<void(tEcrRpt&)> DeleteLastPoll;
    // The automatic export of the newest poll: the All Polls export with the file
    // override (AllPollsExportFileOverride) set to the report's FileName.
    std::function<void(tEcrRpt&)> AutoExport;
};
// Installs the hooks; returns the previous ones.
TEcrRptHooks SetEcrRptHooks(TEcrRptHooks hooks);
const TEcrRptHooks& EcrRptHooks();

// The All Polls export's file override: empty except during an automatic export.
std::string& AllPollsExportFileOverride();
// The printouts' zero-skip switch: rows whose tested counts and amounts are null or 0 are left out.
extern bool PrintZeroSkip;
// Who to report a damaged report table to.
extern const char* const SupportContact;

// A report of a register model. A model's report class declares its identity
// (RptCode, RptName), its report table (TableDefinition), its record layout
// (BufToRec, RptBufToTbl), its printout and option dialog by class name and its
// consolidation lists; this base opens the report table (backup copy first),
// decodes a polled work file into it and hands the poll on to export and print.
class tEcrRpt : public tEcrFnct {
public:
    tEcrRpt();
    ~tEcrRpt() override;

    // Consolidation lists of the All Polls browser (field names to group by, to
    // select, to sum); null when the report is not consolidated. Made by the
    // class's list setters on first use.
    const std::vector<std::string>* SQLGroupList();
    const std::vector<std::string>* SQLFieldsList();
    const std::vector<std::string>* SQLSumFieldsList();

    int32_t PollId = 0; // the "Poll Id" of the All Polls row this object added last
    TDateTime LastRead() const { return lastRead_; }
    void SetLastRead(TDateTime v) { lastRead_ = v; }

    // Run settings copied from the action being run; never stored.
    uint8_t AutoReport = 0;
    uint8_t AutoExport = 0;
    uint8_t AppendFile = 0;
    std::string FileName;

    // Identity.
    virtual uint8_t RptCode() const { return 0; }
    virtual std::string GetRptName() const { return "Undefined"; }
    std::string RptName() const { return GetRptName(); }
    virtual std::string GetOptFrmClass() const { return "TfmEcrRptOptNone"; }
    // The printout's registered class name; empty for none.
    virtual std::string GetQrClass() const { return {}; }

    // The report table's Paradox definition (the file name is set by the framework).
    virtual TTableDef TableDefinition() const { return {}; }
    std::string RptTableFileName() const { return TableName() + ".DB"; }
    virtual void DefineRptTable(TTable& table);
    virtual void RptTableRestruct(const std::filesystem::path& folder);
    // The library check; a failure's text is shown and the table still opened.
    virtual void CheckRptTable(const std::filesystem::path& folder);

    // All Polls rows (through the hooks).
    virtual void AddAllPollsRec();
    virtual void DeleteLastPoll();

    // Decodes one received block (BlkLen characters, block number BlkCnt). Nothing in the base.
    virtual void RptBufToTbl(TTable& table, const tEcrBuf& buf);
    // Reads the session work file into the report table, then exports and prints as asked.
    virtual void RptWorkFileToTbl(TWorkFile& workFile);
    virtual void AfterRptWorkFileToTbl(TWorkFile& workFile);

    // Binds the table object to the report table and opens it: table check,
    // open, copy of the table's files into the data folder's "Backup" (taken as
    // the table is now, written shortly after: WaitForTableCopies). A table that
    // cannot be opened is reported as corrupted; it stays closed.
    void OpenRptTable(TTable& table);

    // Builds the printout of one poll and previews (or prints) it.
    virtual void Present(bool preview, int pollId);
    virtual void ExportReport() {}
    // The option dialog: true at once without one, else whether it ended with OK.
    bool MntRptOpts();

protected:
    // The class's consolidation lists: each sets its list (the base: none).
    virtual void SetSQLGroupList() { sqlGroupList_.reset(); }
    virtual void SetSQLFieldsList() { sqlFieldsList_.reset(); }
    virtual void SetSQLSumFieldsList() { sqlSumFieldsList_.reset(); }
    std::unique_ptr<std::vector<std::string>> sqlGroupList_, sqlFieldsList_, sqlSumFieldsList_;

private:
    void MakeSQLLists();
    bool sqlListsMade_ = false;
    TDateTime lastRead_ = 0;
};

// Stream procedures of reports (every report class registers with them):
// LastRead, NumOpts[0..9], Opts[0..9].
class TObjectReader;
class TObjectWriter;
void WriteEcrRpt(const TObject& obj, TObjectWriter& w);
void ReadEcrRpt(TObject& obj, TObjectReader& r);

// "CompareRpts": by RptName, case-sensitive, by character code.
int CompareRpts(const TObject& a, const TObject& b);

} // namespace ecr
