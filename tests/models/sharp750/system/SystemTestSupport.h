#pragma once
// Helpers of the system-table tests: a clock that stands still, received
// blocks made from a record image, the record image a send writes.
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <string>

namespace ecr::test {

using StillClock = FixedClock;

// Empties the table and decodes one received data block holding `records`
// (10 framing characters before them, and `extra` more on a model whose RAM
// programs carry them; 3 after); the table ends on its first row.
inline void ReceiveBlock(tEcrPrg& prg, const std::string& records, int extra = 0) {
    DecodeBlock(prg,
                "\x02"
                "1"
                "00000000" +
                    std::string(static_cast<size_t>(extra), '0') + records + "..\r",
                2, true);
}

// The image of the table's current record as BufFromRec writes it at offset 8.
inline std::string EncodeCurrent(tEcrPrg& prg) {
    TTable& t = prg.OpenPrgTable();
    tEcrBuf buf{};
    buf.fill('0');
    int off = 8;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data() + 8, static_cast<size_t>(prg.PrgRecSize()));
}

} // namespace ecr::test
