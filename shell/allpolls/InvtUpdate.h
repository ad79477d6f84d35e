#pragma once
#include "platform/base/DateTime.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ecr {

// A read or write of the inventory file that failed, or a record read back
// whose first byte is not 1. Names the file, the operation ("GetPolUpdtFl" for
// a read, "PutPolUpdtFl" for a write), the step's code and the I/O result (the
// system's error number, or BadRecord).
class EInvtFileError : public EInOutError {
public:
    static constexpr int BadRecord = 55537;
    EInvtFileError(std::filesystem::path file, std::string operation, int code, int ioResult);
    const char* className() const override { return "EInvtFileError"; }
    const std::filesystem::path& File() const { return file_; }
    const std::string& Operation() const { return operation_; }
    int Code() const { return code_; }
    int IoResult() const { return ioResult_; }

private:
    std::filesystem::path file_;
    std::string operation_;
    int code_;
    int ioResult_;
};

// The inventory module's sales file: records of exactly 60 bytes, numbered
// from 0, little-endian integers. A poll is one header record and its item
// records; the file ends with one trailer record, which the next poll's
// header overwrites. Headers are chained: offset 38 back to the previous
// header, offset 42 forward to the record after the poll's items.
//
// Every read and write checks its result: a failure, or a record read back
// that does not start with 1, raises EInvtFileError with the step's code:
// 2001 writing a new file's control record and 2002 reading the trailer
// (Open); 20001 reading the previous header, 20002 writing it back and 20003
// writing the header (WriteHeader); 2005 writing an item; 2003 reading the
// poll's header, 2006 writing it back and 2007 writing the trailer (Complete).
class TInvtFile {
public:
    static constexpr int RecordSize = 60;
    using Record = std::array<uint8_t, RecordSize>;

    TInvtFile() = default;
    TInvtFile(const TInvtFile&) = delete;
    TInvtFile& operator=(const TInvtFile&) = delete;
    virtual ~TInvtFile();

    // The header's values, from the poll's row of the table of all polls.
    struct THeader {
        int storeNumber = 0;
        int machineNumber = 0;
        std::string machineId;  // its first 8 characters are written
        TDateTime ecrDate = 0;  // 0: no date
        TDateTime pollDate = 0; // date and time
        int zCounter = 0;
    };

    // Opens or creates the file (a new or empty file gets the control record
    // 0). False when it cannot be opened; an empty name fails.
    bool Open(const std::filesystem::path& path);
    void WriteHeader(const THeader& header);
    // pluNumber as decimal text (at most 15 characters); quantity and amount in thousandths.
    void WriteItem(const std::string& pluNumber, int itemNumber, int64_t quantity, int64_t amount);
    // Points the header at the record after its items, writes the trailer and closes.
    void Complete();
    void Close();

    int32_t NextRecord() const { return next_; }
    int32_t LastHeader() const { return lastHeader_; }

    static Record HeaderRecord(int32_t number, int32_t previousHeader, const THeader& header);
    static Record ItemRecord(int32_t number, const std::string& pluNumber, int itemNumber, int64_t quantity,
                             int64_t amount);
    static Record TrailerRecord(int32_t lastHeader);

protected:
    // One record at its number: 0, or the system's error number (EIO for a
    // short transfer).
    virtual int ReadAt(int32_t number, Record& record);
    virtual int WriteAt(int32_t number, const Record& record);

private:
    Record Read(int32_t number, int code);
    void Write(int32_t number, const Record& record, int code);

    std::filesystem::path path_;
    int fd_ = -1;
    int32_t next_ = 0;
    int32_t lastHeader_ = 0;
    bool headerWritten_ = false;
};

// The setting of the inventory file's name.
extern const char* const NoInvtFileOnRecord; // "NO FILE ON RECORD"
std::string InvtFileSetting();
void SetInvtFileSetting(const std::string& name);

// The inventory-update tables, bound to the data alias: the table of all
// polls linked to the row of "ODInventoryUpdate.db" (which polls qualify),
// "Updated.db" (polls already written) and "Updatable.db" (qualifying polls
// not yet written, rebuilt by OpenTables).
class TdmInvtUpdate {
public:
    TdmInvtUpdate();
    ~TdmInvtUpdate();
    TdmInvtUpdate(const TdmInvtUpdate&) = delete;
    TdmInvtUpdate& operator=(const TdmInvtUpdate&) = delete;

    TTable tblAllPolls;
    TDataSource dtsAllPolls;
    TTable tblODInvtUpdate;
    TDataSource dtsUpdate;
    TTable TheTable;
    TTable tblUpdated;
    TTable tblUpdatable;
    TDataSource dtsUpdatable;

    // Opens (creating what is missing) and fills "Updatable.db".
    void OpenTables();
    void CloseTables();

    // Asks for a file name when none is on record (the "Change File Name"
    // dialog, installed by the forms); without it the name stays unset.
    std::function<void()> AskFileName;
    // The file name, asking once when none is on record.
    std::string ReadFileName();

    // Writes the poll to the inventory file and marks it updated; shows the
    // system's message and answers false when it cannot. A read or write
    // error of the file abandons the poll with EInvtFileError: the poll stays
    // to be written, and what was written of it stays in the file.
    bool WritePoll(int pollId);
    // "OK": the current row of "Updatable.db"; "Update All": every row.
    void WriteCurrent();
    void WriteAll();

private:
    void LinkAllPolls();
    void UnlinkAllPolls();
};

} // namespace ecr
