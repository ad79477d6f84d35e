#pragma once
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/EcrPrgSharp600.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The rows of the 600's further programming tables (server, tax, texts,
// departments, Dynamic UPC, presets, grand totals ...), in the shape of the
// 600 catalogue.
const std::vector<TSharp600PrgSpec>& Sharp600TablesCatalogue();
// The row of a class; null when the further tables have none.
const TSharp600PrgSpec* FindSharp600TableSpec(const std::string& className);

// The receive stamp of a decoded row: the current minute, moved by `minutes`
// (seconds and milliseconds dropped).
TDateTime Sharp600MinuteStamp(int minutes);
// Stamps a decoded row one minute before now ("DtModified", "DtAdded"; "DtDeleted" 0),
// so that rows just received count as unchanged for a Changes Only send.
void Sharp600StampReceived(TDataSet& dataSet);

// A 600 programming table whose constants come from Sharp600TablesCatalogue
// (the row of its class or of its nearest registered ancestor below
// tEcrPrgSharp600; then from the 600 catalogue, then the inherited values). A
// value too wide for its field refuses the send, as in every table.
template <class Base>
class TSharp600Listed : public TSharpSpecPrg<FindSharp600TableSpec, tEcrPrgSharp600, Base, Base> {
public:
    // Characters of the record that no field covers travel as "0".
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override {
        const int size = this->PrgRecSize();
        if (off >= 0 && size > 0 && off + size <= kEcrBufSize)
            std::fill(buf.begin() + off, buf.begin() + off + size, '0');
        Base::BufFromRec(buf, dataSet, index, off);
    }
};

using tEcrPrgSharp600Listed = TSharp600Listed<tEcrPrgSharp600>;

} // namespace ecr
