// The 750's file-allocation listing, as the grid's Print finds it by the name
// the table gives, compared as text lines.
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "models/sharp750/forms/EcrPrgSharp750FileAllocQr.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/base/DateTime.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

class FixedClock : public Clock {
public:
    explicit FixedClock(TDateTime t) : now(t) { Clock::Install(this); }
    ~FixedClock() override { Clock::Install(nullptr); }
    TDateTime Now() const override { return now; }
    TDateTime now;
};

std::string Two(int k) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", k);
    return text;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string line;
    for (const auto& item : items)
        line += (line.empty() ? "" : " | ") + item;
    return line;
}

struct TFileRow {
    int fileNumber, tableNumber, records, firstBlock, maxBlock, widthBase; // widths widthBase + k
};

// The five lines of a file's band: the labelled values, then the widths
// "00".."23" over their values and "24".."47" over theirs.
std::vector<std::string> DetailLines(const TFileRow& r) {
    std::vector<std::string> head = {
        "File Number", std::to_string(r.fileNumber), "Table Number", std::to_string(r.tableNumber),
        "Records",     std::to_string(r.records),    "First Block",  std::to_string(r.firstBlock),
        "Max Block",   std::to_string(r.maxBlock),   "Table Name"};
    if (!SharpFileName(r.fileNumber).empty()) // an empty text leaves no item in the line
        head.push_back(SharpFileName(r.fileNumber));
    std::vector<std::string> labels[2], values[2];
    for (int k = 0; k < 48; ++k) {
        labels[k / 24].push_back(Two(k));
        values[k / 24].push_back(std::to_string(r.widthBase + k));
    }
    return {Joined(head), Joined(labels[0]), Joined(values[0]), Joined(labels[1]), Joined(values[1])};
}

class Sharp750FileAllocQrTest : public test::Sharp750Test {
protected:
    void SetUp() override {
        Sharp750Test::SetUp();
        RegisterSharp750Forms();
        prg = model.FindPrgByClass("tEcrPrgSharp750FileAlloc");
        table = &prg->OpenPrgTable();
        table->EmptyTable();
    }
    void TearDown() override {
        handle.reset();
        Sharp750Test::TearDown();
    }
    void Fill(const std::vector<TFileRow>& rows) {
        for (const TFileRow& r : rows) {
            table->Append();
            table->FieldByName("File Number").SetAsInteger(r.fileNumber);
            table->FieldByName("Table Number").SetAsInteger(r.tableNumber);
            table->FieldByName("Table Name").SetAsString(SharpFileName(r.fileNumber));
            table->FieldByName("Records").SetAsInteger(r.records);
            table->FieldByName("First Block").SetAsInteger(r.firstBlock);
            table->FieldByName("Max Block").SetAsInteger(r.maxBlock);
            for (int k = 0; k < 48; ++k)
                table->FieldByName("Field " + Two(k)).SetAsInteger(r.widthBase + k);
            table->Post();
        }
        table->First();
    }
    // The listing of the name the table gives, pointed at the table as the grid does.
    TFrmEcrPrgSharp750FileAllocQr* Listing() {
        handle = ui::FormRegistry::Instance().Create(prg->GetGrdRptForm(), nullptr, nullptr);
        auto* qr = qobject_cast<TFrmEcrPrgSharp750FileAllocQr*>(handle->Object());
        if (qr) {
            qr->tblToUse = table;
            qr->ReportTable.SetDatabaseName(table->DatabaseName());
            qr->ReportTable.SetTableName(table->TableName());
            qr->ReportTable.Open();
        }
        return qr;
    }

    FixedClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
    tEcrSharp750RAA1B model;
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<ui::FormHandle> handle;
};

const std::vector<std::string> kPageHead = {"Time: | 2/29/2024 1:05:00 PM | File Allocation | Page: | 1",
                                            "Field Number"};

TEST_F(Sharp750FileAllocQrTest, TheNamedListingIsRegistered) {
    EXPECT_EQ(prg->GetGrdRptForm(), "TFrmEcrPrgSharp750FileAllocQr");
    EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered("TFrmEcrPrgSharp750FileAllocQr"));
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
}

TEST_F(Sharp750FileAllocQrTest, PrintsEachFileUnderTheSharedPageHeader) {
    // Stored out of order; 22 keeps the register's spelling, 255 has no name.
    const std::vector<TFileRow> rows = {{22, 7, 50, 3, 9, 2}, {1, 1, 100, 1, 4, 16}, {255, 12, 0, 0, 0, 0}};
    Fill(rows);
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    std::vector<std::string> expected = kPageHead;
    for (const TFileRow& r : {rows[1], rows[0], rows[2]})
        for (const std::string& line : DetailLines(r))
            expected.push_back(line);
    EXPECT_EQ(qr->QuickRep.TextLines(), expected);
    EXPECT_EQ(qr->QuickRep.PageCount(), 1);
}

TEST_F(Sharp750FileAllocQrTest, LaterPagesRepeatTheHeaders) {
    for (int i = 1; i <= 14; ++i)
        Fill({{i, i, 10 * i, 1, 1, i}});
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    const std::vector<std::string> lines = qr->QuickRep.TextLines();
    ASSERT_GE(qr->QuickRep.PageCount(), 2);
    const auto second = std::find(lines.begin(), lines.end(), "\f");
    ASSERT_NE(second, lines.end());
    ASSERT_GE(lines.end() - second, 3);
    EXPECT_EQ(*(second + 1), "Time: | 2/29/2024 1:05:00 PM | File Allocation | Page: | 2");
    EXPECT_EQ(*(second + 2), "Field Number");
}

TEST_F(Sharp750FileAllocQrTest, AnEmptyTablePrintsNothing) {
    TFrmEcrPrgSharp750FileAllocQr* qr = Listing();
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->QuickRep.TextLines().empty());
}

} // namespace
} // namespace ecr
