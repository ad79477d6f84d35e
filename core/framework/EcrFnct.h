#pragma once
#include "core/objects/Streamable.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/db/Table.h"

#include <array>
#include <cstdint>
#include <string>

namespace ecr {

class tEcr;
class TDataSet;

// The buffer of one block of a register's memory image, indexed from 0.
constexpr int kEcrBufSize = 4096;
using tEcrBuf = std::array<char, kEcrBufSize>;

// A received block that is not a whole number of records (or more than a full block).
ECR_DECLARE_EXCEPTION(ERecMismatch, Exception);

// Orders of the register's six-digit dates.
enum TEcrDateOrder : int { doYYMMDD = 0, doMMDDYY = 1, doDDMMYY = 2 };

// Common base of programming tables and reports: the state of the transfer in
// progress, the options the option dialogs and the link read and write, the
// check that a block holds whole records, the field codecs and the identity of
// the table the function works on.
//
// The codecs of this base read and write the buffer as raw bytes in packed
// decimal; the Sharp bases replace the number, bit and text codecs with the
// text-image codecs, and the date and time codecs here follow them because
// they go through the virtual number codecs.
class tEcrFnct : public TObject {
public:
    static constexpr int kOptCount = 10;

    tEcrFnct() = default;
    ~tEcrFnct() override;
    tEcrFnct(const tEcrFnct&) = delete;
    tEcrFnct& operator=(const tEcrFnct&) = delete;

    // The register model this function belongs to (not owned; may be null).
    tEcr* Owner() const { return owner_; }
    void SetOwner(tEcr* owner) { owner_ = owner; }

    // Transfer state (not stored).
    int32_t BlkCnt = 0; // blocks read so far, or the number of the block being built
    int32_t BlkLen = 0; // length of the current block; 0 ends a transfer loop

    // Options; an index outside 0..9 raises ERangeError.
    int32_t GetOpt(int index) const;
    void SetOpt(int index, int32_t value);
    int64_t GetNumOpt(int index) const;
    void SetNumOpt(int index, int64_t value);

    // Record check: Bytes div RecSize records when that is a whole number of
    // records and at most MaxRecs; ERecMismatch otherwise. A negative Bytes counts as 9999.
    virtual int RecsInThisBlock(int bytes, int recSize, int maxRecs);

    // Field codecs. Off and Len count positions of the buffer; a field outside
    // it raises ERangeError.
    virtual TDateTime DateFromBuf(const tEcrBuf& buf, int off, int len, int order);
    virtual void DateToBuf(tEcrBuf& buf, int off, int len, int order, TDateTime value);
    virtual int64_t BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned);
    virtual void BcdNumToBuf(tEcrBuf& buf, int off, int len, bool isSigned, int64_t value);
    virtual int BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount);
    virtual void BitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int value);
    virtual bool BoolFromBuf(const tEcrBuf& buf, int off, int bit);
    virtual void BoolToBuf(tEcrBuf& buf, int off, int bit, bool value);
    virtual std::string StrFromBuf(const tEcrBuf& buf, int off, int len);
    virtual void StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value);
    virtual TDateTime TimeFromBuf(const tEcrBuf& buf, int off, int len);
    virtual void TimeToBuf(tEcrBuf& buf, int off, int len, TDateTime value);

    // Identity of the function's table.
    // The data alias (the object database is opened first); programming tables: "ProgDatabase".
    virtual std::string DataBaseName();
    virtual TTableType TableType() const { return ttParadox; }
    // The class name unless the class names another table.
    virtual std::string TableName() const { return ClassName(); }
    // Record size in characters of the register block; 0: no transferable records.
    virtual int GetPrgRecSize() const { return 0; }
    int PrgRecSize() const { return GetPrgRecSize(); }

    // Decodes the record at character Off of the block into the data set's
    // current record; Off is left at the end of the record.
    virtual void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off);

    // Stored options (the stream procedures of programs and reports).
    std::array<int32_t, kOptCount> Opts{};
    std::array<int64_t, kOptCount> NumOpts{};

private:
    tEcr* owner_ = nullptr;
};

// Checks that the field [off, off + len) lies inside the block buffer; ERangeError otherwise.
void CheckBufRange(int off, int len);

// Reads the ten stored numeric options where the record holds them (each a
// floating-point value, rounded); an entry the record lacks stays 0.
class TObjectReader;
void ReadNumOpts(tEcrFnct& function, TObjectReader& r);

} // namespace ecr
