// The drive-thru and guest look-up reports of the 750: records of one layout
// whose data number says whether they open a check, total it or hold an item line.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/TableScan.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {
// What a record holds, by its data number.
constexpr int64_t kOpening = 1;
constexpr int64_t kCheckTotals = 6;
constexpr int64_t kItem = 200;

// The fields every record carries, the check code as each report reads it.
const TRecordLayout kDrvThruCommon("Drive Thru", {Bcd(0, 8, "Car Code"), Bcd(8, 4, "Data Num")});
const TRecordLayout kDrvThruClsdCommon("Drive Thru Closed", {Bcd(54, 8, "Car Code"), Bcd(8, 4, "Data Num")});
const TRecordLayout kGluCommon("GLU", {Bcd(0, 8, "GLU Code"), Bcd(8, 4, "Data Num")});
// The fields of the opening, the totals and the item line.
const TRecordLayout kOpeningFields("Check Opening", {Bcd(38, 4, "Server")});
const TRecordLayout kTotalsFields("Check Totals",
                                  {Bcd(12, 10, "Amount").Scaled(3), Bcd(22, 10, "Quantity").Scaled(1)});
const TRecordLayout kItemFields("Check Item", {Bcd(14, 6, "PLU Num")});

// Offsets of the opening's date and time (two digits each) and of the item's
// quantity (hundredths) and unit price (thousandths).
constexpr int kYear = 14, kMonth = 16, kDay = 18, kHour = 22, kMinute = 24;
constexpr int kItemQty = 20, kItemQtyLen = 6, kItemPrice = 26, kItemPriceLen = 12;
} // namespace

// ---- Drive Thru ----------------------------------------------------------------------------

int64_t tEcrRptSharp750DrvThru::RoundHundredths(int64_t hundredths) {
    int64_t q = hundredths / 100;
    const int64_t rem = hundredths % 100;
    if (rem > 50 || (rem == 50 && q % 2 != 0))
        ++q;
    return q;
}

TTableDef tEcrRptSharp750DrvThru::DrvThruTable() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"Car Code", pxLongInt},
             {"Data Num", pxLongInt},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 5},
             {"Server", pxLongInt},
             {"PLU Num", pxLongInt},
             {"Amount", pxMoney},
             {"Quantity", pxNumber},
             {"PLU Desc", pxAlpha, 30}},
            {PrimaryIndex(2)}};
}

namespace {
// "Poll Id" and "Rec Num" of every record of the four reports.
void SetCommon(tEcrRptSharp750& rpt, TDataSet& ds, int index) {
    ds.FieldByName("Poll Id").SetAsInteger(rpt.PollId);
    ds.FieldByName("Rec Num").SetAsInteger(rpt.PollRecordNo(index) + 1);
}

// The opening's time: hour ":" minute, the minute with a leading "0" below 10.
std::string OpeningTime(tEcrRptSharp750& rpt, const tEcrBuf& buf, int rec) {
    const int64_t minute = rpt.BcdNumFromBuf(buf, rec + kMinute, 2, false);
    return std::to_string(rpt.BcdNumFromBuf(buf, rec + kHour, 2, false)) + ":" + (minute < 10 ? "0" : "") +
           std::to_string(minute);
}

// The drive-thru opening's date: month "/" day "/" year + 2000, no leading zeros.
std::string DrvThruDate(tEcrRptSharp750& rpt, const tEcrBuf& buf, int rec) {
    return std::to_string(rpt.BcdNumFromBuf(buf, rec + kMonth, 2, false)) + "/" +
           std::to_string(rpt.BcdNumFromBuf(buf, rec + kDay, 2, false)) + "/" +
           std::to_string(rpt.BcdNumFromBuf(buf, rec + kYear, 2, false) + 2000);
}

// The item line's quantity, rounded to a whole number, and its amount: quantity x unit price.
void SetItemQtyAmount(tEcrRptSharp750& rpt, TDataSet& ds, const tEcrBuf& buf, int rec) {
    const int64_t q =
        tEcrRptSharp750DrvThru::RoundHundredths(rpt.BcdNumFromBuf(buf, rec + kItemQty, kItemQtyLen, false));
    const double price = static_cast<double>(rpt.BcdNumFromBuf(buf, rec + kItemPrice, kItemPriceLen, false));
    ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(q));
    ds.FieldByName("Amount").SetAsFloat(static_cast<double>(q) * price / 1000.0);
}
} // namespace

