#pragma once
#include "core/framework/EcrFnct.h"
#include "core/framework/TableScan.h"
#include "platform/base/FieldLimits.h"
#include "platform/db/DataSet.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TWorkFile;
class tEcrPrgMaint;

// Capabilities of a programming table.
enum tEcrPrgCaps : unsigned {
    EcrPrgSend,       // can be sent to the register
    EcrPrgReceive,    // can be received (saved) from the register
    EcrPrgMaint,      // can be edited
    EcrPrgNotSendAll, // left out of the send-all list
};

class tEcrPrgCapSet {
public:
    constexpr tEcrPrgCapSet() = default;
    constexpr tEcrPrgCapSet(std::initializer_list<tEcrPrgCaps> caps) {
        for (tEcrPrgCaps c : caps)
            bits_ |= 1u << c;
    }
    constexpr bool Contains(tEcrPrgCaps c) const { return (bits_ >> c) & 1u; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const tEcrPrgCapSet&) const = default;

private:
    unsigned bits_ = 0;
};

// A program id that cannot be part of a file name.
ECR_DECLARE_EXCEPTION(EInvalidProgramID, Exception);
// A table that could not be written into or read from the work file.
ECR_DECLARE_EXCEPTION(EPrgTransferError, Exception);
// A send refused before anything went out: records of the table that do not
// fit their fields. The message names them.
class ESendRefused : public EPrgTransferError {
public:
    using EPrgTransferError::EPrgTransferError;
    const char* className() const override { return "ESendRefused"; }
};

// A program id becomes part of the table's file name: it may hold letters,
// digits, blanks, "-", "_" and "." but no path separator and no "..". Empty
// means "Default". Raises EInvalidProgramID with the reason.
void ValidateProgramID(const std::string& id);
// The same as a test: the reason in `why` when refused.
bool IsValidProgramID(const std::string& id, std::string* why = nullptr);

// A programming table of a register model. A model's table class declares its
// identity (PrgCode, PrgName, capabilities), its record layout (BufToRec,
// BufFromRec through the block codecs), its Paradox table (TableDefinition) and
// its forms by class name; this base does the rest: the table file in the
// programming database, the transfers through the session work file and the
// maintenance entry point.
class tEcrPrg : public tEcrFnct {
public:
    tEcrPrg();
    ~tEcrPrg() override;

    // Dates (0: never). Set by the transfers at their successful end.
    TDateTime LastMod() const { return lastMod_; }
    void SetLastMod(TDateTime v) { lastMod_ = v; }
    TDateTime LastSvd() const { return lastSvd_; }
    void SetLastSvd(TDateTime v) { lastSvd_ = v; }
    TDateTime LastSnt() const { return lastSnt_; }
    void SetLastSnt(TDateTime v) { lastSnt_ = v; }

    // The program-set id of the table's file: "Default" when unset.
    virtual std::string ProgramID() const;
    // The stored id as it is (empty when unset).
    const std::string& StoredProgramID() const { return programId_; }
    void SetProgramID(const std::string& id);

