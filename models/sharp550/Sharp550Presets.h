#pragma once
// The 550's transaction preset record and its receipt logo.
#include "models/sharp550/EcrPrgSharp550.h"

#include <vector>

namespace ecr {

// One kind of transaction key: its keys, the slice of the 230-character
// record each key takes, and the slice's layout.
struct TSharp550TransKeyKind {
    int firstKey, lastKey;
    int pattern;  // "Key Pattern"
    int sliceLen; // characters per key
    const TRecordLayout* layout;
};
// The eight kinds in record order (keys 1 to 31).
const std::vector<TSharp550TransKeyKind>& Sharp550TransKeyKinds();

// The presets of the 31 transaction keys: one register record, one row a key.
class tEcrPrgSharp550TransactnPrst : public tEcrPrgSharp550 {
public:
    static constexpr int kKeys = 31;

    TTableDef TableDefinition() const override;
    // Every key's row into its slice; a key without a row sends an empty slice.
    // The table is left on its last row, so the send is one data block.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The 31 rows of the record.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // A key's "Rate" and "Halo" hold what its kind's slice gives them (by the
    // row's "Key Number"); where the row is not known, the widest of the kinds.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};

// Six lines of 21 characters, sent one image character a record from the
// table's first row; the header goes even when the table is empty.
class tEcrPrgSharp550Logo : public tEcrPrgSharp550 {
public:
    static constexpr int kLines = 6;
    static constexpr int kImageSize = 252;

    bool KeepRecsTogether() const override { return false; }
    int RealRecSize() const override { return kImageSize; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Gathers the image; only a complete image leaves a row.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

private:
    tEcrBuf staging_{};
};

} // namespace ecr
