/*
 * Derives the 700 model from the 600's code, with its own class lists, a changed financial code
 * table and a report base that adds no row for a header. RegisterSharp700 runs at startup and
 * registers the bases before the classes built on them. In a report, block 1 fills the poll row,
 * and the data blocks append a row for each record, decoded by the report's BufToRec.
 */
#include "models/sharp700/EcrSharp700.h"

#include "core/objects/Streamable.h"
#include "models/sharp700/EcrPrgSharp700Dm.h"
#include "models/sharp700/EcrPrgSharp700KeyboardDm.h"
#include "models/sharp700/EcrRptSharp700.h"
#include "models/sharp700/Sharp700Catalogue.h"
#include "platform/db/Table.h"

namespace ecr {

// ---- Descriptor ----------------------------------------------------------------------------

tEcrSharp700::tEcrSharp700() : tEcrSharp600(TNoLists{}) {
    CreateListedFunctions(Sharp700PrgClasses(), Sharp700RptClasses());
}

void tEcrSharp700::GetFnclRptFields(TFnclRptFields& map) const {
    tEcrSharp600::GetFnclRptFields(map);
    const auto& codes = Sharp700FnclCodes();
    map.CodeCount = kSharp700FnclCount;
    // Replaces the list the 600 filled in. Two names lead, then code and label alternate, 2 + 2 *
    // 167 = 336 entries in all. Codes are written in decimal, 0x7100 as "28928".
    map.List = {"Label", "Amount"};
    for (int i = 0; i < kSharp700FnclCount; ++i) {
        map.List.push_back(std::to_string(codes[static_cast<std::size_t>(i)].code));
        map.List.push_back(codes[static_cast<std::size_t>(i)].label);
    }
}

namespace {

// Where the 700's codes differ from the 600's: positions 115 to 131 (from 1).
constexpr int kFirstDifferent = 115;
constexpr std::int32_t kDifferentCodes[] = {0x7100, 0x5700, 0x5000, 0xE000, 0x3003, 0x3300,
                                            0x7001, 0x7002, 0x7003, 0x7004, 0x7005, 0x0C00,
                                            0xD001, 0xD002, 0xD101, 0xD102, 0x7200};
// The pairs after the 167th, kept with the table but not handed out.
const TSharp600FnclCode kFurtherCodes[] = {{0x3003, "CASH IN DRAWER"}, {0x6500, "DEPOSIT"},
                                           {0x6600, "DEPOSIT REFUND"}, {0x6900, "TIP PAID"},
                                           {0x6700, "CHARGE TIP"},     {0x6701, "CASH TIP"}};

std::vector<TSharp600FnclCode> BuildFnclCodes() {
    std::vector<TSharp600FnclCode> codes = Sharp600FnclCodes();
    // Fixes the length, so that positions 115 to 131 exist and the further pairs start at index
    // 167, just past what GetFnclRptFields hands out.
    codes.resize(kSharp700FnclCount);
    // The first code goes to index 114 and the last of the seventeen to index 130; the 600's
    // labels stay.
    for (std::size_t i = 0; i < std::size(kDifferentCodes); ++i)
        codes[kFirstDifferent - 1 + i].code = kDifferentCodes[i];
    codes.insert(codes.end(), std::begin(kFurtherCodes), std::end(kFurtherCodes));
    return codes;
}

} // namespace

const std::vector<TSharp600FnclCode>& Sharp700FnclCodes() {
    static const std::vector<TSharp600FnclCode> codes = BuildFnclCodes();
    return codes;
}

// ---- Report base ---------------------------------------------------------------------------

std::string tEcrRptSharp700::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    // Names tEcrRptSharp directly to step over the 600 report class in between.
    return tEcrRptSharp::StrFromBuf(buf, off, len);
}

void tEcrRptSharp700::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    if (BlkCnt == 1) {
        ReadHeader600(buf, BlkLen);
        BufToAllPoll();
        return;
    }
    // A header met after block 1 is read again but adds no second poll row. The length test keeps
    // buf[2] inside the block.
    if (BlkLen > 2 && buf[2] == '/') {
        ReadHeader600(buf, BlkLen);
        return;
    }
    const std::vector<int> records = DataBlockRecords(BlkLen);
    for (std::size_t i = 0; i < records.size(); ++i) {
        table.Append();
        try {
            int off = records[i];
            BufToRec(table, buf, static_cast<int>(i), off);
            table.Post();
        } catch (...) {
            table.Cancel();
            throw;
        }
    }
}

TAllPollsRowValues tEcrRptSharp700::AllPollsValues() {
    TAllPollsRowValues values = tEcrRptSharp::AllPollsValues();
    const std::string text = RegisterText();
    auto part = [&text](std::size_t from) {
        // substr throws when the start lies past the end, hence the test. A text of 70 characters
        // gives parts of 32, 32 and 6; characters after the 96th are dropped.
        return from < text.size() ? text.substr(from, 32) : std::string();
    };
    values.Set("Misc Data 1", part(0));
    values.Set("Misc Data 2", part(32));
    values.Set("Misc Data 3", part(64));
    return values;
}

// ---- Registration --------------------------------------------------------------------------

void RegisterSharp700() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a nested call returns at once.
    done = true;
    // The 700 lists the 600's tables and reports and six 750 tables.
    RegisterSharp600();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp700, tEcrPrgSharp>()};
    table.rpts = {EcrClass<tEcrRptSharp700, tEcrRptSharp>()};
    TEcrModelDecl model;
    model.model = EcrClass<tEcrSharp700, tEcrSharp>();
    model.subClasses = {"tEcrSharp700"};
    model.selectLevel = -1;
    table.models = {model};
    RegisterEcrModels(table);
    RegisterSharp700Keyboard();
    RegisterSharp700Plu();
    RegisterSharp700Reports();
}

ECR_STARTUP(RegisterSharp700)

} // namespace ecr
