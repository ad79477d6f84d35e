#include "tests/e2e/E2eImages.h"

#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "tests/sim/SharpImage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace ecr::test {

namespace {

int Length(const TLayoutField& f, const TLayoutContext& ctx) {
    if (f.widthIndex >= 0 && ctx.widths)
        return (*ctx.widths)[static_cast<std::size_t>(f.widthIndex)] + f.length;
    return f.length;
}

std::int64_t Power10(int digits) {
    std::int64_t p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    return p;
}

// A field's image of a valid value for the seed; a field that does not fit the
// record is left as it is.
void WriteField(tEcrBuf& buf, const TLayoutEntry& e, const TLayoutContext& ctx, int size, int seed, int n) {
    const TLayoutField& f = e.field;
    const TImageCodecs& c = *ctx.codecs;
    const int len = Length(f, ctx);
    const int v = seed * 7 + n * 3; // varies by record and by field
    switch (f.codec) {
    case TImageCodec::Bcd: {
        const int digits = f.isSigned ? len - 1 : len;
        if (digits <= 0 || f.offset + len > size)
            return;
        // Small values: every table field type holds them, scaled or not.
        std::int64_t value = f.bias + (v % std::min<std::int64_t>(Power10(std::min(digits, 2)), 100));
        // Amounts go negative too; numbers and keys stay positive.
        if (f.isSigned && f.decimals > 0 && seed % 2 == 0)
            value = -value;
        c.BcdNumToBuf(buf, f.offset, len, f.isSigned, value);
        return;
    }
    case TImageCodec::Bin: {
        if (len <= 0 || f.offset + len > size)
            return;
        const std::int64_t max = len == 1 ? 15 : 99;
        c.BinNumToBuf(buf, f.offset, len, f.bias + v % (max + 1 - std::max(f.bias, 0)));
        return;
    }
    case TImageCodec::Bits:
        if (f.offset + 2 > size || f.length <= 0 || f.length > 8)
            return;
        // A biased field's image starts at its bias (a value of 0).
        c.BitsToBuf(buf, f.offset, f.bit, f.length,
                    std::max(f.bias, 0) + v % ((1 << f.length) - std::clamp(f.bias, 0, (1 << f.length) - 1)));
        return;
    case TImageCodec::Flag:
        if (f.offset + 2 > size)
            return;
        c.BoolToBuf(buf, f.offset, f.bit, (v + n) % 2 == 1);
        return;
    case TImageCodec::Text: {
        if (len < 2 || f.offset + len > size)
            return;
        std::string text;
        for (int i = 0; i < std::min(len / 2, 6); ++i)
            text += static_cast<char>('A' + (v + i) % 26);
        c.StrToBuf(buf, f.offset, len, text);
        return;
    }
    case TImageCodec::Date:
        if (len < 6 || f.offset + len > size)
            return;
        c.DateToBuf(buf, f.offset, len, f.dateOrder, EncodeDate(2026, 1 + v % 12, 1 + v % 28));
        return;
    case TImageCodec::Time:
        if (len < 4 || f.offset + len > size)
            return;
        c.TimeToBuf(buf, f.offset, len, EncodeTime(v % 24, v % 60, 0));
        return;
    case TImageCodec::Fill:
        return;
    }
}

// Every named field of the layout given the seed's value in the record image.
// A field read over more bits than it is sent in (the 770 server's drawer: read as four
// bits, sent as three) is given a value the send can hold.
void WriteFields(tEcrBuf& buf, const TRecordLayout& layout, const TLayoutContext& ctx, int size, int seed) {
    std::map<std::string, int> sentBits;
    for (const TLayoutEntry& e : layout.Entries())
        if (e.field.codec == TImageCodec::Bits && e.field.side == TLayoutSide::EncodeOnly && !e.name.empty())
            sentBits[e.name] = e.field.length;
    int n = 0;
    for (const TLayoutEntry& e : layout.Entries()) {
        ++n;
        if (e.name.empty() || e.field.side == TLayoutSide::EncodeOnly)
            continue;
        TLayoutEntry field = e;
        if (const auto sent = sentBits.find(e.name);
            sent != sentBits.end() && e.field.codec == TImageCodec::Bits)
            field.field.length = std::min(field.field.length, sent->second);
        try {
            WriteField(buf, field, ctx, size, seed, n);
        } catch (const std::exception&) {
            // A field whose codec refuses the value keeps its zeros.
        }
    }
}

// What a register sends with a report that the report's own lists do not tell.
struct TRegisterReport {
    const char* cls;
    // The header's widths (slot, characters) of a report whose record size is
    // the sum of its widths or of some of them: a register gives those of the
    // fields its report record holds (as the report's decoder reads them). The
    // image's records are as long as their sum, also for a report that decodes
    // no record (a reset report still gets its file's records).
    std::vector<std::pair<int, int>> widths;
    // The fields the report's decoder reads by hand, outside its layout (or
    // without one): varied like a layout's, record 0 all zeros.
    const TRecordLayout* fields = nullptr;
    // Fields a register fills on every record, record 0 too (a day's date,
    // which keys the day's row).
    const TRecordLayout* always = nullptr;
};

const TRegisterReport* RegisterReport(const std::string& cls) {
    using namespace ecr::layout;
    static const TRecordLayout day("Day", {Date(0, 6, 0, "Date")});
    static const TRecordLayout plu3300("PLU", {Bcd(0, 6, "PLU NUM"), Bcd(6, 10, "Amount").Signed().Scaled(2),
                                               Bcd(16, 8, "Quantity").Signed()});
    static const TRecordLayout stock3300("PLU Stock",
                                         {Bcd(0, 6, "Number"), Text(6, 8, "Name"),
                                          Bcd(46, 8, "Stock").Signed(), Bcd(54, 8, "Min Stock").Signed()});
    static const TRecordLayout markdown(
        "Dept. Markdown",
        {Bcd(0, 2, "Department"), Bcd(2, 10, "Amount").Signed().Scaled(2), Bcd(12, 6, "Quantity").Signed()});
    static const TRecordLayout dept600("Department",
                                       {Bcd(0, 2, "Department"), Bcd(2, 10, "Amount").Signed().Scaled(2),
                                        Bcd(12, 8, "Quantity").Signed(), Bcd(20, 8, "OIL")});
    // The department report with its descriptor: a text of 16 characters, NUL after its
    // last character, then the amount, quantity and OIL.
    static const TRecordLayout deptNamed600("Department",
                                            {Bcd(0, 2, "Department"), Text(2, 32, "Description"),
                                             Bcd(34, 10, "Amount").Signed().Scaled(2),
                                             Bcd(44, 8, "Quantity").Signed(), Bcd(52, 8, "OIL")});
    // An item code of the PLU type (its last digits), amount and quantity, then the optional blocks.
    static const TRecordLayout pluUpcFields(
        "PLU/UPC", {Bcd(0, 14, "Item"), Bcd(14, 10, "Amount").Signed().Scaled(2),
                    Bcd(24, 8, "Quantity").Signed(), Bcd(32, 10, "Combo Amt").Signed().Scaled(2),
                    Bcd(42, 8, "Combo Qty").Signed(), Bcd(60, 8, "Waste").Signed()});
    static const TRecordLayout dynUpcFields(
        "Dynamic UPC",
        {Bcd(0, 14, "Item"), Bcd(14, 10, "Amount").Signed().Scaled(2), Bcd(24, 8, "Quantity").Signed(),
         Bcd(32, 10, "Waste Amt").Signed().Scaled(2), Bcd(42, 8, "Waste Qty").Signed(),
         Bcd(50, 10, "Refund Amt").Signed().Scaled(2), Bcd(62, 8, "Refund Qty").Signed(),
         Bcd(70, 10, "Coupon Amt").Signed().Scaled(2), Bcd(80, 8, "Coupon Qty").Signed()});
    // Item code, amount and quantity, then the optional blocks of each report.
    const std::vector<std::pair<int, int>> pluUpc{{0, 14}, {1, 10}, {2, 8}, {24, 18}, {25, 10}, {40, 8}};
    const std::vector<std::pair<int, int>> dynUpc{{0, 14}, {1, 10}, {2, 8}, {40, 18}, {56, 20}, {72, 16}};
    static const TRegisterReport reports[] = {
        {"tEcrRptSharp750Daily", {}, nullptr, &day},
        {"tEcrRptSharp600Daily", {}, nullptr, &day},
        {"tEcrRptSharp550DlyTotal", {}, nullptr, &day},
        {"tEcrRptSharp550DlyConTotal", {}, nullptr, &day},
        // PLU number, then amount and quantity in slots 8 and 9 (the totals).
        {"tEcrRptSharp3300Plu", {{0, 6}, {8, 10}, {9, 8}}, &plu3300},
        // Number, a name area of 40, stock and minimum stock.
        {"tEcrRptSharp3300PluStck", {{0, 6}, {4, 40}, {6, 16}}, &stock3300},
        // Department, amount, quantity.
        {"tEcrRptSharp750DeptMrkDwn", {{0, 2}, {1, 10}, {2, 6}}, &markdown},
        // The department file's records: number, a name of 16, amount, quantity.
        {"tEcrRptSharp550DeptTransZ", {{0, 2}, {4, 16}, {5, 10}, {6, 8}}},
        // Number, a descriptor of 16, amount, quantity, OIL: as long as the descriptor's width and 28.
        {"tEcrRptSharp600Dept", {{0, 2}, {4, 32}, {5, 10}, {6, 8}, {7, 8}}, &deptNamed600},
        {"tEcrRptSharp600DeptGrp", {}, &dept600},
        {"tEcrRptSharp600Plu", pluUpc, &pluUpcFields},
        {"tEcrRptSharp600PluByDept", pluUpc, &pluUpcFields},
        {"tEcrRptSharp600DynUpc", dynUpc, &dynUpcFields},
        {"tEcrRptSharp600DynUpcByDept", dynUpc, &dynUpcFields},
    };
    for (const TRegisterReport& r : reports)
        if (cls == r.cls)
            return &r;
    return nullptr;
}

} // namespace

