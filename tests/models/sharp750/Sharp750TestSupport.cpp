/*
 * Registers the 750 classes with the test pair table and fills a model's tables from prepared rows
 * or received blocks. ReceiveRecords and Receive put 10 characters before the records and 3 after
 * them, then hand the block to DecodeBlock. That sets the block number and length on the program
 * before BufToTbl, which reads both.
 */
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"

namespace ecr::test {

void RegisterSharp750TestClasses() {
    RegisterSharp750();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp750TestPair, tEcrPrgSharp750>()};
    RegisterEcrModels(table);
}

void Sharp750Test::RegisterModel() {
    RegisterSharp750TestClasses();
}

std::unique_ptr<tEcr> Sharp750Test::NewEcr() {
    return std::make_unique<tEcrSharp750>();
}

tEcrPrgSharp750TestPair& Sharp750Test::AddPair(tEcr& model, uint8_t code) {
    return AddTestPair<tEcrPrgSharp750TestPair>(model, code);
}

void Sharp750Test::AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    // The model must already hold its file-allocation table; a bare tEcrSharp750 creates none.
    AppendFileAllocRow(model.FindPrgByClass("tEcrPrgSharp750FileAlloc")->OpenPrgTable(), fileNumber,
                       tableNumber, records, first, max, widths);
}

tEcrPrgSharp750& Sharp750Test::Prg750(tEcr& model, const std::string& cls) {
    // The cast gives null for a missing table and for one of another base, so both throw.
    auto* prg = dynamic_cast<tEcrPrgSharp750*>(model.FindPrgByClass(cls));
    if (!prg)
        throw Exception("no " + cls);
    return *prg;
}

void Sharp750Test::ReceiveRecords(tEcrPrgSharp750& prg, const std::string& records, int blkCnt, bool empty) {
    // The count in the prefix stays "01"; the number of records follows from the block's length.
    DecodeBlock(prg, "S100000101" + records + "4AC", blkCnt, empty);
}

void DecodeBlock(tEcrPrg& prg, const std::string& block, int blkCnt, bool empty) {
    TTable& t = prg.OpenPrgTable();
    if (empty)
        t.EmptyTable();
    tEcrBuf buf = MakeEcrBuf(block);
    prg.BlkCnt = blkCnt;
    prg.BlkLen = static_cast<int>(block.size());
    prg.BufToTbl(t, buf);
    t.First();
}

std::vector<std::string> Sharp750BlocksTest::Receive(tEcrPrg& prg, int blkCnt, const std::string& records,
                                                     const std::vector<std::string>& fields, bool empty) {
    DecodeBlock(prg, "0000000000" + records + "\r\r\r", blkCnt, empty);
    return Rows(prg, fields);
}

} // namespace ecr::test