    // Identity and geometry (overridden by the model classes).
    virtual tEcrPrgCapSet PrgCapSet() const { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    virtual uint8_t PrgCode() const { return 0; } // 0xC0 and above: RAM programs
    virtual std::string PrgName() const { return "Undefined"; }
    virtual int MaxRecsInBlk() const { return 1; }
    virtual int GetBlkAdnlBytes() const { return 0; }
    virtual int GetLastBlkNo() const { return 32767; }
    virtual int GetFirstBlkNo() const { return 1; }
    virtual int GetDataBlkAdnlBytes() const { return 0; }
    virtual int GetDfltNumRecs() const { return 1; }
    // The table sent next after this one (the send chain), or null.
    virtual TClassRef GetNextSendClass() const { return nullptr; }

    // Forms, by registered class name; empty for none.
    virtual std::string GetGrdRptForm() const { return {}; }
    virtual std::string GetDetailForm() const { return {}; }
    virtual std::string GetFormClass() const { return {}; }
    virtual std::string GetPrgOptFrmClass() const { return "TfmEcrRptOptNone"; }
    // Fields never shown in the clear (clerks' sign-on codes): the grid masks them.
    virtual std::vector<std::string> SecretFields() const { return {}; }
    // What a field of the table can hold where the register keeps it: the
    // maintenance forms' edits, the grid's cells and the import refuse a value
    // outside it. None in the base.
    virtual TFieldLimits FieldLimits(const std::string& fieldName) const;
    // Makes FieldLimits current before a form or an import asks it (a Sharp
    // table takes the register's widths of its file from the file
    // allocations). Answers, once the widths are still not known, why the
    // limits are the widest the model allows; empty otherwise and in the base.
    virtual std::string PrepareFieldLimits() { return {}; }
    // What the field can hold in the row `row` is: where its register field
    // depends on another field of the row (the row's kind). FieldLimits in the
    // base, which for such a field gives the widest of the kinds.
    virtual TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const;
    // Why the row cannot go to the register as it is (a field the row's kind
    // gives fewer digits than it holds); empty when it can.
    std::string RowRefusal(const TDataSet& row) const;

    // The table's Paradox definition: fields and indexes (the file name is set
    // by the framework). A class without transferable table declares none.
    virtual TTableDef TableDefinition() const { return {}; }
    // The file name of the table in the programming database: ProgramID + "." + TableName + ".DB".
    std::string PrgTableFileName() const;

    // "ProgDatabase" (its "Program Data" folder is created when missing).
    std::string DataBaseName() override;

    // Record and block codecs. BufFromRec encodes the data set's current record
    // at character Off; the base raises (a class that sends must declare it).
    virtual void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off);
    // Fills buf with the next block of the table, counts blkNo and sets blkLen
    // (0 when there is nothing more). Nothing in the base.
    virtual void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet);
    // Decodes one received block (BlkLen characters, block number BlkCnt). Nothing in the base.
    virtual void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf);

    // Table file.
    virtual void NewTable();
    // Fills a newly created table with its blank records; nothing in the base.
    virtual void InitTable(TTable& table);
    // The engine's definitions of the table (from TableDefinition) before it is created.
    virtual void DefineTable(TTable& table);
    // Hands the table's definition to the table-definition library (creates or restructures it).
    virtual void PrgTableRestruct(const std::filesystem::path& folder);
    // The library check of the table file in `folder`; ETableScanError with the library's text.
    virtual void CheckPrgTable(const std::filesystem::path& folder);
    // The program's own table, open and on its first record; kept between uses.
    TTable& OpenPrgTable();
    // The table object when it was made, else null.
    TTable* Table() const { return table_.get(); }

    // Transfers through the session work file.
    virtual void TblToWorkFile(TWorkFile& workFile, bool newFile = true);
    virtual void AfterTblToWorkFile(TWorkFile& workFile);
    virtual void WorkFileToTbl(TWorkFile& workFile);
    virtual void AfterWorkFileToTbl(TWorkFile& workFile);
    // Run once every received block is decoded, inside the receive's transaction:
    // a table whose data arrived incomplete raises, and the receive fails with
    // the table as it was. Nothing in the base.
    virtual void CheckReceived(TDataSet& dataSet);
    // Run once every block of a send is encoded, before the work file is
    // complete: a table whose records could not all be encoded raises
    // ESendRefused and nothing is sent. Nothing in the base.
    virtual void CheckSent(TDataSet& dataSet);

    // Opens the maintenance form (GetFormClass) on the table and returns when it closes.
    virtual void Maintain();
    // The option dialog: true at once without one, else whether it ended with OK.
    bool MntPrgOpts();
    // The data source of the last Maintain run.
    tEcrPrgMaint* MaintSource() const { return maint_.get(); }

protected:
    // A block that could not be encoded ends a send early: the send then fails
    // (the work file is removed and LastSnt stays) instead of passing for done.
    void AbortSend() { sendAborted_ = true; }
    bool SendAborted() const { return sendAborted_; }

    // The decode loop of WorkFileToTbl over an emptied table, inside the
    // transaction; keyboard tables that keep their rows replace WorkFileToTbl and may reuse it.
    void DecodeWorkFile(TWorkFile& workFile, TTable& table, int32_t count);
    // WorkFileToTbl without emptying the table first, for tables whose receive
    // updates their rows in place (a keyboard keeps the looks of its keys).
    void WorkFileToTblKeepingRows(TWorkFile& workFile);
    std::unique_ptr<TTable> table_;

private:
    void ReceiveWorkFile(TWorkFile& workFile, bool emptyFirst);
    TDateTime lastMod_ = 0, lastSvd_ = 0, lastSnt_ = 0;
    bool sendAborted_ = false;
    std::string programId_;
    std::unique_ptr<tEcrPrgMaint> maint_;
};

// The data source of a maintenance run: binds the maintenance form to the program's table.
class tEcrPrgMaint : public TDataSource {
public:
    tEcrPrgMaint(tEcrPrg& prg, TTable& table);
    tEcrPrg& Prg() const { return prg_; }

private:
    tEcrPrg& prg_;
};

// Stream procedures of programming tables (every table class registers with
// them): ProgramID, LastMod, LastSvd, LastSnt, NumOpts[0..9], Opts[0..9].
class TObjectReader;
class TObjectWriter;
void WriteEcrPrg(const TObject& obj, TObjectWriter& w);
void ReadEcrPrg(TObject& obj, TObjectReader& r);

// "ComparePrgs": by PrgName, case-sensitive, by character code.
int ComparePrgs(const TObject& a, const TObject& b);

} // namespace ecr
