/*
 * Receives the key codes of the register's keyboard and carries the graphic logos both ways. A key
 * record holds just a function code, so its row is found from the block number and the record's
 * place, and the look of an existing row lives on in the table. A logo travels as single
 * characters while the table holds rows of 45 bytes: row_ and counter_ gather or hand out 90
 * characters between calls, so the calls must come in stream order, starting with the first
 * character.
 */
#include "models/sharp600/EcrPrgSharp600Keyboard.h"

#include "core/framework/WorkFile.h"
#include "core/framework/sharp/SharpKeyLooks.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

// Direct keys have their own number as code, 1 to 142, which stays below the lowest fixed code,
// 237, so the two ranges do not meet.
constexpr int kDirectKeys = 142;

// The register's fixed functions: title and function number * 256 + sub-index.
const TSharp600KeyFunction kFixedFunctions[] = {
    {"000 Key", 237},
    {"0 Key", 256},
    {"1 Key", 257},
    {"2 Key", 258},
    {"3 Key", 259},
    {"4 Key", 260},
    {"5 Key", 261},
    {"6 Key", 262},
    {"7 Key", 263},
    {"8 Key", 264},
    {"9 Key", 265},
    {"00 Key", 266},
    {"DECIMAL POINT", 512},
    {"CLEAR", 768},
    {"@/FOR", 1024},
    {"SUBTOTAL", 1280},
    {"MDSE SBTL", 1281},
    {"TRAY SBTL", 1282},
    {"GAS ST", 1283},
    {"CURSOR UP", 1792},
    {"CURSOR DOWN", 1793},
    {"CURSOR LEFT", 1794},
    {"CURSOR RIGHT", 1795},
    {"CANCEL", 2048},
    {"ENTER", 2304},
    {"CA/AT", 2561},
    {"CASH2", 2562},
    {"CASH3", 2563},
    {"CASH4", 2564},
    {"CASH5", 2565},
    {"PAGE UP", 2816},
    {"PAGE DOWN", 2817},
    {"BACKSPACE", 3072},
    {"DELETE", 3328},
    {"#", 3584},
    {"NO SALE", 3840},
    {"SCALE", 4096},
    {"PLU/UPC", 4352},
    {"AMOUNT", 4608},
    {"L1", 4864},
    {"L2", 4865},
    {"L3", 4866},
    {"L4", 4867},
    {"L5", 4868},
    {"LEVEL SHIFT", 4874},
    {"P1", 5120},
    {"P2", 5121},
    {"P3", 5122},
    {"P4", 5123},
    {"P5", 5124},
    {"P6", 5125},
    {"PRICE SHIFT", 5130},
    {"TAX1 SHIFT", 5376},
    {"TAX2 SHIFT", 5377},
    {"TAX3 SHIFT", 5378},
    {"TAX4 SHIFT", 5379},
    {"FS SHIFT", 5380},
    {"PRINT", 5632},
    {"BILL", 5633},
    {"RCPT", 5634},
    {"VOID", 5888},
    {"I. VOID", 5889},
    {"ST. VOID", 5890},
    {"REFUND", 6144},
    {"RETURN", 6145},
    {"%1", 6657},
    {"%2", 6658},
    {"%3", 6659},
    {"%4", 6660},
    {"%5", 6661},
    {"(-)1", 6913},
    {"(-)2", 6914},
    {"(-)3", 6915},
    {"(-)4", 6916},
    {"(-)5", 6917},
    {"TAX", 7168},
    {"CHECK", 7425},
    {"CHECK2", 7426},
    {"CHECK3", 7427},
    {"CHECK4", 7428},
    {"CHECK5", 7429},
    {"CH1", 7681},
    {"CH2", 7682},
    {"CH3", 7683},
    {"CH4", 7684},
    {"CH5", 7685},
    {"CH6", 7686},
    {"CH7", 7687},
    {"CH8", 7688},
    {"CH9", 7689},
    {"CONV1", 7937},
    {"CONV2", 7938},
    {"CONV3", 7939},
    {"CONV4", 7940},
    {"RA", 8449},
    {"RA2", 8450},
    {"PO", 8705},
    {"PO2", 8706},
    {"AUTO", 8961},
    {"AUTO 2", 8962},
    {"AUTO 3", 8963},
    {"AUTO 4", 8964},
    {"AUTO 5", 8965},
    {"AUTO 6", 8966},
    {"AUTO 7", 8967},
    {"AUTO 8", 8968},
    {"AUTO 9", 8969},
    {"AUTO 10", 8970},
    {"AUTO 11", 8971},
    {"AUTO 12", 8972},
    {"AUTO 13", 8973},
    {"AUTO 14", 8974},
    {"AUTO 15", 8975},
    {"AUTO 16", 8976},
    {"AUTO 17", 8977},
    {"AUTO 18", 8978},
    {"AUTO 19", 8979},
    {"AUTO 20", 8980},
    {"AUTO 21", 8981},
    {"AUTO 22", 8982},
    {"AUTO 23", 8983},
    {"AUTO 24", 8984},
    {"AUTO 25", 8985},
    {"PBAL", 9216},
    {"N.C.", 9217},
    {"SERVICE", 9728},
    {"FINAL", 9729},
    {"COVER CNT", 10496},
    {"DEPOSIT", 10752},
    {"DEPOSIT RFD", 10753},
    {"BILL TRANS", 11008},
    {"TRANS OUT", 11009},
    {"TRANS IN", 11010},
    {"B.S.", 11011},
    {"CA TIP", 11520},
    {"CH TIP", 11521},
    {"TIP PD", 11522},
    {"SERVER #", 12288},
    {"EAT IN1", 13313},
    {"EAT IN2", 13314},
    {"EAT IN3", 13315},
    {"REMOTE PTR", 13568},
    {"GRT EX", 13824},
    {"OPEN TARE", 14080},
    {"DEPT #", 14336},
    {"REPEAT", 14848},
    {"PRICE CHANGE", 15104},
    {"CUSTOMER", 15360},
    {"INQUIRE", 15872},
    {"FS TEND", 16128},
    {"BALANCE", 16384},
    {"TABLE #", 16640},
    {"I. PAY", 16896},
    {"MISC", 17408},
    {"CHK MENU", 17664},
    {"CH MENU", 17920},
    {"CNV MENU", 18176},
    {"RECEIPT ON/OFF", 18432},
    {"PLU MENU1", 19713},
    {"PLU MENU2", 19714},
    {"PLU MENU3", 19715},
    {"PLU MENU4", 19716},
    {"PLU MENU5", 19717},
    {"PLU MENU6", 19718},
    {"PLU MENU7", 19719},
    {"PLU MENU8", 19720},
    {"PLU MENU9", 19721},
    {"PLU MENU10", 19722},
    {"PLU MENU11", 19723},
    {"PLU MENU12", 19724},
    {"PLU MENU13", 19725},
    {"PLU MENU14", 19726},
    {"PLU MENU15", 19727},
    {"PLU MENU16", 19728},
    {"PLU MENU17", 19729},
    {"PLU MENU18", 19730},
    {"PLU MENU19", 19731},
    {"PLU MENU20", 19732},
    {"PLU MENU21", 19733},
    {"PLU MENU22", 19734},
    {"PLU MENU23", 19735},
    {"PLU MENU24", 19736},
    {"PLU MENU25", 19737},
    {"PLU MENU26", 19738},
    {"PLU MENU27", 19739},
    {"PLU MENU28", 19740},
    {"PLU MENU29", 19741},
    {"PLU MENU30", 19742},
    {"PLU MENU31", 19743},
    {"PLU MENU32", 19744},
    {"PLU MENU33", 19745},
    {"PLU MENU34", 19746},
    {"PLU MENU35", 19747},
    {"PLU MENU36", 19748},
    {"PLU MENU37", 19749},
    {"PLU MENU38", 19750},
    {"PLU MENU39", 19751},
    {"PLU MENU40", 19752},
    {"PLU MENU41", 19753},
    {"PLU MENU42", 19754},
    {"PLU MENU43", 19755},
    {"PLU MENU44", 19756},
    {"PLU MENU45", 19757},
    {"PLU MENU46", 19758},
    {"PLU MENU47", 19759},
    {"PLU MENU48", 19760},
    {"PLU MENU49", 19761},
    {"PLU MENU50", 19762},
    {"MSG1", 19969},
    {"MSG2", 19970},
    {"MSG3", 19971},
    {"MSG4", 19972},
    {"MSG5", 19973},
    {"MSG MENU", 20224},
    {"WASTE", 20480},
    {"COND. NEXT", 20736},
    {"EDIT TIP", 21504},
    {"GLU RECALL", 22272},
    {"REPEAT ROUND", 23040},
    {"NEXT $", 24064},
    {"CA MENU", 24832},
    {"GD1SFT", 25088},
    {"GD2SFT", 25089},
    {"GD3SFT", 25090},
    {"GDSC%1", 25345},
    {"GDSC%2", 25346},
    {"GDSC%3", 25347},
    {"BIRTHDAY", 25600},
    {"VOID MENU", 25856},
    {"REFUND SALES", 26112},
    {"MACRO1", 26369},
    {"MACRO2", 26370},
    {"MACRO3", 26371},
    {"MACRO4", 26372},
    {"UP SIZE", 26624},
    {"CAPTURE1", 26881},
    {"CAPTURE2", 26882},
    {"CAPTURE3", 26883},
    {"CAPTURE4", 26884},
    {"CAPTURE5", 26885},
    {"CAPTURE6", 26886},
    {"CAPTURE7", 26887},
    {"CAPTURE8", 26888},
    {"CAPTURE9", 26889},
    {"CAPTURE10", 26890},
    {"FNC MENU", 27392},
};