std::string LayoutRecord(const TRecordLayout* layout, const TLayoutContext& ctx, int size, int seed) {
    if (size <= 0)
        return {};
    tEcrBuf buf{};
    std::fill(buf.begin(), buf.begin() + std::min(size, kEcrBufSize), '0');
    if (layout && seed > 0)
        WriteFields(buf, *layout, ctx, size, seed);
    return std::string(buf.data(), static_cast<std::size_t>(std::min(size, kEcrBufSize)));
}

int VaryRows(tEcrPrgSharp& prg, int count, std::vector<std::string>* records) {
    const TRecordLayout* layout = prg.RecordLayout();
    const int size = prg.PrgRecSize();
    if (!layout || size <= 0 || size > kEcrBufSize)
        return 0;
    // A table without a key is one record (a clock, a block of parameters): its one
    // record is varied.
    const TTableDef def = prg.TableDefinition();
    const bool oneRecord = def.indexes.empty();
    const std::vector<int> keyFields = oneRecord ? std::vector<int>{} : def.indexes[0].keyFields;
    // A key that is not a field of the layout is read from characters the layout leaves
    // to the table's own codec (the 450's UPC code): every record image gives it 0.
    const std::vector<std::string> laidOut = layout->FieldNames();
    bool fillerKey = false;
    for (int k : keyFields)
        fillerKey =
            fillerKey || (k >= 1 && k <= static_cast<int>(def.fields.size()) &&
                          std::find(laidOut.begin(), laidOut.end(),
                                    def.fields[static_cast<std::size_t>(k - 1)].name) == laidOut.end());
    TTable& t = prg.OpenPrgTable();
    int changed = 0;
    for (int seed = oneRecord ? 1 : 0; seed <= (oneRecord ? 1 : count); ++seed) {
        const int row = oneRecord ? 0 : seed;
        // Record 0 all zeros, then the varied ones: edited where the table has the row,
        // appended where not.
        t.First();
        for (int i = 0; i < row && !t.Eof(); ++i)
            t.Next();
        const std::string image = LayoutRecord(layout, prg.LayoutContext(seed), size, seed);
        tEcrBuf buf{};
        std::copy(image.begin(), image.end(), buf.begin());
        try {
            if (t.Eof())
                t.Append();
            else
                t.Edit();
            // The record's place: a table that numbers its rows by place keys them by it.
            int off = 0;
            prg.BufToRec(t, buf, row, off);
            // A key the record does not carry as laid out (a code its own encoder writes) is
            // the place.
            bool keyed = false;
            for (int k : keyFields)
                if (k >= 1 && k <= t.FieldCount() && t.Fields(k - 1).IsNull()) {
                    t.Fields(k - 1).SetAsInteger(row);
                    keyed = true;
                }
            try {
                t.Post();
            } catch (const std::exception&) {
                if (keyed || keyFields.empty() || !fillerKey)
                    throw;
                for (int k : keyFields)
                    if (k >= 1 && k <= t.FieldCount())
                        t.Fields(k - 1).SetAsInteger(row);
                t.Post();
            }
            changed += seed > 0;
            if (records)
                records->push_back(image);
        } catch (const std::exception&) {
            t.Cancel();
        }
    }
    t.Close();
    return changed;
}

