/*
 * Sends a table to the register block by block and refuses the whole send when a record cannot be
 * encoded. Each SendTableBlock call produces one step: block 0 is the header, AdvanceToData counts
 * up to the first data block and rewinds the table, and SendDataBlock then packs records from the
 * cursor onward. Failures gather in sendFailures_ while encoding goes on, so one message can name
 * them together. RefuseIfFailed turns them into the text in refusal_, which CheckSent throws after
 * the send; a new send must clear both first.
 */
#include "core/framework/sharp/SharpSendBlocks.h"

#include "core/framework/sharp/EcrPrgSharp.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace ecr {

namespace {

// Records a RAM program's data block may hold so that the head's byte-length
// field can express their bytes (255 in two characters); no limit otherwise.
int RamHeadLimit(const tEcrPrgSharp& prg, const TSendBlockHead& head) {
    const int recSize = prg.PrgRecSize();
    if (!prg.IsRamPrg() || recSize <= 0)
        return std::numeric_limits<int>::max();
    const int chars = head.lengthChars + (head.extraIn == TRamExtraIn::Length ? prg.ExtraBytes() : 0);
    // Seven hex digits allow at most 2^29 - 2 records, which fit an int; from eight on the count
    // could overflow it.
    if (chars >= 8)
        return std::numeric_limits<int>::max();
    // Two image characters make one byte. With a two-digit length field and records of 100
    // characters, 255 * 2 / 100 gives 5 records; a record too long for the field still gets 1.
    const std::int64_t maxBytes = (std::int64_t{1} << (4 * chars)) - 1;
    return static_cast<int>(std::max<std::int64_t>(maxBytes * 2 / recSize, 1));
}

} // namespace

std::string SendRecordKey(TDataSet& dataSet) {
    try {
        if (auto* table = dynamic_cast<TTable*>(&dataSet)) {
            std::string key;
            for (int i = 0; i < table->IndexFieldCount(); ++i) {
                const TField& f = table->IndexFields(i);
                if (!key.empty())
                    key += ", ";
                key += f.FieldName() + " " + f.AsString();
            }
            if (!key.empty())
                return key;
        }
        return "Record " + std::to_string(dataSet.RecNo());
    } catch (const std::exception&) {
        // The key only labels a failure already being noted, so an error while reading it must not
        // take that failure's place.
        return "Record ?";
    }
}

void TSendFailures::Note(TDataSet& dataSet, const std::exception& e) {
    // Tested before the key is read, because this fault belongs to no record.
    if (dynamic_cast<const ESendTableFault*>(&e)) {
        NoteTable(e);
        return;
    }
    const std::string key = SendRecordKey(dataSet);
    // An ELayoutFieldError without listed faults falls through and is noted by its text.
    if (const auto* layout = dynamic_cast<const ELayoutFieldError*>(&e);
        layout && !layout->faults().empty()) {
        for (const TFieldFault& fault : layout->faults())
            Add({key, fault.field, fault.value, fault.why});
        return;
    }
    Add({key, {}, {}, e.what()});
}

void TSendFailures::NoteTable(const std::exception& e) {
    Add({{}, {}, {}, e.what()});
}

// The reason is compared too, so one field failing for two different reasons gives two entries.
void TSendFailures::Add(TSendFailure failure) {
    for (const TSendFailure& f : failures_)
        if (f.key == failure.key && f.field == failure.field && f.value == failure.value &&
            f.why == failure.why)
            return;
    failures_.push_back(std::move(failure));
}

std::string TSendFailures::Message() const {
    std::string text = kConvertAbortMessage;
    const int listed = std::min<int>(kListed, static_cast<int>(failures_.size()));
    for (int i = 0; i < listed; ++i) {
        const TSendFailure& f = failures_[static_cast<std::size_t>(i)];
        std::string line = f.key;
        // A failure with a field shows its value and leaves out why; without a field why stands in
        // the value's place, alone when there is no key either.
        if (!f.field.empty())
            line += (line.empty() ? "" : ", ") + f.field + ": " + f.value;
        else
            line += (line.empty() ? "" : ": ") + f.why;
        text += "\n" + line;
    }
    if (static_cast<int>(failures_.size()) > listed)
        text += "\nand " + std::to_string(failures_.size() - static_cast<std::size_t>(listed)) + " more";
    return text;
}

// An area of 500 characters and records of 120 give 4, if MaxRecsInBlk allows as many; a record
// size of 0 gives 1.
int RecsInSendArea(const tEcrPrg& prg, int dataArea) {
    const int recSize = prg.PrgRecSize();
    const int n = recSize > 0 ? dataArea / recSize : 0;
    return std::max(std::min(n, prg.MaxRecsInBlk()), 1);
}

void tEcrPrgSharp::WriteSendBlockHead(tEcrBuf& buf, int blkNo, int records, bool last,
                                      const TSendBlockHead& head, int recsPerBlock) {
    const int recSize = PrgRecSize();
    if (!IsRamPrg()) {
        BinNumToBuf(buf, 0, 4, 0);
        BinNumToBuf(buf, 4, 2, records);
        BinNumToBuf(buf, 6, 2, last ? 1 : 0);
        return;
    }
    const int extra = ExtraBytes();
    const int offsetChars = 4 + (head.extraIn == TRamExtraIn::Offset ? extra : 0);
    const int lengthChars = head.lengthChars + (head.extraIn == TRamExtraIn::Length ? extra : 0);
    const int perBlock = recsPerBlock > 0 ? recsPerBlock : MaxRecsInBlk();
    // Block 2 starts at offset 0. With 5 records a block of 100 characters each, block 3 starts at
    // 1 * 5 * 100 / 2 = 250 bytes. This holds only if the earlier blocks were full, so perBlock
    // must be the count they really carried.
    BinNumToBuf(buf, 0, offsetChars, static_cast<std::int64_t>(blkNo - 2) * perBlock * recSize / 2);
    BinNumToBuf(buf, offsetChars, lengthChars, records * recSize / 2);
    BinNumToBuf(buf, offsetChars + lengthChars, 2, last ? 1 : 0);
}

