#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

#include <string>
#include <vector>

namespace ecr {

class TWorkFile;

// One assignable function of the 600 keyboard: its title and its code
// (function number * 256 + sub-index; a direct key's code is its number).
struct TSharp600KeyFunction {
    std::string title;
    int code;
};

// "Keyboard": RAM file 195, the function code of each of the 141 key
// positions (four hexadecimal characters a position). The look of each key
// lives in the Paradox table only; a receive updates the rows in place.
class tEcrPrgSharp600Keyboard : public tEcrPrgSharp600Listed {
public:
    static constexpr int kKeys = 141;
    static constexpr int kWhite = 16777215;
    static constexpr int kInhibit = 65535;
    int GetDfltNumRecs() const override { return kKeys; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // 141 rows of white keys, "Key Code 1" 0, "Arial" 8.
    void InitTable(TTable& table) override;
    // Each record updates (or adds) the row of its position.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // "Key Num" from the record's place; the look fields completed (an empty colour white).
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // As the framework's, but the rows are kept.
    void WorkFileToTbl(TWorkFile& workFile) override;

    // The 246 fixed functions in the register's order, then the direct keys 1
    // to 142; "INHIBIT" is added by the editor at its sorted place.
    static const std::vector<TSharp600KeyFunction>& Functions();
    // The editor's list: the functions sorted by title without regard to
    // case, with "INHIBIT" (65535) at its sorted place.
    static std::vector<TSharp600KeyFunction> SortedFunctions();
};

// "Graphic Logo 1": a 360 x 130 black-and-white picture as a RAM file of
// 11,700 characters, kept as 130 rows of 45 bytes ("Line", "Data"). The
// register's stream of one-character records is split into rows of 90.
class tEcrPrgSharp600GraphicLogo1 : public tEcrPrgSharp600Listed {
public:
    static constexpr int kRows = 130;
    static constexpr int kRowBytes = 45;
    static constexpr int kRowChars = 90;
    // Blocks of 990 characters (the model's largest block would hold 992).
    int MaxRecsInBlk() const override { return 990; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The base's blocks, with BlkCnt at the number of the block being built.
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override {
        BlkCnt = blkNo;
        tEcrPrgSharp600Listed::BufFromTbl(buf, blkNo, blkLen, dataSet);
    }

private:
    std::string row_ = std::string(kRowChars, '0');
    int counter_ = 0;
};

// "Graphic Logo 2".
class tEcrPrgSharp600GraphicLogo2 : public tEcrPrgSharp600GraphicLogo1 {};

} // namespace ecr
