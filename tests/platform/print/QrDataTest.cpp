/*
 * Tests the two kinds of data set a report can read: rows held in memory, and an adapter around a
 * table cursor. The memory rows are walked directly with First, Next and Prior. The adapter is run
 * inside a small report, over a fake table, and judged by the text lines that come out.
 */
#include "platform/print/QrData.h"
#include "platform/print/QrReport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

TEST(QrMemoryDataTest, WalksRowsAndKeepsTheLastRowAtEof) {
    TQrMemoryData data({"Id", "Amount"});
    data.First();
    EXPECT_TRUE(data.Eof());
    data.AddRow({"A", "$1,234.50"});
    data.AddRow({"B", ""});
    data.First();
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(data.FieldText("id"), "A"); // names without regard to case
    // The dollar sign and thousands comma are skipped when the text is read as a number.
    EXPECT_DOUBLE_EQ(data.FieldFloat("AMOUNT"), 1234.5);
    data.Next();
    EXPECT_TRUE(data.FieldIsNull("Amount"));
    EXPECT_DOUBLE_EQ(data.FieldFloat("Amount"), 0.0);
    data.Next();
    EXPECT_TRUE(data.Eof());
    EXPECT_EQ(data.FieldText("Id"), "B");
    // The position was still on B at the end, so Prior goes to A and does not merely clear Eof.
    data.Prior();
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(data.FieldText("Id"), "A");
    EXPECT_EQ(data.FieldText("Missing"), "");
}

// A cursor shaped like the table engine's: Next on the last row sets Eof and
// stays there; FieldByName gives a field by reference.
struct FakeField {
    std::string text;
    std::string AsString() const { return text; }
    bool IsNull() const { return text.empty(); }
    // std::stod throws on empty text, so a caller has to ask IsNull first. The null row in the
    // test below would fail otherwise.
    double AsFloat() const { return std::stod(text); }
};
struct FakeTable {
    std::vector<std::string> amounts;
    int pos = 0;
    bool eof = false;
    // One field serves every row and is refilled by the const FieldByName, hence mutable. A
    // reference to it shows the newest row asked for.
    mutable FakeField field;
    void First() { pos = 0, eof = amounts.empty(); }
    void Next() {
        if (pos + 1 < static_cast<int>(amounts.size()))
            ++pos;
        else
            eof = true;
    }
    void Prior() {
        eof = false;
        if (pos > 0)
            --pos;
    }
    bool Eof() const { return eof; }
    // Ignores the name and needs at least one amount, since it indexes the list directly.
    FakeField& FieldByName(const std::string&) const {
        field.text = amounts[pos];
        return field;
    }
};

TEST(QrDataSetSourceTest, AdaptsATableCursorToTheReport) {
    FakeTable table;
    table.amounts = {"1.5", "", "2"};
    TQrDataSetSource<FakeTable> source(table);
    TQrReport report;
    report.DataSet = &source;
    TQrBand* detail = report.AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->AddDBText("edtAmount", "Amount", 0, 0)->Mask = "0.00";
    TQrBand* summary = report.AddBand(TQrBandKind::Summary, "SummaryBand1");
    summary->Add<TQrSum>("sumAmount")->DataField = "Amount";
    // The null amount prints nothing and adds nothing.
    EXPECT_EQ(report.TextLines(), (std::vector<std::string>{"1.50", "2.00", "3.5"}));
}

} // namespace
} // namespace ecr