void tEcrPrgSharp::SendTableBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                  const TSendBlockRules& rules) {
    if (blkNo == 0) {
        sendFailures_.Clear();
        refusal_.clear();
        blkLen = rules.writeHeader(buf);
    }
    if (AdvanceToData(blkNo, blkLen, dataSet))
        SendDataBlock(buf, blkNo, blkLen, dataSet, rules);
}

bool tEcrPrgSharp::AdvanceToData(int& blkNo, int& blkLen, TDataSet& dataSet) {
    // Leaves the buffer and blkLen alone, so the call that wrote the header returns it intact.
    if (blkNo < GetFirstBlkNo() - 1) {
        ++blkNo;
        return false;
    }
    // Rewinds just once, before the first data block; later calls go on from where the cursor
    // stopped.
    if (blkNo == GetFirstBlkNo() - 1)
        dataSet.First();
    // A length of 0 ends the send. An empty table comes here straight after the rewind.
    if (dataSet.Eof()) {
        RefuseIfFailed();
        blkLen = 0;
        return false;
    }
    return true;
}

void tEcrPrgSharp::SendDataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                 const TSendBlockRules& rules, const std::function<bool(TDataSet&)>& wanted) {
    const int recSize = PrgRecSize();
    const int start = 8 + ExtraBytes();
    // A RAM program's block never holds more bytes than its head can tell; a
    // block lowered so holds that many records, and the offsets count them.
    const int wantedCapacity = rules.capacity();
    const int capacity = std::min(wantedCapacity, RamHeadLimit(*this, rules.head));
    const int offsetRecs = capacity < wantedCapacity ? capacity : 0;
    if (rules.clearBuffer)
        buf.fill('0');
    try {
        int k = 0;
        while (!dataSet.Eof() && k < capacity) {
            // A row that is not wanted takes no place in the block, since k grows only for encoded
            // rows.
            if (!wanted || wanted(dataSet)) {
                int off = start + k * recSize;
                if (rules.checkRange && off + recSize > kEcrBufSize)
                    throw ERangeError("Record " + std::to_string(k + 1) + " runs past the block");
                EncodeSendRecord(buf, dataSet, k, off);
                ++k;
            }
            dataSet.Next();
        }
        // Must come before blkNo moves and the head is written: after a failure the cursor runs to
        // the end of the table and no block goes out.
        if (RefuseRestOfSend(dataSet, wanted)) {
            blkLen = 0;
            return;
        }
        ++blkNo;
        // The cursor already stands past the last packed record, so Eof tells whether this block
        // is the last.
        WriteSendBlockHead(buf, blkNo, k, dataSet.Eof(), rules.head, offsetRecs);
        blkLen = start + k * recSize;
    } catch (const std::exception& e) {
        // Table faults and range errors land here, as does anything else EncodeSendRecord does not
        // absorb.
        RefuseSend(&dataSet, e);
        blkLen = 0;
    }
}

void tEcrPrgSharp::TblToWorkFile(TWorkFile& workFile, bool newFile) {
    // CheckSent throws as long as refusal_ holds a text, so one left by an earlier send would fail
    // this one.
    sendFailures_.Clear();
    refusal_.clear();
    tEcrPrg::TblToWorkFile(workFile, newFile);
}

void tEcrPrgSharp::EncodeSendRecord(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int start = off;
    try {
        BufFromRec(buf, dataSet, index, off);
    } catch (const ESendTableFault&) {
        throw; // every record would fail alike: the send ends here (RefuseSend)
    } catch (const std::exception& e) {
        sendFailures_.Note(dataSet, e);
        // Moves on as if the record had been written, kept inside the buffer, so that the loop can
        // go on and find further failures.
        off = std::min(start + std::max(PrgRecSize(), 0), kEcrBufSize);
    }
}

bool tEcrPrgSharp::RefuseRestOfSend(TDataSet& dataSet, const std::function<bool(TDataSet&)>& wanted) {
    if (sendFailures_.Empty())
        return false;
    // The remaining records are encoded only to find their failures; each overwrites the last at
    // offset 0.
    tEcrBuf scratch{};
    for (; !dataSet.Eof(); dataSet.Next()) {
        if (wanted && !wanted(dataSet))
            continue;
        int off = 0;
        EncodeSendRecord(scratch, dataSet, 0, off);
    }
    return RefuseIfFailed();
}

void tEcrPrgSharp::RefuseSend(TDataSet* dataSet, const std::exception& e) {
    // Without an open data set standing on a row there is no record to name.
    if (dataSet && dataSet->Active() && !dataSet->Eof())
        sendFailures_.Note(*dataSet, e);
    else
        sendFailures_.NoteTable(e);
    RefuseIfFailed();
}

bool tEcrPrgSharp::RefuseIfFailed() {
    if (sendFailures_.Empty())
        return false;
    // The text is kept before the failures are cleared: CheckSent still needs it, while a second
    // call finds nothing noted and shows no second message.
    refusal_ = sendFailures_.Message();
    sendFailures_.Clear();
    ShowMessage(refusal_);
    AbortSend();
    return true;
}

void tEcrPrgSharp::CheckSent(TDataSet&) {
    // Reports failures still pending; a refusal already shown only throws.
    RefuseIfFailed();
    if (!refusal_.empty())
        throw ESendRefused(refusal_);
}

} // namespace ecr
