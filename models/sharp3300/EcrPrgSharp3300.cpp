#include "models/sharp3300/EcrPrgSharp3300.h"

#include "core/framework/sharp/EcrSharp.h"
#include "core/objects/Streamable.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

const TSharp3300PrgSpec* tEcrPrgSharp3300::Spec() const {
    if (!specLooked_) {
        specLooked_ = true;
        spec_ = FindSharp3300PrgSpec(ClassName());
        // A class without a row of its own takes its nearest registered ancestor's.
        for (TClassRef cls = FindStreamableClass(ClassName()); !spec_ && cls && cls->Parent();) {
            cls = cls->Parent();
            if (cls == ClassOf<tEcrPrgSharp3300>())
                break;
            spec_ = FindSharp3300PrgSpec(cls->Name());
        }
    }
    return spec_;
}

std::string tEcrPrgSharp3300::PrgName() const {
    return Spec() ? Spec()->prgName : tEcrPrgSharp::PrgName();
}

uint8_t tEcrPrgSharp3300::PrgCode() const {
    return Spec() ? Spec()->prgCode : tEcrPrgSharp::PrgCode();
}

tEcrPrgCapSet tEcrPrgSharp3300::PrgCapSet() const {
    return Spec() ? Spec()->caps : tEcrPrgSharp::PrgCapSet();
}

int tEcrPrgSharp3300::GetPrgRecSize() const {
    if (Spec() && Spec()->recSize != TSharp3300PrgSpec::kRecSizeByLayout)
        return Spec()->recSize;
    return tEcrPrgSharp::GetPrgRecSize();
}

int tEcrPrgSharp3300::MaxRecsInBlk() const {
    if (Spec() && Spec()->maxRecsInBlk != TSharp3300PrgSpec::kMaxRecsByBlock)
        return Spec()->maxRecsInBlk;
    return tEcrPrgSharp::MaxRecsInBlk();
}

std::string tEcrPrgSharp3300::GetPrgRjeCode() const {
    return Spec() ? Spec()->rjeCode : tEcrPrgSharp::GetPrgRjeCode();
}

std::string tEcrPrgSharp3300::GetFormClass() const {
    return Spec() ? Spec()->formClass : tEcrPrgSharp::GetFormClass();
}

std::string tEcrPrgSharp3300::GetDetailForm() const {
    return Spec() ? Spec()->detailForm : tEcrPrgSharp::GetDetailForm();
}

std::string tEcrPrgSharp3300::GetGrdRptForm() const {
    return Spec() ? Spec()->printLayout : tEcrPrgSharp::GetGrdRptForm();
}

int tEcrPrgSharp3300::RecsPerSentBlock() const {
    const int recSize = PrgRecSize();
    int perBlock = recSize > 0 ? DataArea() / recSize : 0;
    perBlock = std::min(perBlock, MaxRecsInBlk());
    // A record longer than the data area travels one a block, so that a block
    // never runs past the buffer.
    return std::max(perBlock, 1);
}

void tEcrPrgSharp3300::DataBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet,
                                 const std::function<bool(TDataSet&)>& wanted) {
    const int extra = ExtraBytes();
    const int recSize = PrgRecSize();
    const int perBlock = RecsPerSentBlock();
    int length = 8 + extra;
    try {
        int k = 0;
        while (!dataSet.Eof() && k < perBlock) {
            if (!wanted || wanted(dataSet)) {
                int off = length + k * recSize;
                BufFromRec(buf, dataSet, k, off);
                ++k;
            }
            dataSet.Next();
        }
        ++blkNo;
        const int bytes = k * recSize / 2;
        if (!IsRamPrg()) {
            BinNumToBuf(buf, 0, 4, 0);
            BinNumToBuf(buf, 4, 2, k);
        } else {
            const int j = blkNo - 2;
            BinNumToBuf(buf, 0, extra + 4, static_cast<int64_t>(j) * MaxRecsInBlk() * recSize / 2);
            BinNumToBuf(buf, extra + 4, 2, bytes);
        }
        BinNumToBuf(buf, extra + 6, 2, dataSet.Eof() ? 1 : 0);
        length += k * recSize;
    } catch (const std::exception&) {
        ShowMessage(kConvertAbortMessage);
        AbortSend();
        blkLen = 0;
        return;
    }
    blkLen = length;
}

} // namespace ecr
