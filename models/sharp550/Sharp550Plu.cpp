/*
 * Sends and receives the PLU table, putting a timed sale price in place of a PLU's own price while
 * a sale list is in force. BufFromRec encodes the row, asks SalePrice for an override, writes it
 * over the price characters and then marks the PLU as changed through a second cursor. The
 * changes-only table uses the same record code but picks its rows by change stamp or running sale.
 * The stamps tie these together: a received row is dated back so that it is not sent again, a row
 * sent at a sale price is dated forward so that it is.
 */
#include "models/sharp550/Sharp550Plu.h"

#include "core/framework/Ecr.h"
#include "core/framework/PrgChanges.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp550/Sharp550Families.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdlib>

namespace ecr {

using namespace ecr::layout;

// ---- sale lists ------------------------------------------------------------------

double Sharp550SalePriceFromText(const std::string& text) {
    // The first character is dropped whatever it is, so "$12.50" gives 12.5. A text of one
    // character or none leaves an empty amount, which is refused below.
    const std::string amount = text.size() > 1 ? text.substr(1) : std::string();
    std::size_t i = 0;
    if (i < amount.size() && (amount[i] == '+' || amount[i] == '-'))
        ++i;
    // The text is checked by hand because strtod would stop quietly at the first character it
    // cannot read: "1,250.00" would give 1. A sign with nothing after it is not valid either.
    bool digits = false, point = false, valid = i < amount.size();
    for (; i < amount.size() && valid; ++i) {
        const char c = amount[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            valid = false;
    }
    // The test for digits catches a lone ".", which passes the loop. ".5" and "5." are accepted.
    if (!valid || !digits)
        throw EConvertError("'" + amount + "' is not a valid currency amount");
    return std::strtod(amount.c_str(), nullptr);
}

TTableDef tEcrPrgSharp550PLUSale::TableDefinition() const {
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary, 1}},
            {PrimaryIndex(1)}};
}

// ---- PLU -------------------------------------------------------------------------

tEcrPrgSharp550PLU::tEcrPrgSharp550PLU() = default;
tEcrPrgSharp550PLU::~tEcrPrgSharp550PLU() = default;

int tEcrPrgSharp550PLU::GetPrgRecSize() const {
    return Sending ? WidthSum(0, 7) : WidthSum(0, 15);
}

int tEcrPrgSharp550PLURAC1F::GetPrgRecSize() const {
    // The 94 is the 22 fixed characters before the descriptor plus 72 after it; a descriptor of 16
    // makes a record of 110. BufFromRec's zero fill supplies the tail.
    return FieldWidth[kNameSlot] + 94;
}

