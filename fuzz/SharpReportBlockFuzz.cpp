// libFuzzer target: a Sharp report's block decoding (header blocks, repeated
// headers, data blocks into report rows through a record layout) on arbitrary
// blocks must fail cleanly with an exception of the system, never crash or
// read past the block it was given. The first input byte picks the block
// number; the rest is the block.
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace ecr;

namespace {

using namespace layout;

// One field of every decoder, one of them as wide as the header says.
class tEcrRptSharpFuzz : public tEcrRptSharp {
public:
    int GetRptBlkAdnlBytes() const override { return 13; }
    const TRecordLayout* RecordLayout() const override {
        static const TRecordLayout layout("tEcrRptSharpFuzz", {
                                                                  Bcd(0, 4, "Number").Signed(),
                                                                  Bcd(4, 6, "Amount").Scaled(2),
                                                                  Bin(10, 4, "Code"),
                                                                  Bits(14, 2, 3, "Kind"),
                                                                  Flag(14, 7, "Flag"),
                                                                  Date(16, 6, 0, "Day"),
                                                                  Time(22, 4, "At"),
                                                                  Text(26, 0, "Name").Width(0),
                                                              });
        return &layout;
    }
};

class tEcrSharpFuzz : public tEcrSharp {
public:
    std::int16_t BlkMaxBytes() const override { return 4096; }
};

struct Fixture {
    Fixture() {
        const auto dir = std::filesystem::temp_directory_path() / ("sharp-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("ECRPOLL_ENGINE_DIR", dir.c_str(), 1);
        Session().AddStandardAlias("FUZZ", dir);
        table.SetDatabaseName("FUZZ");
        table.SetTableName("Report.DB");
        table.FieldDefs().Add("Poll Id", ftInteger);
        table.FieldDefs().Add("Number", ftInteger);
        table.FieldDefs().Add("Amount", ftCurrency);
        table.FieldDefs().Add("Code", ftInteger);
        table.FieldDefs().Add("Kind", ftSmallint);
        table.FieldDefs().Add("Flag", ftBoolean);
        table.FieldDefs().Add("Day", ftDate);
        table.FieldDefs().Add("At", ftTime);
        table.FieldDefs().Add("Name", ftString, 40);
        table.CreateTable();
        table.Open();
        TEcrRptHooks hooks;
        hooks.AddAllPollsRec = [](tEcrRpt&) { return 1; };
        SetEcrRptHooks(hooks);
        SetAllPollsRowWriter([](tEcrRpt&, const TAllPollsRowValues&) {});
        report.SetOwner(&model);
    }
    tEcrSharpFuzz model;
    tEcrRptSharpFuzz report;
    TTable table;
    int runs = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fx = new Fixture;
    if (size == 0)
        return 0;
    static tEcrBuf buf;
    const std::size_t len = std::min<std::size_t>(size - 1, buf.size());
    buf.fill('\0');
    std::copy(data + 1, data + 1 + len, buf.begin());
    ASAN_POISON_MEMORY_REGION(buf.data() + len, buf.size() - len);
    fx->report.BlkCnt = 1 + data[0] % 3;
    fx->report.BlkLen = static_cast<int>(len);
    try {
        fx->report.RptBufToTbl(fx->table, buf);
    } catch (const ecr::Exception&) {
    }
    ASAN_UNPOISON_MEMORY_REGION(buf.data(), buf.size());
    if (fx->table.State() != dsBrowse)
        fx->table.Cancel();
    if (++fx->runs % 500 == 0)
        fx->table.EmptyTable();
    return 0;
}
