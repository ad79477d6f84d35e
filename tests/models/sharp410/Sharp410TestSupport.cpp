/*
 * Moves test data through the Sharp 410 table programs in both directions. Outgoing rows are
 * appended to a program's table and encoded by BufFromRec; incoming text is placed in a tEcrBuf
 * and decoded by BufToTbl. The receiving helpers set BlkCnt and BlkLen on the program before each
 * BufToTbl call, and the codec works on the table that OpenPrgTable returns. DecodeRecord and
 * ReceiveBlocks lay out a data block alike, so a change to that layout has to be made in both.
 */
#include "tests/models/sharp410/Sharp410TestSupport.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace ecr::test {

void Sharp410Test::RegisterModel() {
    RegisterSharp410();
}

std::unique_ptr<tEcr> Sharp410Test::NewEcr() {
    return std::make_unique<tEcrSharp410>();
}

tEcrPrgSharp410& Sharp410Test::Prg(tEcr& model, const std::string& className) {
    auto* prg = dynamic_cast<tEcrPrgSharp410*>(model.FindPrgByClass(className));
    if (!prg)
        throw Exception("no table " + className);
    return *prg;
}

void Sharp410Test::FillRows(tEcrPrg& prg, int rows, const std::function<void(TDataSet&, int)>& fill) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    t.Database().StartTransaction();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        fill(t, i);
        t.Post();
    }
    t.Database().Commit();
    t.First();
}

std::string Sharp410Test::EncodeFirstRow(tEcrPrg& prg) {
    TTable& t = prg.OpenPrgTable();
    t.First();
    tEcrBuf buf;
    // Positions the encoder leaves alone then read as '0' in the returned text.
    buf.fill('0');
    int off = 0;
    prg.BufFromRec(buf, t, 0, off);
    return std::string(buf.data(), static_cast<size_t>(prg.PrgRecSize()));
}

TDataSet& Sharp410Test::DecodeRecord(tEcrPrgSharp410& prg, const std::string& record) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    const int lead = 10 + prg.ExtraBytes();
    tEcrBuf buf;
    buf.fill('0');
    PutChars(buf, lead, record);
    prg.BlkCnt = 2;
    // The length counts the lead, the record and three closing characters: with ExtraBytes 0, a
    // 20-character record gives 10 + 20 + 3 = 33.
    prg.BlkLen = lead + static_cast<int>(record.size()) + 3;
    prg.BufToTbl(t, buf);
    t.First();
    return t;
}

TTable& Sharp410Test::ReceiveBlocks(tEcrPrgSharp410& prg, const std::vector<std::string>& chunks,
                                    bool empty) {
    TTable& t = prg.OpenPrgTable();
    if (empty)
        t.EmptyTable();
    tEcrBuf buf;
    buf.fill('0');
    // The literal is split because a hex escape takes in following hex digits: "\x020" would be
    // the single character 0x20.
    PutChars(buf, 0,
             "\x02"
             "0/HDR1/");
    prg.BlkCnt = 1;
    prg.BlkLen = 63;
    prg.BufToTbl(t, buf);
    const int lead = 10 + prg.ExtraBytes();
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // Refilled per block, or a short chunk would be followed by the tail of a longer one
        // before it.
        buf.fill('0');
        PutChars(buf, lead, chunks[i]);
        prg.BlkCnt = static_cast<int>(i) + 2;
        prg.BlkLen = lead + static_cast<int>(chunks[i].size()) + 3;
        prg.BufToTbl(t, buf);
    }
    t.First();
    return t;
}

std::string Chars(int n, char c) {
    return std::string(static_cast<size_t>(n), c);
}

std::string Hex(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up from giving a negative index.
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace ecr::test