int RecordsSent(const std::vector<std::string>& records,
                const std::vector<std::vector<std::string>>& transfers) {
    int found = 0;
    for (const std::string& r : records) {
        bool in = false;
        for (const std::vector<std::string>& blocks : transfers)
            for (std::size_t b = 1; b < blocks.size() && !in; ++b)
                in = blocks[b].find(r) != std::string::npos;
        found += in;
    }
    return found;
}

void ZeroRecordRow(tEcrPrgSharp& prg) {
    TTable& t = prg.OpenPrgTable();
    bool empties = false;
    t.First();
    for (int i = 0; i < t.FieldCount() && !t.Eof(); ++i)
        empties = empties || t.Fields(i).IsNull();
    if (t.RecordCount() > 1 || !empties) {
        t.Close();
        return;
    }
    t.EmptyTable();
    tEcrBuf buf{};
    buf.fill('0');
    try {
        t.Append();
        int off = 0;
        prg.BufToRec(t, buf, 0, off);
        t.Post();
    } catch (const std::exception&) {
        t.Cancel();
    }
    t.Close();
}

std::string RegisterHeader(const std::string& downloadHeader, const tEcrPrgSharp& prg) {
    std::string header = downloadHeader.substr(0, 24);
    header.resize(24, '0');
    for (std::int16_t w : prg.FieldWidth)
        header += sim::Hex(static_cast<unsigned long>(w / 2), 2);
    return header;
}