TTableDef tEcrPrgSharp550PLU::TableDefinition() const {
    return {{},
            {{"PLU Code", pxLongInt},    {"Descriptor", pxAlpha, 16}, {"Price", pxMoney},
             {"Dept Num", pxLongInt},    {"Base Qty", pxLongInt},     {"Print Station", pxShort},
             {"PLU Type", pxShort},      {"Is Link PLU", pxLogical},  {"Set PLU", pxLogical},
             {"Scale Entry", pxShort},   {"Taxable 1", pxLogical},    {"Taxable 2", pxLogical},
             {"Taxable 3", pxLogical},   {"Taxable 4", pxLogical},    {"Food Stampable", pxLogical},
             {"Negative", pxLogical},    {"Tare Tbl Num", pxShort},   {"DtModified", pxTimestamp},
             {"DtDeleted", pxTimestamp}, {"DtAdded", pxTimestamp}},
            {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550PLU::RecordLayout() const {
    // The entries at 10 and at 12 each divide bits 0 to 7 among them, with ZeroBits holding the
    // places no column uses. The four "Taxable" flags take bits 0 to 3. The price has two
    // decimals, so 1.99 becomes 000199; BufFromRec writes a sale price to the same place, so
    // offset 16, width 6 and the rounding must agree there.
    static const TRecordLayout layout("PLU", {
                                                 Bcd(0, 4, "PLU Code"),
                                                 Bcd(4, 2, "Dept Num"),
                                                 Bcd(6, 2, "Base Qty"),
                                                 Bcd(8, 2, "Print Station"),
                                                 Bits(10, 0, 2, "PLU Type"),
                                                 Flag(10, 2, "Is Link PLU"),
                                                 Flag(10, 3, "Set PLU"),
                                                 ZeroBits(10, 4, 1),
                                                 Bits(10, 5, 2, "Scale Entry"),
                                                 ZeroBits(10, 7, 1),
                                                 Flag(12, 0, "Taxable #").Repeat(4),
                                                 Flag(12, 4, "Food Stampable"),
                                                 ZeroBits(12, 5, 2),
                                                 Flag(12, 7, "Negative"),
                                                 Bcd(14, 2, "Tare Tbl Num"),
                                                 Bcd(16, 6, "Price").Scaled(2, TRounding::Truncate),
                                                 Text(22, 0, "Descriptor").Width(kNameSlot),
                                             });
    return &layout;
}

void tEcrPrgSharp550PLU::OpenCompanions() {
    // The search is made once per object, even if it finds nothing; a cursor not found stays null.
    // Both tables get cursors of their own, so that scanning or editing them does not move the
    // data set being sent.
    if (companionsLooked_)
        return;
    companionsLooked_ = true;
    if (tEcrPrg* sale = FindPrgByClass(Owner(), "tEcrPrgSharp550PLUSale"))
        sale_ = OpenCursor(*sale);
    if (tEcrPrg* plu = FindPrgByClass(Owner(), "tEcrPrgSharp550PLU"))
        plu_ = OpenCursor(*plu);
}

std::optional<double> tEcrPrgSharp550PLU::SalePrice(std::int64_t pluCode) {
    OpenCompanions();
    if (!sale_)
        return std::nullopt;
    // Taken once, so that the lists are judged by the same moment. Both ends of a list's period
    // belong to it.
    const TDateTime now = Now();
    const std::string key = std::to_string(pluCode);
    for (sale_->First(); !sale_->Eof(); sale_->Next()) {
        if (sale_->FieldByName("List Begin Date").AsDateTime() > now ||
            sale_->FieldByName("List End Date").AsDateTime() < now)
            continue;
        const std::vector<std::string> lines = SaleListLines(sale_->FieldByName("List Items").AsBytes());
        std::optional<double> price;
        for (std::size_t i = 1; i < lines.size(); i += 4) {
            if (lines[i] != key)
                continue;
            // An entry cut off before its price stops the send with an error that names the list.
            if (i + 3 >= lines.size())
                throw EConvertError("Sale list " + sale_->FieldByName("List Num").AsString() +
                                    " lacks the sale price of PLU " + key);
            price = Sharp550SalePriceFromText(lines[i + 3]);
        }
        if (price)
            return price;
    }
    return std::nullopt;
}

// At 10:07:42 the mark is 10:12:00. It has to be later than the send itself, or a changes-only
// send after the sale would pass the PLU over and leave the sale price in the register.
TDateTime tEcrPrgSharp550PLU::SaleMarkStamp(TDateTime now) {
    return Sharp550MinuteStamp(now, 5);
}

void tEcrPrgSharp550PLU::MarkSaleSent(std::int64_t pluCode) {
    // The cursor is opened by SalePrice, which must have run before. Without a PLU table, or with
    // a code it does not hold, nothing is marked.
    if (!plu_ || !plu_->FindKey({TVariant(static_cast<int>(pluCode))}))
        return;
    plu_->Edit();
    plu_->FieldByName("DtModified").SetAsDateTime(SaleMarkStamp(Now()));
    plu_->Post();
}

void tEcrPrgSharp550PLU::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int rec = off;
    const int size = PrgRecSize();
    // The zeros go in first, so that characters beyond the layout are "0" and not left from an
    // earlier record. The max keeps a negative size from turning into a huge length.
    PutChars(buf, rec, std::string(static_cast<std::size_t>(std::max(size, 0)), '0'));
    RecordLayout()->Encode(buf, rec, dataSet, LayoutContext(index));
    const std::int64_t code = dataSet.FieldByName("PLU Code").AsLargeInt();
    const std::optional<double> sale = SalePrice(code);
    // This must follow the encoding, which has just written the PLU's own price to the same six
    // characters.
    if (sale)
        BcdNumToBuf(buf, rec + 16, 6, false, ToScaled(*sale, 2, TRounding::Truncate));
    off = rec + size;
    // The PLU stays changed, so that a later changes-only send takes it again:
    // at the sale price while the list is in force, at its own price after.
    if (sale)
        MarkSaleSent(code);
}

void tEcrPrgSharp550PLU::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    RecordLayout()->Decode(buf, rec, dataSet, LayoutContext(index));
    // Received rows count as older than the receive, so a following
    // changes-only send does not take them.
    const TDateTime stamp = Sharp550MinuteStamp(Now(), -1);
    dataSet.FieldByName("DtModified").SetAsDateTime(stamp);
    dataSet.FieldByName("DtAdded").SetAsDateTime(stamp);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    // The step is the full record size, which may be more than the layout reads.
    off = rec + PrgRecSize();
}

// ---- changes only ------------------------------------------------------------------

TDateTime tEcrPrgSharp550PluCO::ChangedSince() const {
    // The three pointers are set by BufFromTbl and are null until then.
    return ChangesOnlySince(LastSnt(), plu_, co_, append_);
}

void tEcrPrgSharp550PluCO::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    // Blocks before the first data block are built by the base class. The plu_ set here is this
    // class's own pointer to the PLU program, not the private cursor of the same name in the base
    // class.
    if (blkNo < GetFirstBlkNo()) {
        tEcrPrgSharp550PluAppend::BufFromTbl(buf, blkNo, blkLen, dataSet);
        plu_ = FindPrgByClass(Owner(), "tEcrPrgSharp550PLU");
        return;
    }
    if (!looked_) {
        looked_ = true;
        co_ = FindPrgByClass(Owner(), "tEcrPrgSharp550PluCO");
        append_ = FindPrgByClass(Owner(), "tEcrPrgSharp550PluAppend");
        // The tables are opened because their send times count in ChangedSince. This object may be
        // what the search returns, and it is not opened again.
        for (tEcrPrg* prg : {co_, append_})
            if (prg && prg != this)
                prg->OpenPrgTable();
    }
    // GetPrgRecSize gives the width of a sent record only while this is set.
    Sending = true;
    // Length 0 tells the caller that there is no data for this block.
    if (dataSet.Eof()) {
        blkLen = 0;
        return;
    }
    FillDataBlock(buf, blkNo, blkLen, dataSet, [](tEcrPrgSharp550& self, TDataSet& row) {
        auto& co = static_cast<tEcrPrgSharp550PluCO&>(self);
        const TField& modified = row.FieldByName("DtModified");
        // A stamp equal to the limit is not taken, only a later one. A PLU without a stamp is not
        // counted as changed but can still be taken for its sale price.
        if (!modified.IsNull() && modified.AsDateTime() > co.ChangedSince())
            return true;
        return co.SalePrice(row.FieldByName("PLU Code").AsLargeInt()).has_value();
    });
}

