// libFuzzer target: the text-backup restore on any ".txt" and ".mem" bytes. The
// table (key, text, number, money, date, logical, memo) must come out either
// restored or exactly as it was, with an exception of the system otherwise.
// Input: two bytes of ".mem" length (big-endian), the ".mem" bytes, then the ".txt".
#include "core/framework/KDBBackup.h"
#include "fuzz/TempFolder.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

class Quiet : public MessageHandler {
public:
    int Ask(const MessageRequest&) override { return mrOk; }
};

// The table holds its one known row and nothing else.
void PutKnownRow(TTable& t) {
    t.Open();
    t.EmptyTable();
    t.Append();
    t.Fields(0).SetAsInteger(1);
    t.Fields(1).SetAsString("KEPT");
    t.Post();
    t.Close();
}

fs::path Folder() {
    static const fs::path dir = [] {
        const fs::path tmpl = ecr::fuzz::TempFolder("fuzz_text_restore");
        fs::path d(tmpl);
        ::setenv("ECRPOLL_ENGINE_DIR", (d / "engine").c_str(), 1);
        fs::create_directories(d / "engine");
        fs::create_directories(d / "data" / "TextBkup");
        Session().AddStandardAlias("FUZZ_DATA", d / "data");
        static Quiet quiet;
        SetMessageHandler(&quiet); // the duplicate-key message
        TTable t;
        t.SetDatabaseName("FUZZ_DATA");
        t.SetTableName("Items.DB");
        t.FieldDefs().Add("Number", ftInteger);
        t.FieldDefs().Add("Desc", ftString, 12);
        t.FieldDefs().Add("Rate", ftFloat);
        t.FieldDefs().Add("Price", ftCurrency);
        t.FieldDefs().Add("When", ftDate);
        t.FieldDefs().Add("On", ftBoolean);
        t.FieldDefs().Add("Memo", ftMemo);
        t.IndexDefs().Add("", "Number", ixPrimary | ixUnique);
        t.CreateTable();
        PutKnownRow(t);
        return d;
    }();
    return dir;
}

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

int Rows() {
    TTable t;
    t.SetDatabaseName("FUZZ_DATA");
    t.SetTableName("Items.DB");
    t.Open();
    const int n = t.RecordCount();
    t.Close();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = Folder();
    if (size < 2)
        return 0;
    const size_t memLen = std::min<size_t>((size_t(data[0]) << 8) | data[1], size - 2);
    const std::string mem(reinterpret_cast<const char*>(data + 2), memLen);
    const std::string txt(reinterpret_cast<const char*>(data + 2 + memLen), size - 2 - memLen);
    Write(dir / "data" / "TextBkup" / "Items.txt", txt);
    std::error_code ec;
    fs::remove(dir / "data" / "TextBkup" / "Items.cnt", ec);
    if (memLen > 0)
        Write(dir / "data" / "TextBkup" / "Items.mem", mem);
    else
        fs::remove(dir / "data" / "TextBkup" / "Items.mem", ec);

    TKDBBackup backup;
    backup.SetDatabaseName("FUZZ_DATA");
    const int before = Rows();
    try {
        backup.Restore("Items.DB", "Items");
    } catch (const ecr::Exception&) {
        if (Rows() != before)
            __builtin_trap(); // a refused restore must keep the table
    }
    // Put the one known row back for the next input.
    TTable t;
    t.SetDatabaseName("FUZZ_DATA");
    t.SetTableName("Items.DB");
    PutKnownRow(t);
    return 0;
}