// Key positions count from 1 and the first key records come in block 2, after the header block.
// With 200 records a block, record 0 of block 3 would be key 200 * 1 + 0 + 1 = 201.
int KeyNumOf(int blkCnt, int maxRecs, int index) {
    return maxRecs * (blkCnt - 2) + index + 1;
}

} // namespace

// ---- Keyboard -------------------------------------------------------------------------------

const std::vector<TSharp600KeyFunction>& tEcrPrgSharp600Keyboard::Functions() {
    // The list is built on the first call and shared from then on; callers get a reference to it,
    // and SortedFunctions works on a copy.
    static const std::vector<TSharp600KeyFunction> list = [] {
        std::vector<TSharp600KeyFunction> l(std::begin(kFixedFunctions), std::end(kFixedFunctions));
        for (int k = 1; k <= kDirectKeys; ++k)
            l.push_back({"Direct Key " + std::to_string(k), k});
        return l;
    }();
    return list;
}

std::vector<TSharp600KeyFunction> tEcrPrgSharp600Keyboard::SortedFunctions() {
    std::vector<TSharp600KeyFunction> list = Functions();
    auto byTitle = [](const TSharp600KeyFunction& a, const TSharp600KeyFunction& b) {
        return AnsiCompareText(a.title, b.title) < 0;
    };
    std::stable_sort(list.begin(), list.end(), byTitle);
    const TSharp600KeyFunction inhibit{"INHIBIT", kInhibit};
    // upper_bound needs the list already sorted by the same comparison, and would put "INHIBIT"
    // behind a title equal to it. The entry is added here because Functions does not hold it.
    list.insert(std::upper_bound(list.begin(), list.end(), inhibit, byTitle), inhibit);
    return list;
}

