/*
 * Exports stored polls to a flat inventory file and keeps track of which ones have been written.
 * OpenTables filters the table of all polls through the criteria row and gathers the polls absent
 * from Updated.db into a work list. WritePoll takes a poll of that list, finds the report table
 * for its class and passes its rows to a TInvtFile. That file object needs the order Open,
 * WriteHeader, WriteItem for the rows, Complete, because next_ and lastHeader_ carry the position
 * and the header chain from call to call. A poll is marked as written after Complete has returned,
 * so an exception before that leaves it in the work list.
 */
#include "shell/allpolls/InvtUpdate.h"

#include "core/framework/AllPolls.h"
#include "core/framework/Globals.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/DbError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {

const char* const NoInvtFileOnRecord = "NO FILE ON RECORD";

namespace {

// Stores the low `size` bytes, lowest first, so 513 in two bytes becomes 01 02. Widening to 64
// signed bits first makes a negative number fill the upper bytes with FF. Higher bytes that do not
// fit are dropped silently, so the field must be wide enough for the value.
template <class T> void Put(TInvtFile::Record& r, int off, int size, T value) {
    auto v = static_cast<uint64_t>(static_cast<int64_t>(value));
    for (int i = 0; i < size; ++i)
        r[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Inverse of Put for four bytes. The bytes are joined as unsigned, so shifting a high byte to the
// top cannot overflow a signed integer.
int32_t Get32(const TInvtFile::Record& r, int off) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(r[off + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// One length byte, then at most `max` characters; the rest stays zero.
void PutText(TInvtFile::Record& r, int off, size_t max, const std::string& text) {
    // The field takes max + 1 bytes in the record, and `max` must fit the single length byte.
    // "ABC" with max 8 gives 3, A, B, C and five zeros.
    const size_t n = std::min(max, text.size());
    r[off] = static_cast<uint8_t>(n);
    std::copy_n(text.begin(), n, r.begin() + off + 1);
}

// Uses four bytes: day, month, then the year in two. 31 December 1999 becomes 1F 0C CF 07. A zero
// date leaves all four at zero rather than writing the decoded zero day.
void PutDate(TInvtFile::Record& r, int off, TDateTime value) {
    if (value == 0)
        return;
    const DateParts p = DecodeDateTime(value);
    r[off] = static_cast<uint8_t>(p.day);
    r[off + 1] = static_cast<uint8_t>(p.month);
    Put(r, off + 2, 2, p.year);
}

// Keeps hour and minute and drops the seconds. Unlike PutDate it has no special case for zero.
void PutTime(TInvtFile::Record& r, int off, TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    r[off] = static_cast<uint8_t>(p.hour);
    r[off + 1] = static_cast<uint8_t>(p.minute);
}

// Common start of header and item records: the leading 1 that Read insists on, the record's own
// number at offset 1 and the type at offset 9, which is 1 for a header and 0 for an item. Starting
// from a zeroed array is what lets the text and date writers leave bytes untouched.
TInvtFile::Record Base(int32_t number, uint8_t type) {
    TInvtFile::Record r{};
    r[0] = 1;
    Put(r, 1, 4, number);
    r[9] = type;
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// The inventory file

TInvtFile::Record TInvtFile::HeaderRecord(int32_t number, int32_t previousHeader, const THeader& h) {
    // Offset 42, the forward link, stays zero here because the item count is not known yet;
    // Complete fills it in. The text field at 14 reaches up to 22, so the date at 23 follows
    // directly.
    Record r = Base(number, 1);
    Put(r, 10, 2, h.storeNumber);
    Put(r, 12, 2, h.machineNumber);
    PutText(r, 14, 8, h.machineId);
    PutDate(r, 23, h.ecrDate);
    PutDate(r, 27, h.pollDate);
    PutTime(r, 31, h.pollDate);
    r[33] = 1;
    Put(r, 34, 2, h.zCounter);
    Put(r, 36, 2, 1);
    Put(r, 38, 4, previousHeader);
    return r;
}

// The PLU text fills offsets 10 to 25 including its length byte, and the last factor ends at byte
// 59, the end of the record. Adding a field therefore means changing the layout.
TInvtFile::Record TInvtFile::ItemRecord(int32_t number, const std::string& pluNumber, int itemNumber,
                                        int64_t quantity, int64_t amount) {
    Record r = Base(number, 0);
    PutText(r, 10, 15, pluNumber);
    Put(r, 26, 2, itemNumber);
    // Each value times its factor, divided by the factor: unchanged.
    constexpr int64_t factor = 1000;
    Put(r, 28, 8, quantity * factor / factor);
    Put(r, 36, 8, amount * factor / factor);
    Put(r, 44, 8, factor);
    Put(r, 52, 8, factor);
    return r;
}

// Has the header's type byte but leaves its own number at zero. Offset 38 is what Open reads to
// find the end of the chain. With argument 0 the same layout serves as the control record of a new
// file.
TInvtFile::Record TInvtFile::TrailerRecord(int32_t lastHeader) {
    Record r{};
    r[0] = 1;
    r[9] = 1;
    Put(r, 38, 4, lastHeader);
    return r;
}

// The base class is initialised first, so the message is built from `file` and `operation` before
// they are moved into the members. BadRecord is kept apart because it is not a system error number
// that strerror could explain.
EInvtFileError::EInvtFileError(fs::path file, std::string operation, int code, int ioResult)
    : EInOutError(operation + " error " + std::to_string(code) + " on the inventory file \"" + file.string() +
                  "\": code " + std::to_string(ioResult) + ", " +
                  (ioResult == BadRecord ? std::string("the record does not start with 1")
                                         : std::string(std::strerror(ioResult)))),
      file_(std::move(file)), operation_(std::move(operation)), code_(code), ioResult_(ioResult) {}

// Releases the descriptor without writing a trailer; finishing a poll takes an explicit Complete.
TInvtFile::~TInvtFile() {
    Close();
}

bool TInvtFile::Open(const fs::path& path) {
    Close();
    // Cleared so that a Complete without a new WriteHeader cannot patch a header position
    // remembered from an earlier file.
    headerWritten_ = false;
    if (path.empty())
        return false;
    // There is no O_TRUNC: existing polls must survive, since new ones are added at the end.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        Close();
        return false;
    }
    path_ = path;
    // Whole records are counted, so 300 bytes make 5 records, numbered 0 to 4.
    const auto records = static_cast<int32_t>(st.st_size / RecordSize);
    if (records == 0) {
        // A new (or empty) file: record 0 is the control record.
        Write(0, TrailerRecord(0), 2001);
        // The first header goes to record 0 and replaces the control record just written.
        next_ = 0;
        lastHeader_ = 0;
        return true;
    }
    // The trailer names the last header; the new poll overwrites it.
    lastHeader_ = Get32(Read(records - 1, 2002), 38);
    // With 5 records the trailer is record 4, and that is where the next header will go.
    next_ = records - 1;
    return true;
}

// pread takes an absolute offset, so reads and writes need no shared file position. The number is
// widened to off_t before the multiplication to keep the product out of 32-bit arithmetic.
int TInvtFile::ReadAt(int32_t number, Record& record) {
    const ssize_t n = ::pread(fd_, record.data(), RecordSize, off_t(number) * RecordSize);
    return n == RecordSize ? 0 : n < 0 ? errno : EIO;
}

int TInvtFile::WriteAt(int32_t number, const Record& record) {
    const ssize_t n = ::pwrite(fd_, record.data(), RecordSize, off_t(number) * RecordSize);
    return n == RecordSize ? 0 : n < 0 ? errno : EIO;
}

// The marker is tested after a complete transfer, so an I/O error is reported as itself and not as
// BadRecord. The caller's code tells which step failed.
TInvtFile::Record TInvtFile::Read(int32_t number, int code) {
    Record r{};
    int result = ReadAt(number, r);
    if (result == 0 && r[0] != 1)
        result = EInvtFileError::BadRecord;
    if (result != 0)
        throw EInvtFileError(path_, "GetPolUpdtFl", code, result);
    return r;
}

void TInvtFile::Write(int32_t number, const Record& record, int code) {
    if (const int result = WriteAt(number, record); result != 0)
        throw EInvtFileError(path_, "PutPolUpdtFl", code, result);
}

// Links the new header into the chain in both directions. With the last header at 0 and the
// trailer at 4, record 0 gets 4 at offset 42, and the header written at 4 gets 0 at offset 38. In
// a new file both positions are 0: the control record is patched, then overwritten, and the first
// header names itself as its predecessor.
void TInvtFile::WriteHeader(const THeader& header) {
    const int32_t position = next_;
    Record previous = Read(lastHeader_, 20001);
    Put(previous, 42, 4, position);
    Write(lastHeader_, previous, 20002);
    const Record record = HeaderRecord(next_, lastHeader_, header);
    ++next_;
    lastHeader_ = position;
    Write(position, record, 20003);
    headerWritten_ = true;
}

// Items take consecutive record numbers directly after their header, so a reader can walk from the
// header up to its forward link.
void TInvtFile::WriteItem(const std::string& pluNumber, int itemNumber, int64_t quantity, int64_t amount) {
    const int32_t number = next_++;
    Write(number, ItemRecord(number, pluNumber, itemNumber, quantity, amount), 2005);
}

// For a header at 4 with items at 5, 6 and 7, next_ is 8: the header's forward link becomes 8 and
// the trailer goes to record 8, naming header 4. Without a written header the file is just closed,
// with its contents left as they are.
void TInvtFile::Complete() {
    if (headerWritten_) {
        const int32_t position = next_;
        Record header = Read(lastHeader_, 2003);
        Put(header, 42, 4, position);
        Write(lastHeader_, header, 2006);
        Write(position, TrailerRecord(lastHeader_), 2007);
        headerWritten_ = false;
    }
    Close();
}

void TInvtFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Makes a second Close harmless, which matters because Complete, Open and the destructor
        // all call it.
        fd_ = -1;
    }
}

// ---------------------------------------------------------------------------
// Settings

std::string InvtFileSetting() {
    return OpenSettings("ODInvtUpdate")->ReadString("File Name", NoInvtFileOnRecord);
}

void SetInvtFileSetting(const std::string& name) {
    OpenSettings("ODInvtUpdate")->WriteString("File Name", name);
}

// ---------------------------------------------------------------------------
// The tables

namespace {

// Serves both as the fields of the "InventoryUpdate" index and as the master fields of the link,
// which must agree in order.
constexpr const char* kLink = "Report Name;Poll Type;Polled Area";

// Tries to open first and runs `define` when that raises EDatabaseError, so `define` also tells a
// caller that the table is new. Errors from creating or from the second open reach the caller.
void OpenOrCreate(TTable& t, const std::function<void(TTable&)>& define) {
    try {
        t.Open();
        return;
    } catch (const EDatabaseError&) {
    }
    t.FieldDefs().Clear();
    t.IndexDefs().Clear();
    define(t);
    t.CreateTable();
    t.Open();
}

// Every field belongs to the unique primary key. For the work list "Poll Id" comes first in it.
void DefineUpdated(TTable& t, bool withPollId) {
    std::string key;
    if (withPollId) {
        t.FieldDefs().Add("Poll Id", ftInteger);
        key = "Poll Id;";
    }
    t.FieldDefs().Add("Poll Date", ftDateTime);
    t.FieldDefs().Add("Ecr Date", ftDateTime);
    t.FieldDefs().Add("Machine Id", ftString, 24);
    t.FieldDefs().Add("Store Number", ftInteger);
    t.FieldDefs().Add("Machine Number", ftInteger);
    t.IndexDefs().Add("", key + "Poll Date;Ecr Date;Machine Id;Store Number;Machine Number",
                      ixPrimary | ixUnique);
}

// Same order as the key of Updated.db. FindKey matches values by position, so the two lists must
// change together.
const char* const kPollFields[] = {"Poll Date", "Ecr Date", "Machine Id", "Store Number", "Machine Number"};

// The PLU reports the inventory takes, with their table and fields.
struct TInvtReport {
    const char* rptClass;
    const char* table;
    const char* quantity;
    const char* amount;
    const char* plu;
};
// The class name is compared exactly, case included. The name of the PLU field differs between the
// tables, which is why it is listed per report.
constexpr TInvtReport kReports[] = {
    {"tEcrRptSharp750Plu", "tEcrRptSharp750Plu.DB", "Quantity", "Amount", "PLU NUM"},
    {"tEcrRptSharp450PLU", "tEcrRptSharp450Plu.DB", "Quantity", "Amount", "PLU"},
};

} // namespace

TdmInvtUpdate::TdmInvtUpdate() {
    const std::string alias = GetDataAlias();
    for (TTable* t : {&tblAllPolls, &tblODInvtUpdate, &TheTable, &tblUpdated, &tblUpdatable})
        t->SetDatabaseName(alias);
    tblAllPolls.SetTableName("AllPolls.DB");
    tblODInvtUpdate.SetTableName("ODInventoryUpdate.db");
    tblUpdated.SetTableName("Updated.db");
    tblUpdatable.SetTableName("Updatable.db");
    dtsAllPolls.SetDataSet(&tblAllPolls);
    dtsUpdate.SetDataSet(&tblODInvtUpdate);
    dtsUpdatable.SetDataSet(&tblUpdatable);
}

// An exception leaving a destructor would end the program, so errors while closing are dropped.
TdmInvtUpdate::~TdmInvtUpdate() {
    try {
        CloseTables();
    } catch (const std::exception&) {
    }
}

// While linked, the table of all polls shows just the rows that match the current criteria row,
// for example PLU, Z, AREA 1. The index must cover the link fields, so it is selected first.
void TdmInvtUpdate::LinkAllPolls() {
    tblAllPolls.SetIndexName("InventoryUpdate");
    tblAllPolls.SetMasterFields(kLink);
    tblAllPolls.SetMasterSource(&dtsUpdate);
}

// Undoes LinkAllPolls in reverse order, after which every poll is visible again.
void TdmInvtUpdate::UnlinkAllPolls() {
    tblAllPolls.SetMasterSource(nullptr);
    tblAllPolls.SetMasterFields("");
    tblAllPolls.SetIndexName("");
}

void TdmInvtUpdate::OpenTables() {
    OpenOrCreate(tblAllPolls, [](TTable& t) { DefineAllPollsTable(t); });
    const auto names = tblAllPolls.GetIndexNames();
    if (std::none_of(names.begin(), names.end(),
                     [](const std::string& n) { return SameText(n, "InventoryUpdate"); })) {
        // The table is closed while its structure changes and reopened with the new index
        // available to LinkAllPolls.
        tblAllPolls.Close();
        tblAllPolls.AddIndex("InventoryUpdate", kLink, ixCaseInsensitive);
        tblAllPolls.Open();
    }

    bool fresh = false;
    OpenOrCreate(tblODInvtUpdate, [&](TTable& t) {
        fresh = true;
        t.FieldDefs().Add("Report Name", ftString, 24);
        t.FieldDefs().Add("Poll Type", ftString, 16);
        t.FieldDefs().Add("Polled Area", ftString, 16);
        t.IndexDefs().Add("", "Report Name", ixPrimary | ixUnique);
    });
    // Gives a new criteria table a starting row; without one the link would have nothing to match.
    if (fresh) {
        tblODInvtUpdate.Append();
        tblODInvtUpdate.FieldByName("Report Name").SetAsString("PLU");
        tblODInvtUpdate.FieldByName("Poll Type").SetAsString("Z");
        tblODInvtUpdate.FieldByName("Polled Area").SetAsString("AREA 1");
        tblODInvtUpdate.Post();
    }
    tblODInvtUpdate.First();
    LinkAllPolls();

    OpenOrCreate(tblUpdated, [](TTable& t) { DefineUpdated(t, false); });
    OpenOrCreate(tblUpdatable, [](TTable& t) { DefineUpdated(t, true); });
    // The work list is derived data. Emptying it first removes leftovers and keeps the appends
    // below from meeting their own keys again.
    tblUpdatable.Close();
    tblUpdatable.EmptyTable();
    tblUpdatable.Open();

    // The link is active here, so the loop visits qualifying polls and not the whole table.
    for (tblAllPolls.First(); !tblAllPolls.Eof(); tblAllPolls.Next()) {
        std::vector<TVariant> key;
        for (const char* f : kPollFields)
            key.push_back(tblAllPolls.FieldByName(f).AsVariant());
        if (tblUpdated.FindKey(key))
            continue;
        tblUpdatable.Append();
        tblUpdatable.FieldByName("Poll Id").SetAsInteger(tblAllPolls.FieldByName("Poll Id").AsInteger());
        for (const char* f : kPollFields)
            tblUpdatable.FieldByName(f).SetAsVariant(tblAllPolls.FieldByName(f).AsVariant());
        tblUpdatable.Post();
    }
    tblUpdatable.First();
}

void TdmInvtUpdate::CloseTables() {
    TheTable.Close();
    tblAllPolls.Close();
    tblODInvtUpdate.Close();
    tblUpdated.Close();
    tblUpdatable.Close();
}

// Asks at most once per call. If the dialog leaves the setting unchanged, the placeholder is
// returned and the caller has to test for it.
std::string TdmInvtUpdate::ReadFileName() {
    std::string name = InvtFileSetting();
    if (name == NoInvtFileOnRecord && AskFileName) {
        AskFileName();
        name = InvtFileSetting();
    }
    return name;
}

bool TdmInvtUpdate::WritePoll(int pollId) {
    if (tblUpdatable.IsEmpty()) {
        ShowMessage("No more non-updated polls.");
        return false;
    }
    // With the link in place, Locate would search among the qualifying rows alone and the current
    // criteria row would restrict it.
    UnlinkAllPolls();
    // Restores the link on every way out, early returns and exceptions included. Its destructor
    // may run during unwinding, so it must not let another exception escape.
    struct Relink {
        TdmInvtUpdate& dm;
        ~Relink() {
            try {
                dm.TheTable.Close();
                dm.TheTable.SetMasterSource(nullptr);
                dm.LinkAllPolls();
            } catch (const std::exception&) {
            }
        }
    } relink{*this};

    if (!tblAllPolls.Locate("Poll Id", {TVariant(pollId)})) {
        ShowMessage("Not Found");
        return false;
    }
    const std::string rptClass = tblAllPolls.FieldByName("EcrRptClass").AsString();
    const TInvtReport* report = nullptr;
    for (const TInvtReport& r : kReports)
        if (rptClass == r.rptClass)
            report = &r;
    if (!report) {
        ShowMessage("Table Error");
        return false;
    }
    TheTable.Close();
    TheTable.SetTableName(report->table);
    TheTable.SetIndexFieldNames("Poll Id");
    TheTable.SetMasterFields("Poll Id");
    // Makes the report table a detail of the poll found above, so the item loop sees the rows of
    // this poll only.
    TheTable.SetMasterSource(&dtsAllPolls);
    TheTable.Open();
    TheTable.First();

    // A local object, so its destructor closes the descriptor if a later step throws.
    TInvtFile file;
    const std::string name = ReadFileName();
    if (name == NoInvtFileOnRecord || !file.Open(name)) {
        ShowMessage("File Was Not Opened Correctly");
        return false;
    }

    TInvtFile::THeader header;
    header.storeNumber = tblAllPolls.FieldByName("Store Number").AsInteger();
    header.machineNumber = tblAllPolls.FieldByName("Machine Number").AsInteger();
    header.machineId = tblAllPolls.FieldByName("Machine Id").AsString();
    header.ecrDate = tblAllPolls.FieldByName("Ecr Date").AsDateTime();
    header.pollDate = tblAllPolls.FieldByName("Poll Date").AsDateTime();
    header.zCounter = tblAllPolls.FieldByName("Z Counter").AsInteger();
    file.WriteHeader(header);

    int item = 0;
    for (TheTable.First(); !TheTable.Eof(); TheTable.Next()) {
        // Rows without quantity are skipped before the counter moves, so quantities 2, 0 and 5
        // give items 1 and 2.
        const int64_t quantity = ToScaled(TheTable.FieldByName(report->quantity).AsFloat(), 3);
        if (quantity == 0)
            continue;
        const int64_t cents = ToScaled(TheTable.FieldByName(report->amount).AsFloat(), 2);
        const int64_t plu = ToScaled(TheTable.FieldByName(report->plu).AsFloat(), 0);
        // The amount is taken to cents and then raised to thousandths: 12.34 gives 1234 cents and
        // is stored as 12340.
        file.WriteItem(std::to_string(plu), ++item, quantity, cents * 10);
    }
    file.Complete();
    TheTable.Close();

    // Follows Complete on purpose: an EInvtFileError above skips these lines and the poll stays
    // due.
    tblUpdated.Append();
    for (const char* f : kPollFields)
        tblUpdated.FieldByName(f).SetAsVariant(tblAllPolls.FieldByName(f).AsVariant());
    tblUpdated.Post();
    // The poll number comes from the caller, so the row is looked up instead of assuming that it
    // is the current one.
    if (tblUpdatable.Locate("Poll Id", {TVariant(pollId)}))
        tblUpdatable.Delete();
    return true;
}

void TdmInvtUpdate::WriteCurrent() {
    if (!tblUpdatable.IsEmpty() && !tblUpdatable.FieldByName("Poll Id").IsNull())
        WritePoll(tblUpdatable.FieldByName("Poll Id").AsInteger());
}

// A successful WritePoll deletes its row, so going back to the first row yields the next poll and
// the loop ends when the list is empty. Testing for that here also avoids the "No more non-updated
// polls." message at the end. An EInvtFileError leaves the loop.
void TdmInvtUpdate::WriteAll() {
    tblUpdatable.First();
    while (!tblUpdatable.IsEmpty() && !tblUpdatable.FieldByName("Poll Id").IsNull()) {
        if (!WritePoll(tblUpdatable.FieldByName("Poll Id").AsInteger()))
            break; // a poll that cannot be written would be tried for ever
        tblUpdatable.First();
    }
}

} // namespace ecr