// ---- level range ---------------------------------------------------------------------

int Sharp550RecordNumber(const tEcrPrgSharp550& prg, int index) {
    // With 20 records to a block, record 4 of block 3 is number 20 * 1 + 4 + 1 = 25.
    return prg.MaxRecsInBlk() * (prg.BlkCnt - 2) + index + 1;
}

TTableDef tEcrPrgSharp550PLULevel::TableDefinition() const {
    return {{}, {{"Number", pxLongInt}, {"Start", pxLongInt}, {"End", pxLongInt}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550PLULevel::RecordLayout() const {
    static const TRecordLayout layout("PLU Level Range", {Bcd(0, 4, "Start"), Bcd(4, 4, "End")});
    return &layout;
}

void tEcrPrgSharp550PLULevel::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp550::BufToRec(dataSet, buf, index, off);
    // The record holds only the start and end, so the key is derived from the arrival order.
    dataSet.FieldByName("Number").SetAsInteger(Sharp550RecordNumber(*this, index));
}

// The companion tables are searched for by class name as text, so renaming a class here means
// changing those strings too.
void RegisterSharp550Plu() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp550PLU, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550PluAppend, tEcrPrgSharp550PLU>(),
        EcrClass<tEcrPrgSharp550PluCO, tEcrPrgSharp550PluAppend>(),
        EcrClass<tEcrPrgSharp550PLUSale, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550PLURAC1F, tEcrPrgSharp550PLU>(),
        EcrClass<tEcrPrgSharp550PLULevel, tEcrPrgSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