TTableDef tEcrPrgSharp600Keyboard::TableDefinition() const {
    return SharpKeyLooksTable({{"Key Num", pxLongInt}, {"Key Code 1", pxLongInt}});
}

const TRecordLayout* tEcrPrgSharp600Keyboard::RecordLayout() const {
    static const TRecordLayout layout("Keyboard600", {Bin(0, 4, "Key Code 1")});
    return &layout;
}

void tEcrPrgSharp600Keyboard::InitTable(TTable& table) {
    InitSharpKeyboardRows(table, kKeys, {"Key Code 1"}, kWhite);
}

// Rows are matched by key position instead of being appended blindly, so receiving the keyboard
// twice updates the same rows. A row is put into edit or insert state here, filled by BufToRec and
// then posted here.
void tEcrPrgSharp600Keyboard::BufToTbl(TDataSet& ds, const tEcrBuf& buf) {
    if (BlkCnt == 1)
        ReadHeaderBlock(buf, BlkLen);
    if (BlkCnt < GetFirstBlkNo() || BlkCnt > GetLastBlkNo())
        return;
    // The record count is taken from this block's own length, as the last block may be shorter.
    const int n = RecsInThisBlock(BlkLen - GetBlkAdnlBytes(), PrgRecSize(), MaxRecsInBlk());
    const int first = 10 + ExtraBytes();
    for (int m = 0; m < n; ++m) {
        if (ds.Locate("Key Num", {TVariant(KeyNumOf(BlkCnt, MaxRecsInBlk(), m))}))
            ds.Edit();
        else
            ds.Append();
        try {
            int off = first + m * PrgRecSize();
            BufToRec(ds, buf, m, off);
            ds.Post();
        } catch (...) {
            ds.Cancel();
            throw;
        }
    }
}