void tEcrRptSharp750DrvThru::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    PLUPrg.Open(Owner()); // held open; this report reads nothing from it
    const int rec = off;
    const TLayoutContext ctx = LayoutContext(index + 1);
    kDrvThruCommon.Decode(buf, rec, ds, ctx);
    SetCommon(*this, ds, index);
    const int64_t dataNum = BcdNumFromBuf(buf, rec + 8, 4, false);
    if (dataNum == kOpening) {
        ds.FieldByName("Date").SetAsString(DrvThruDate(*this, buf, rec));
        ds.FieldByName("Time").SetAsString(OpeningTime(*this, buf, rec));
        kOpeningFields.Decode(buf, rec, ds, ctx);
    } else if (dataNum == kCheckTotals) {
        kTotalsFields.Decode(buf, rec, ds, ctx);
    }
    off = rec + PrgRecSize();
}

// ---- Drive Thru Closed ---------------------------------------------------------------------

void tEcrRptSharp750DrvThruClsd::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* plus = PLUPrg.Open(Owner());
    const int rec = off;
    const TLayoutContext ctx = LayoutContext(index + 1);
    kDrvThruClsdCommon.Decode(buf, rec, ds, ctx);
    SetCommon(*this, ds, index);
    const int64_t dataNum = BcdNumFromBuf(buf, rec + 8, 4, false);
    auto setCheck = [&] {
        ds.FieldByName("Car Code").SetAsFloat(static_cast<double>(check_));
        ds.FieldByName("Server").SetAsFloat(static_cast<double>(server_));
    };
    if (dataNum == kOpening) {
        ds.FieldByName("Date").SetAsString(DrvThruDate(*this, buf, rec));
        ds.FieldByName("Time").SetAsString(OpeningTime(*this, buf, rec));
        server_ = BcdNumFromBuf(buf, rec + 38, 4, false);
        check_ = BcdNumFromBuf(buf, rec + 54, 8, false);
        setCheck();
    } else if (dataNum == kCheckTotals) {
        setCheck();
        kTotalsFields.Decode(buf, rec, ds, ctx);
    } else if (dataNum == kItem) {
        setCheck();
        kItemFields.Decode(buf, rec, ds, ctx);
        std::string desc = "Undefined";
        const int64_t plu = BcdNumFromBuf(buf, rec + 14, 6, false);
        if (plus && plus->FindKey({TVariant(plu)}))
            if (TField* f = plus->FindField("Price Name 1"))
                desc = f->AsString();
        ds.FieldByName("PLU Desc").SetAsString(desc);
        SetItemQtyAmount(*this, ds, buf, rec);
    }
    off = rec + PrgRecSize();
}

// ---- GLU -----------------------------------------------------------------------------------

TTableDef tEcrRptSharp750Glu::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"GLU Code", pxLongInt},
             {"Data Num", pxLongInt},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 5},
             {"Server", pxLongInt},
             {"PLU Num", pxLongInt},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(4)}};
}

void tEcrRptSharp750Glu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const TLayoutContext ctx = LayoutContext(index + 1);
    kGluCommon.Decode(buf, rec, ds, ctx);
    SetCommon(*this, ds, index);
    const int64_t dataNum = BcdNumFromBuf(buf, rec + 8, 4, false);
    if (dataNum == kOpening) {
        // Not a calendar date (month 0, say): EConvertError, a codec error of the poll.
        const TDateTime date = EncodeDate(static_cast<int>(BcdNumFromBuf(buf, rec + kYear, 2, false) + 2000),
                                          static_cast<int>(BcdNumFromBuf(buf, rec + kMonth, 2, false)),
                                          static_cast<int>(BcdNumFromBuf(buf, rec + kDay, 2, false)));
        ds.FieldByName("Date").SetAsString(DateToStr(date));
        ds.FieldByName("Time").SetAsString(OpeningTime(*this, buf, rec));
        kOpeningFields.Decode(buf, rec, ds, ctx);
    } else if (dataNum == kCheckTotals) {
        kTotalsFields.Decode(buf, rec, ds, ctx);
    } else if (dataNum == kItem) {
        kItemFields.Decode(buf, rec, ds, ctx);
        SetItemQtyAmount(*this, ds, buf, rec);
    }
    off = rec + PrgRecSize();
}

} // namespace ecr