std::vector<std::string> TableRows(TDataSet& table, const std::vector<std::string>& fields) {
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string row;
        for (const std::string& name : fields) {
            TField* f = table.FindField(name);
            if (!f)
                continue;
            row +=
                (row.empty() ? "" : "|") + name + "=" + (f->IsNull() ? std::string("<null>") : f->AsString());
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> TableRows(TDataSet& table) {
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string row;
        for (int i = 0; i < table.FieldCount(); ++i) {
            TField& f = table.Fields(i);
            row += (i ? "|" : "") + f.FieldName() + "=" + (f.IsNull() ? std::string("<null>") : f.AsString());
        }
        rows.push_back(row);
    }
    return rows;
}

int ReportRecords(const tEcrRptSharp& rpt) {
    const TRegisterReport* reg = RegisterReport(rpt.ClassName());
    return rpt.RecordLayout() || (reg && reg->fields) ? 3 : 1;
}

std::vector<std::string> ReportImage(tEcrRptSharp& rpt, int records) {
    std::vector<int> widths;
    for (std::int16_t w : rpt.FieldWidth)
        widths.push_back(w / 2);
    int size = rpt.PrgRecSize();
    const TRegisterReport* reg = RegisterReport(rpt.ClassName());
    if (reg && !reg->widths.empty()) {
        // The record is as long as the widths the header gives.
        widths.assign(widths.size(), 0);
        size = 0;
        for (const auto& [slot, chars] : reg->widths) {
            if (static_cast<std::size_t>(slot) >= widths.size())
                widths.resize(static_cast<std::size_t>(slot) + 1, 0);
            widths[static_cast<std::size_t>(slot)] = chars / 2;
            size += chars;
        }
    }
    std::string header = sim::HeaderBlock(rpt.RptCode(), 1, records, 1, 1, widths);
    // Widths past the 48 of a header follow them (the 600 reads 80).
    for (std::size_t k = 48; k < widths.size(); ++k)
        header += sim::Hex(static_cast<unsigned long>(widths[k]), 2);
    std::vector<std::string> blocks{header};
    if (size <= 0)
        return blocks;
    const int perBlock = std::max(rpt.GetMaxRecsInBlk(), 1);
    // A received data block: STX, the sequence digit, the eight-character
    // prefix, the report's own header characters, the records, and its
    // additional characters after them (the three of check characters and CR among them).
    const int tail = std::max(rpt.GetRptBlkAdnlBytes() - 13 - rpt.GetRptHdrBytes(), 0);
    int made = 0;
    for (int blockNo = 1; made < records || blockNo == 1; ++blockNo) {
        std::string data(static_cast<std::size_t>(rpt.GetRptHdrBytes()), '0');
        for (int k = 0; k < perBlock && made < records; ++k, ++made) {
            std::string record = LayoutRecord(rpt.RecordLayout(), rpt.LayoutContext(made), size, made);
            if (reg && (reg->fields || reg->always) && !record.empty()) {
                tEcrBuf buf{};
                std::copy(record.begin(), record.end(), buf.begin());
                if (reg->fields && made > 0)
                    WriteFields(buf, *reg->fields, rpt.LayoutContext(made), size, made);
                if (reg->always)
                    WriteFields(buf, *reg->always, rpt.LayoutContext(made), size, made);
                record.assign(buf.data(), record.size());
            }
            data += record;
        }
        data += std::string(static_cast<std::size_t>(tail), '0');
        blocks.push_back(sim::DataBlock(blockNo, made >= records, data));
        if (records == 0)
            break;
    }
    return blocks;
}

std::vector<std::string> BlockDifferences(const std::vector<std::string>& served,
                                          const std::vector<std::string>& sent) {
    std::vector<std::string> out;
    if (served.size() != sent.size())
        out.push_back(std::to_string(served.size()) + " blocks served, " + std::to_string(sent.size()) +
                      " sent back");
    for (std::size_t i = 0; i < std::min(served.size(), sent.size()); ++i) {
        const std::string& a = served[i];
        const std::string& b = sent[i];
        if (a == b)
            continue;
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const std::size_t from = at > 8 ? at - 8 : 0;
        out.push_back("block " + std::to_string(i) + " (" + std::to_string(a.size()) + "/" +
                      std::to_string(b.size()) + " chars) at " + std::to_string(at) + ": served \"" +
                      a.substr(from, 24) + "\" sent \"" + b.substr(from, 24) + "\"");
    }
    return out;
}

} // namespace ecr::test