void tEcrPrgSharp600Keyboard::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // BufToTbl locates with the same formula, so for an existing row this writes the number it
    // already has.
    ds.FieldByName("Key Num").SetAsInteger(KeyNumOf(BlkCnt, MaxRecsInBlk(), index));
    tEcrPrgSharp600Listed::BufToRec(ds, buf, index, off);
    DefaultSharpKeyLooks(ds, kWhite);
}

void tEcrPrgSharp600Keyboard::WorkFileToTbl(TWorkFile& workFile) {
    WorkFileToTblKeepingRows(workFile);
}

// ---- Graphic logos --------------------------------------------------------------------------

TTableDef tEcrPrgSharp600GraphicLogo1::TableDefinition() const {
    return {{}, {{"Line", pxLongInt}, {"Data", pxBytes, kRowBytes}}, {PrimaryIndex(1)}};
}

// Gathers characters in row_ and fills a table row on the 90th. On the other 89 calls no row is
// due, yet a post follows, so the data set must be left with some record in edit or insert state.
void tEcrPrgSharp600GraphicLogo1::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // e is the character's number in the picture, counted from 1 across the blocks: block 3, index
    // 0 gives 1 * 990 + 0 + 1 = 991. As 990 is 11 * 90, a full block ends where a row ends.
    const int e = (BlkCnt - 2) * MaxRecsInBlk() + index + 1;
    if (e == 1) {
        // The first character restarts the row, so nothing left from a receive that broke off gets
        // in.
        counter_ = 0;
        row_.assign(kRowChars, '0');
    }
    row_[static_cast<std::size_t>(counter_ % kRowChars)] = buf[static_cast<std::size_t>(off)];
    ++counter_;
    off += 1;
    if (counter_ % kRowChars == 0) {
        std::string bytes(kRowBytes, '\0');
        const tEcrBuf image = MakeEcrBuf(row_);
        // Two characters make one byte, so 90 characters give 45.
        for (int b = 0; b < kRowBytes; ++b)
            bytes[static_cast<std::size_t>(b)] = static_cast<char>(BinNumFromBuf(image, 2 * b, 2));
        ds.FieldByName("Line").SetAsInteger(e / kRowChars);
        ds.FieldByName("Data").SetAsBytes(bytes);
        counter_ = 0;
        return;
    }
    // An incomplete row: the inserted record is dropped, and the base's post
    // stores the stand-by record (while the first row is incomplete) or the
    // last row unchanged.
    ds.Cancel();
    if (e < kRowChars) {
        if (ds.Locate("Line", {TVariant(-1)})) {
            ds.Edit();
        } else {
            ds.Append();
            ds.FieldByName("Line").SetAsInteger(-1);
        }
        return;
    }
    // From character 91 on a real row exists and the stand-by row has to go, or it would stay in
    // the table beside the lines of the picture.
    if (ds.Locate("Line", {TVariant(-1)}))
        ds.Delete();
    ds.Last();
    ds.Edit();
}

// Hands out one character a call, reading a table row when a new line starts. A line with no row,
// or with fewer than 45 bytes, is filled up with zero bytes, so the stream keeps its length.
// Blocks count from 1 here, against 2 in BufToRec.
void tEcrPrgSharp600GraphicLogo1::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int p = (BlkCnt - 1) * MaxRecsInBlk() + index + 1;
    // A finished row, or the first character of a new send, makes the code below load a row.
    if (p == 1 || counter_ == kRowChars)
        counter_ = 0;
    const int line = (p - 1) / kRowChars + 1;
    if (counter_ == 0) {
        std::string bytes(kRowBytes, '\0');
        if (ds.Locate("Line", {TVariant(line)})) {
            const std::string data = ds.FieldByName("Data").AsBytes();
            std::copy_n(data.begin(), std::min<std::size_t>(data.size(), kRowBytes), bytes.begin());
        }
        tEcrBuf image{};
        for (int b = 0; b < kRowBytes; ++b)
            BinNumToBuf(image, 2 * b, 2, static_cast<unsigned char>(bytes[static_cast<std::size_t>(b)]));
        row_.assign(image.data(), kRowChars);
    } else {
        // The base has moved on since the last character, so the cursor is brought back to the
        // line being sent.
        ds.Locate("Line", {TVariant(line)});
    }
    ++counter_;
    CheckBufRange(off, 1);
    buf[static_cast<std::size_t>(off)] = row_[static_cast<std::size_t>(counter_ - 1)];
    off += 1;
    // The base steps on after every character: the last row is held until its 90th.
    if (ds.RecNo() == ds.RecordCount() && counter_ < kRowChars)
        ds.Prior();
}

} // namespace ecr
