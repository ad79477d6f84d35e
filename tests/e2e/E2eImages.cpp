#include "tests/e2e/E2eImages.h"

#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "tests/sim/SharpImage.h"

#include <algorithm>
#include <cstdint>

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
        c.BitsToBuf(buf, f.offset, f.bit, f.length, v % (1 << f.length));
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

} // namespace

std::string LayoutRecord(const TRecordLayout* layout, const TLayoutContext& ctx, int size, int seed) {
    if (size <= 0)
        return {};
    tEcrBuf buf{};
    std::fill(buf.begin(), buf.begin() + std::min(size, kEcrBufSize), '0');
    if (layout && seed > 0) {
        int n = 0;
        for (const TLayoutEntry& e : layout->Entries()) {
            ++n;
            if (e.name.empty() || e.field.side == TLayoutSide::EncodeOnly)
                continue;
            try {
                WriteField(buf, e, ctx, size, seed, n);
            } catch (const std::exception&) {
                // A field whose codec refuses the value keeps its zeros.
            }
        }
    }
    return std::string(buf.data(), static_cast<std::size_t>(std::min(size, kEcrBufSize)));
}

int VaryRows(tEcrPrgSharp& prg, int count, bool manyRecords) {
    const TRecordLayout* layout = prg.RecordLayout();
    const int size = prg.PrgRecSize();
    if (!layout || size <= 0 || size > kEcrBufSize)
        return 0;
    TTable& t = prg.OpenPrgTable();
    // A table of one record (a clock, a parameter block) keeps its one row.
    if (prg.GetDfltNumRecs() == 1 && !manyRecords)
        count = std::min(count, t.RecordCount() - 1);
    int changed = 0;
    for (int seed = 1; seed <= count; ++seed) {
        // Rows 1 to count: edited where the table has them, appended where not.
        t.First();
        for (int i = 0; i < seed && !t.Eof(); ++i)
            t.Next();
        const std::string image = LayoutRecord(layout, prg.LayoutContext(seed), size, seed);
        tEcrBuf buf{};
        std::copy(image.begin(), image.end(), buf.begin());
        try {
            if (t.Eof())
                t.Append();
            else
                t.Edit();
            int off = 0;
            prg.BufToRec(t, buf, 0, off);
            t.Post();
            ++changed;
        } catch (const std::exception&) {
            t.Cancel();
        }
    }
    t.Close();
    return changed;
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
            row += (row.empty() ? "" : "|") + name + "=" + (f->IsNull() ? std::string("<null>") : f->AsString());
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

std::vector<std::string> ReportImage(tEcrRptSharp& rpt, int records) {
    std::vector<int> widths;
    for (std::int16_t w : rpt.FieldWidth)
        widths.push_back(w / 2);
    const int size = rpt.PrgRecSize();
    std::vector<std::string> blocks{sim::HeaderBlock(rpt.RptCode(), 1, records, 1, 1, widths)};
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
        for (int k = 0; k < perBlock && made < records; ++k, ++made)
            data += LayoutRecord(rpt.RecordLayout(), rpt.LayoutContext(made), size, made);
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
