// Every table and report of every register model of the build, end to end
// through the real Sharp link against the register simulator over a
// pseudo-terminal. The cases come from the models' own catalogues: for each
// model class and ROM version, each programming table it lists and each report.
//
// Tables: on a new data folder every sendable table is sent first (the send
// before any receive: it must open with its "/HDR1/" header, chained tables
// too, or the simulator refuses it), holding a row decoded from a record of
// zeros and rows decoded from records given varied valid values field by field
// from the table's record layout; the blocks the simulator took become
// its memory image; the table is emptied and received from that image, its
// rows must come back as they were, and a second send must give the blocks
// the simulator served. Receive-only tables are received from register images
// written by hand (HandImages.cpp), every stored field checked against the
// image; the file-allocation table from records of the model's files.
// Reports: polled from an image of a header and records (zeros, then values
// from the report's layout), stored with a new row of all polls, followed by
// the remote job its code asks for, polled again over all registers (the
// consolidation command first), and printed to text lines.
// Faults, once per model family on its department table: NAK, wrong check
// characters, silence and a dropped line on a receive and on a send end as
// the link's rules say, and the table stays as it was.
//
// Each case prints one "E2E|" line (model, kind, class, outcome, detail): the
// suite's totals are counted from them.
#include "core/forms/QrEcrRpt.h"
#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/objects/Streamable.h"
#include "platform/base/Paths.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "polling/CommSharp.h"
#include "polling/PollSessionEvent.h"
#include "polling/PollingLibrary.h"
#include "polling/ProgressLines.h"
#include "tests/e2e/E2eImages.h"
#include "tests/e2e/HandImages.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/allmodels/BuiltModelForms.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"
#include "tests/tools/linkrun/BuiltModels.h"

#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {
namespace {

using sim::SharpSim;

// The session owner: the link's WM_POLLSESSION messages.
class Sink : public QObject {
public:
    std::vector<int> messages;

protected:
    bool event(QEvent* e) override {
        if (e->type() != PollSessionEventType())
            return QObject::event(e);
        messages.push_back(static_cast<TPollSessionEvent*>(e)->Message());
        return true;
    }
};

// What a round trip changes by the system's own rules: a row as the table stores
// it after the register sent it back, given the row that was sent.
using TRowRule = std::string (*)(std::string row);

std::string Replaced(std::string row, const char* pattern, const char* with) {
    return std::regex_replace(row, std::regex(pattern), with);
}

// A date-time table stores the register's two-digit year.
std::string TwoDigitYear(std::string row) {
    return Replaced(std::move(row), "(^|\\|)Year=20([0-9][0-9])(\\||$)", "$1Year=$2$3");
}
// A received key gives the look columns left empty their defaults and resets its button kind.
std::string KeyLookDefaults(std::string row) {
    row = Replaced(std::move(row), "(^|\\|)BtnType=[0-9]+", "$1BtnType=0");
    row = Replaced(std::move(row), "(^|\\|)Color=<null>", "$1Color=8421504");
    row = Replaced(std::move(row), "FontName=<null>", "FontName=Arial");
    row = Replaced(std::move(row), "FontColor=<null>", "FontColor=0");
    row = Replaced(std::move(row), "FontSize=0(\\||$)", "FontSize=8$1");
    return Replaced(std::move(row), "(Font(Bold|Italic|Underline|StrikeOut))=<null>", "$1=False");
}
// A received 3300 key takes the register's look; its title, font colour and style and
// picture stay on the workstation and come back empty.
std::string KeyLookStaysHome(std::string row) {
    return Replaced(std::move(row),
                    "(^|\\|)(Title|FontColor|Font(Bold|Italic|Underline|StrikeOut)|Picture)=[^|]*", "$1$2=");
}
// An empty row goes out as an entry of zeros and comes back numbered from 0.
std::string EmptyEntryAsZeros(std::string row) {
    row = Replaced(std::move(row), "(^|\\|)Number=<null>", "$1Number=0");
    return Replaced(std::move(row), "Key Attribute=<null>", "Key Attribute=0");
}
// Option bytes of zero go out as "0" characters and come back so.
std::string ZeroBytesAsDigits(std::string row) {
    std::replace(row.begin(), row.end(), '\0', '0');
    return row;
}
// A key of levels all 0 goes out as an unused key (every level marked unused) and
// comes back as one.
std::string UnusedKeyOfNoLevels(std::string row) {
    return Replaced(std::move(row), "Key Type=2(\\|Level1=0\\|Level2=0\\|Level3=0\\|Level4=0\\|Level5=0)",
                    "Key Type=0$1");
}

// The same for the ten levels of a 3300 key, whose screen the receive names from its number.
std::string UnusedScreenKeyOfNoLevels(std::string row) {
    row = Replaced(std::move(row), "(^|\\|)Screen=[^|]*", "$1Screen=");
    return Replaced(std::move(row), "Key Type=2((\\|Level[0-9]+=0)+)$", "Key Type=0$1");
}

// An item received is stamped added and modified now; "Last Modified" is the
// workstation's own, which no record carries.
std::string ItemStampsOwn(std::string row) {
    row = Replaced(std::move(row), "(^|\\|)Dt(Modified|Deleted|Added)=[^|]*", "$1Dt$2=");
    return Replaced(std::move(row), "(^|\\|)Last Modified=[^|]*", "$1Last Modified=");
}

// The Dynamic UPC's send loads widths 0 to 7 only, so its kitchen-printer texts have no
// width and do not travel.
std::string DynUpcStampsAndTexts(std::string row) {
    return Replaced(ItemStampsOwn(std::move(row)), "(^|\\|)KP Text ([0-9])=[^|]*", "$1KP Text $2=");
}

// A text the register holds as zero bytes reads empty; the send pads it with blanks,
// which come back as a text of blanks.
std::string BlankTexts(std::string row) {
    return Replaced(std::move(row), "=( +|<null>)(\\||$)", "=$2");
}
// A received direct key is numbered from its data block as if the header were the first of
// them, so the first key gets the block's record count plus one: rows are compared by their
// key's place within a block.
template <int RecsInBlk> std::string NumberWithinBlock(std::string row) {
    std::smatch m;
    static const std::regex number("(^|\\|)Number=([0-9]+)");
    if (!std::regex_search(row, m, number))
        return row;
    const int place = (std::stoi(m[2].str()) - 1) % RecsInBlk + 1;
    return m.prefix().str() + m[1].str() + "Number=" + std::to_string(place) + m.suffix().str();
}
constexpr const char* kKeysAfterFirstBlock =
    "received keys are numbered from a block's record count plus one (the header block counts as the "
    "first data block)";

constexpr const char* kBlankPadded =
    "a text of zero bytes reads empty and goes out padded with blanks, which come back as blanks";

// Differences from an identical round trip that the system's rules prescribe:
// (model class or "*", table class) -> the rule, the change it makes to a row
// (applied to the rows sent and received before they are compared; none: the rows
// must be identical) and whether the send back writes values of its own (a clock).
struct TExpected {
    const char* model;
    const char* cls;
    const char* rule;
    TRowRule row;
    bool sendsOwnValues;
};
const TExpected kExpected[] = {
    {"*", "tEcrPrgSharp410DateTime",
     "a new table holds the four-digit year, the register's table its two digits; after a receive the "
     "send writes the workstation's clock",
     TwoDigitYear, true},
    {"*", "tEcrPrgSharp420DateTime",
     "a new table holds the four-digit year, the register's table its two digits; after a receive the "
     "send writes the workstation's clock",
     TwoDigitYear, true},
    {"*", "tEcrPrgSharp550DateTime",
     "a new table holds the four-digit year, the register's table its two digits; after a receive the "
     "send writes the workstation's clock",
     TwoDigitYear, true},
    {"*", "tEcrPrgSharp750DateTime", "after a receive the send writes the workstation's clock", nullptr,
     true},
    {"*", "tEcrPrgSharp450DateTime", "after a receive the send writes the workstation's clock", nullptr,
     true},
    {"*", "tEcrPrgSharp410Cashier", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp420Cashier", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp410Dept", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp420Dept", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp410PLU", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp420PLU", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp410TransactionText", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp420TransactionText", kBlankPadded, BlankTexts, false},
    {"*", "tEcrPrgSharp550Keyboard",
     "a received key gets the default look (Arial, black, regular) where its look was empty, and button "
     "kind 0",
     KeyLookDefaults, false},
    {"*", "tEcrPrgSharp3300Keyboard",
     "a received key gets the register's look (button face, Terminal 9) and the button kind its sizes give; "
     "its title, font colour and style and picture stay on the workstation and come back empty",
     KeyLookStaysHome, false},
    {"*", "tEcrPrgSharp3300AttributeTbl",
     "the new table's one empty row goes out as entry 0 of zeros and comes back numbered 0",
     EmptyEntryAsZeros, false},
    {"*", "tEcrPrgSharp3300FuncKeys",
     "the new table's options are zero bytes, which go out as \"0\" characters; a received key holds its "
     "option characters",
     ZeroBytesAsDigits, false},
    {"*", "tEcrPrgSharp750FuncKeys",
     "the new table's options are zero bytes, which go out as \"0\" characters; a received key holds its "
     "option characters",
     ZeroBytesAsDigits, false},
    {"*", "tEcrPrgSharp750DirectKey",
     "a PLU key whose levels are all 0 goes out with every level marked unused and comes back as an unused "
     "key",
     UnusedKeyOfNoLevels, false},
    {"*", "tEcrPrgSharp3300DirectKey",
     "a PLU key whose levels are all 0 goes out with every level marked unused and comes back as an unused "
     "key; the receive names each screen from its number",
     UnusedScreenKeyOfNoLevels, false},
    {"*", "tEcrPrgSharp600DirectKey", kKeysAfterFirstBlock, NumberWithinBlock<13>, false},
    {"*", "tEcrPrgSharp770DirectKey", kKeysAfterFirstBlock, NumberWithinBlock<16>, false},
    {"*", "tEcrPrgSharp600PLU",
     "a received item is stamped added and modified at the receive; \"Last Modified\" is not in the record",
     ItemStampsOwn, false},
    {"*", "tEcrPrgSharp450UPCEAN",
     "a received item is stamped added and modified at the receive, its deletion stamp the zero date",
     ItemStampsOwn, false},
    {"*", "tEcrPrgSharp600DynUpc",
     "a received item is stamped added and modified at the receive; \"Last Modified\" is not in the record; "
     "the send loads widths 0 to 7 only, so the kitchen-printer texts do not travel",
     DynUpcStampsAndTexts, false},
};

// The rows a table whose codec is written by hand (no record layout) holds for its
// round trip: a row of zeros and empty texts, then rows of valid varied values
// (field, value as text; the fields not named zero, false or empty); a table of one
// record, its one varied row. The table is emptied first.
// A value of std::nullopt leaves the field empty.
using TListedRow = std::vector<std::pair<std::string, std::optional<std::string>>>;
using TListedRows = std::vector<TListedRow>;
struct TVariedRows {
    const char* cls;
    TListedRows rows;
};

// Auto keys numbered from 1, each replaying from none to all 25 of the keys the
// register sends (real key codes; the keys 26 to 50 never reach it); eleven keys
// are a stream that runs into a second data block.
TListedRows AutoKeyRows() {
    static const int kCodes[] = {257,  258,   259,   266,   512,  768,  1024, 1280, 1537,
                                 1281, 2048,  2560,  3328,  4352, 6913, 6922, 5377, 5633,
                                 7936, 10240, 11008, 12032, 1,    68,   237};
    TListedRows rows;
    for (int k = 1; k <= 11; ++k) {
        rows.push_back({{"Auto Key Num", std::to_string(k)}});
        for (int n = 1; n <= (k - 1) * 5 % 26; ++n)
            rows.back().push_back({"Soft Key " + std::to_string(n), std::to_string(kCodes[(n + k) % 25])});
    }
    return rows;
}

// Logo lines of `width` bytes numbered from 1: a blank line, a black one, then bit patterns;
// `lines` lines are a stream that runs into a second data block.
TListedRows LogoRows(int lines = 11, int width = 36) {
    TListedRows rows;
    for (int k = 1; k <= lines; ++k) {
        std::string data(static_cast<std::size_t>(width), k == 1 ? '\0' : '\xFF');
        for (int j = 0; k > 2 && j < width; ++j)
            data[static_cast<std::size_t>(j)] = static_cast<char>((k * 29 + j * 7) & 0xFF);
        rows.push_back({{"Line", std::to_string(k)}, {"Data", data}});
    }
    return rows;
}

// The stack list: General, Full Department, PLU 1 to 99 (a range of six digits),
// the end marker, F characters to the record's end.
const std::string kStackList = "0010F620000001000099FF" + std::string(120, 'F');

// Direct keys by position: inhibited, a department, PLUs with an empty second
// level and with all three, the highest department code.
const TListedRows kDirectKeyRows = {
    {{"Number", "1"}, {"Type", "0"}},
    {{"Number", "2"}, {"Type", "1"}, {"Code1", "42"}},
    {{"Number", "3"}, {"Type", "2"}, {"Code1", "123456"}, {"Code3", "7"}},
    {{"Number", "4"}, {"Type", "2"}, {"Code1", "1"}, {"Code2", "999999"}, {"Code3", "500"}},
    {{"Number", "5"}, {"Type", "1"}, {"Code1", "99"}},
};

// The 550 transaction preset: a row for each of the 31 keys the register's one record holds,
// valid varied values in the columns of its key's kind, the others empty as a receive
// leaves them.
TListedRows TransPresetRows() {
    using TCols = std::vector<std::pair<const char*, std::vector<const char*>>>; // a column, its values
    struct TKind {
        int lastKey;
        const char* pattern;
        TCols cols;
    };
    const std::vector<const char*> flag = {"True", "False", "False"};
    const auto flags = [&](std::initializer_list<const char*> names) {
        TCols out;
        for (const char* n : names)
            out.push_back({n, flag});
        return out;
    };
    const auto with = [](TCols a, const TCols& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto keyFlags = flags({"Tax 1", "Tax 2", "Tax 3", "Tax 4", "FStamp", "ItemSBTL", "Is Neg"});
    const std::vector<TKind> kinds = {
        {4, "1",
         with({{"Rate", {"12.5", "0", "99.99", "3"}}, {"Halo", {"10", "0.5", "9999.99", "1"}}}, keyFlags)},
        {8, "2", with({{"Rate", {"7.25", "0", "9999.99", "1"}}, {"Halo", {"0", "5", "99", "42"}}}, keyFlags)},
        {11, "3", {{"Rate", {"1.2345", "0.5", "9999.9999"}}}},
        {16, "4", {{"Halo", {"0", "1", "99", "50", "7"}}}},
        {27, "5",
         with({{"Halo", {"0", "10", "99"}}},
              flags({"Tend Compuls", "Drawer Not Open", "VP Compuls", "Change Disable", "Non Add Compuls",
                     "Footer Compuls", "Tax 1", "Tax 2", "Tax 3", "Tax 4"}))},
        {28, "6", {{"Halo", {"9999999999"}}}},
        {30, "7", {{"Halo", {"12345678", "0"}}}},
        {31, "8", {{"Desc", {"EURO"}}}},
    };
    static const std::vector<std::string> numbers = [] {
        std::vector<std::string> n;
        for (int key = 1; key <= 31; ++key)
            n.push_back(std::to_string(key));
        return n;
    }();
    const char* const all[] = {"Rate",
                               "Halo",
                               "Tax 1",
                               "Tax 2",
                               "Tax 3",
                               "Tax 4",
                               "FStamp",
                               "ItemSBTL",
                               "Is Neg",
                               "Tend Compuls",
                               "Drawer Not Open",
                               "VP Compuls",
                               "Change Disable",
                               "Non Add Compuls",
                               "Footer Compuls",
                               "Desc"};
    TListedRows rows;
    int key = 1;
    for (const TKind& kind : kinds)
        for (; key <= kind.lastKey; ++key) {
            TListedRow row = {{"Key Number", numbers[key - 1]}, {"Key Pattern", kind.pattern}};
            for (const char* name : all)
                row.push_back({name, std::nullopt});
            for (std::size_t c = 0; c < kind.cols.size(); ++c) {
                const auto& [name, values] = kind.cols[c];
                for (auto& [field, value] : row)
                    if (field == name)
                        value = values[(key + c) % values.size()];
            }
            rows.push_back(std::move(row));
        }
    return rows;
}

// The 450 graphic logos: pixel lines of 36 bytes numbered by place (black, a pattern,
// every bit value); no byte is zero, which a text cannot carry.
TListedRows Sharp450LogoLines() {
    return {{{"Line", "1"},
             {"Data", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}},
            {{"Line", "2"},
             {"Data", "\xAA\x55\xAA\x55\xAA\x55\xAA\x55\xAA\x55\xAA\x55"
                      "\xAA\x55\xAA\x55\xAA\x55\x0F\xF0\x0F\xF0\x0F\xF0"
                      "\x0F\xF0\x0F\xF0\x0F\xF0\x0F\xF0\x0F\xF0\x0F\xF0"}},
            {{"Line", "3"},
             {"Data", "\x01\x02\x04\x08\x10\x20\x40\x80\x03\x0C\x30\xC0"
                      "\x07\x70\x7F\xFE\xE0\x1F\x81\x42\x24\x18\x99\x66"
                      "\x3C\xC3\xDB\xBD\x7E\xE7\x11\x22\x44\x88\x9F\xF9"}}};
}

// The 450 function keys: all forty keys of the record (a receive always gives every
// key), each its width of varied option characters (14, 10, 8, 2, 8, 10, 8 and 6 by
// runs of keys), padded with "0" to the field's fourteen as a received key is.
TListedRows Sharp450FunctionKeyRows() {
    static const std::pair<int, int> runs[] = {{4, 14}, {4, 10}, {3, 8}, {5, 2},
                                               {17, 8}, {1, 10}, {3, 8}, {3, 6}};
    static std::vector<std::string> texts;
    if (texts.empty()) {
        for (const auto& [keys, width] : runs)
            for (int k = 0; k < keys; ++k) {
                const int key = static_cast<int>(texts.size()) / 2 + 1;
                std::string options(14, '0');
                for (int i = 0; i < width; ++i)
                    options[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[(key * 3 + i) % 16];
                texts.push_back(std::to_string(key));
                texts.push_back(options);
            }
    }
    TListedRows rows;
    for (std::size_t i = 0; i < texts.size(); i += 2)
        rows.push_back({{"Key Number", texts[i].c_str()}, {"Options", texts[i + 1].c_str()}});
    return rows;
}

// The 600's and 700's system options, one record: every other flag set (whether its bit
// goes out set or clear), each bit group 1 or its highest value past its bias, the tax
// methods of code 7, the GLU system with compulsory code entry, taxes presented by
// the fourth code; the options no record carries are left empty.
TListedRows Sharp600SrvRows() {
    static const char* const kSet[] = {"InLine System",
                                       "Printing Of Date",
                                       "Gas Function",
                                       "Gross Refund Tax 4 Prn XZ",
                                       "Tax Print When 0 Taxable",
                                       "Tax Print When Tax Is 0",
                                       "Print Dept And PLU Code",
                                       "Hash Dept Setting",
                                       "Price look up",
                                       "Fractional Quantity",
                                       "UPC Receipt",
                                       "GT1 On Z",
                                       "GT3 On Z",
                                       "GT2 On X",
                                       "Void Mode Trns To Hourly",
                                       "Z1 Resets GT",
                                       "Print Train GT On Z",
                                       "Print Void Ttls On Z1",
                                       "Drawer Open Srvr On Off",
                                       "Copy Receipt Function",
                                       "Printing Of MDSE Subtotal",
                                       "Buffered Keyboard",
                                       "Key Touch Sound",
                                       "No Sale Key Separation",
                                       "No Sale After Non Add",
                                       "Non Add Code Compulsory",
                                       "Check Cashing",
                                       "Paper Near End Check",
                                       "Foodstamp Subtotal",
                                       "Compuls Sbtl Before Tend",
                                       "Print Coupon PLU On XZ",
                                       "Print Check Change On XZ",
                                       "Print Tax 1 Gross XZ",
                                       "Print Tax 2 Sbtl XZ",
                                       "Print Tax 2 Net XZ",
                                       "Print Tax 3 Gross XZ",
                                       "Print Total Tax On XZ",
                                       "Print Net Man Tax XZ",
                                       "Direct Non Tend Finalize",
                                       "Fract For Non Scale PLU",
                                       "Print PLU on KP in Dbl",
                                       "Clear Tip Ttl On Servr Z1",
                                       "Check Srvr Num On GC",
                                       "Print Amt If 0 PLU Price",
                                       "Back Up Master Exists",
                                       "Automatic Download",
                                       "UPCE to UPCA",
                                       "Tip Paid Is Auto",
                                       "TLog Enabled",
                                       "Lock After Trans Z",
                                       "Reset If Server Signed On",
                                       "Program Reset",
                                       "Server On Off Of CAT Term",
                                       "Send AT With Open Store",
                                       "Reverse Online",
                                       "VP on SLIP",
                                       "Print PLU On Bill If 0",
                                       "Print PB SERVICE on SLIP",
                                       "Hash Dept Effect Hrly Sls"};
    static const std::pair<const char*, std::vector<const char*>> kValues[] = {
        {"1",
         {"Tax System",
          "Tab Setting",
          "LCD Format",
          "Symbol Of Scale Entry",
          "Unit Weight For Scale",
          "Fractional Qty Gas Disc",
          "Tab Gas Price",
          "Entry Makes PLU Stk Neg",
          "Multiplication Entry",
          "Printing Of XZ Report",
          "Server Entry System",
          "Fraction Treatment",
          "Receipt Slip Header Fmt",
          "Time System",
          "After Transaction Receipt",
          "Footer Print Control",
          "Total Vp Amount",
          "Lock Error Buzzer",
          "Error System",
          "Action when locked",
          "Amount Symbol",
          "PO System",
          "Num Of Sbtl Disc Per Trns",
          "RA System",
          "Action On Text Overlap",
          "Output Combo Meal To KP",
          "GC num System",
          "Foreign Curr Format",
          "Register Is",
          "GLU System",
          "Print Last Void On KP",
          "Print Past Void On KP",
          "KP PRint Format Final",
          "When Closed File Full"}},
        {"8", {"Rounding System"}},
        {"13", {"IR Baud Rate"}},
        {"3",
         {"Food Stamp", "Fractional Qty Gas", "Decimal Pos Gas", "Data Print Format",
          "Rpt Print When Consol Dly", "Compuls Bill Print System"}},
        {"4", {"Stamp Logo Msg Control"}},
        {"42", {"Record Num TLog"}},
        {"15", {"Polling Cycle"}},
    };
    TListedRow row = {{"Tax 1 2 Method", "1"},
                      {"Tax 3 Method", "0"},
                      {"Tax 4 Method", "1"},
                      {"GLU PBLU System", "1"},
                      {"GLU PBLU Code Entry Compu", "True"},
                      {"Method Of Presenting Tax", "1"},
                      {"Tax Status of PLU/UPC", "1"}};
    for (const char* name : kSet)
        row.push_back({name, "True"});
    for (const auto& [value, names] : kValues)
        for (const char* name : names)
            row.push_back({name, value});
    for (const char* name : {"Item Print Disp Recap", "Broadcast Comm", "SRN Carrier Off Wait"})
        row.push_back({name, std::nullopt});
    return {row};
}

// Direct keys by place at key positions of one byte: unused, a department, a PLU of
// several levels, a PLU of one level (the empty levels marked unused), a combo PLU of
// two levels.
TListedRows KindsOfDirectKeyRows(const char* dept, const TListedRow& pluLevels,
                                 const std::pair<std::string, std::optional<std::string>>& comboLevel) {
    TListedRows rows = {
        {{"Number", "1"}},
        {{"Number", "2"}, {"Key Pos", "17"}, {"Key Type", "1"}, {"Level1", dept}},
        {{"Number", "3"}, {"Key Pos", "33"}, {"Key Type", "2"}, {"Level1", "123456"}},
        {{"Number", "4"}, {"Key Pos", "255"}, {"Key Type", "2"}, {"Level1", "5"}},
        {{"Number", "5"}, {"Key Pos", "200"}, {"Key Type", "3"}, {"Level1", "12"}, comboLevel},
    };
    rows[2].insert(rows[2].end(), pluLevels.begin(), pluLevels.end());
    return rows;
}

const TVariedRows kVariedRows[] = {
    {"tEcrPrgSharp410AutoKey", AutoKeyRows()},
    {"tEcrPrgSharp420AutoKey", AutoKeyRows()},
    {"tEcrPrgSharp410DirectKey", kDirectKeyRows},
    {"tEcrPrgSharp420DirectKey", kDirectKeyRows},
    {"tEcrPrgSharp410GraphicLogo1", LogoRows()},
    {"tEcrPrgSharp410GraphicLogo2", LogoRows()},
    {"tEcrPrgSharp420GraphicLogo1", LogoRows()},
    {"tEcrPrgSharp420GraphicLogo2", LogoRows()},
    {"tEcrPrgSharp410StackReport", {{{"Data", kStackList}}}},
    {"tEcrPrgSharp420StackReport", {{{"Data", kStackList}}}},
    {"tEcrPrgSharp550KPPreset",
     {{{"Baud Rate", "5"},
       {"Exists", "True"},
       {"Skip Code", "False"},
       {"Skip Price", "True"},
       {"Skip Amount", "True"}}}},
    {"tEcrPrgSharp550TransText",
     {{{"Number", "1"}, {"Text", ""}},
      {{"Number", "2"}, {"Text", "CASH"}},
      {{"Number", "3"}, {"Text", "ABCDEFGH"}}}},
    // Keys numbered by place; a key code of four digits.
    {"tEcrPrgSharp550AutoKey",
     {{{"Number", "1"}},
      {{"Number", "2"}, {"Key 1", "1234"}, {"Key 2", "9999"}, {"Key 25", "1"}},
      {{"Number", "3"}, {"Key 1", "42"}, {"Key 13", "7000"}, {"Key 24", "305"}}}},
    // A department key (two digits), a PLU key (four), an inhibited key (no code).
    {"tEcrPrgSharp550DirectKey",
     {{{"Key Number", "1"}},
      {{"Key Number", "2"}, {"Code", "12"}},
      {{"Key Number", "3"}, {"Code", "4321"}, {"Is PLU", "True"}},
      {{"Key Number", "4"}, {"Inhibit", "True"}}}},
    // Settings numbered from 901; the first and third parameters of three bits, the others of four.
    {"tEcrPrgSharp550SModeOptions",
     {{{"Number", "901"}},
      {{"Number", "902"}, {"Param 1", "1"}, {"Param 2", "2"}, {"Param 3", "3"}, {"Param 4", "4"}},
      {{"Number", "903"}, {"Param 1", "7"}, {"Param 2", "15"}, {"Param 3", "5"}, {"Param 4", "12"}}}},
    // One logo of six lines.
    {"tEcrPrgSharp550Logo",
     {{{"Logo 1", "SHARP STORE"},
       {"Logo 2", ""},
       {"Logo 3", "ABCDEFGHIJKLMNOPQRSTU"},
       {"Logo 4", "THANK YOU"},
       {"Logo 5", "123"},
       {"Logo 6", "*"}}}},
    // Two keys and the end of the first screen, then a key shown double wide on the second.
    {"tEcrPrgSharp3300Keyboard",
     {{{"Screen", "1"},
       {"Key Num", "1"},
       {"Color", "-2147483633"},
       {"FontName", "Terminal"},
       {"FontSize", "9"}},
      {{"Screen", "1"},
       {"Key Num", "2"},
       {"X Pos", "10"},
       {"Height", "40"},
       {"Width", "40"},
       {"Disp Height", "40"},
       {"Disp Width", "40"},
       {"Soft Key Num", "12"},
       {"Attribute Num", "3"},
       {"Color", "-2147483633"},
       {"FontName", "Terminal"},
       {"FontSize", "9"}},
      {{"Screen", "1"},
       {"Key Num", "255"},
       {"X Pos", "255"},
       {"Y Pos", "255"},
       {"Height", "255"},
       {"Width", "255"},
       {"Disp Height", "255"},
       {"Disp Width", "255"},
       {"BtnType", "-1"},
       {"Color", "-2147483633"},
       {"FontName", "Terminal"},
       {"FontSize", "9"}},
      {{"Screen", "2"},
       {"Key Num", "1"},
       {"Y Pos", "40"},
       {"Height", "40"},
       {"Width", "40"},
       {"Disp Height", "40"},
       {"Disp Width", "80"},
       {"Soft Key Num", "300"},
       {"Attribute Num", "1"},
       {"BtnType", "1"},
       {"Color", "-2147483633"},
       {"FontName", "Terminal"},
       {"FontSize", "9"}}}},
    {"tEcrPrgSharp550TransactnPrst", TransPresetRows()},
    {"tEcrPrgSharp450TransactionText",
     {{{"Number", "1"}, {"Descriptor", ""}},
      {{"Number", "2"}, {"Descriptor", "CASH"}},
      {{"Number", "3"}, {"Descriptor", "ABCDEFGH"}}}},
    // A table of zeros, a rate table, then a break table whose pitches rise from its lower limit.
    {"tEcrPrgSharp450TaxTable",
     {{{"Number", "1"}, {"Type", "0"}},
      {{"Number", "2"}, {"Type", "1"}, {"Rate", "6.5"}, {"Lower Limit", "0.1"}},
      {{"Number", "3"},
       {"Type", "2"},
       {"Cycle", "1"},
       {"Lower Limit", "0.05"},
       {"Initial Tax", "0.01"},
       {"Break Point", "0.5"},
       {"Pitch 1", "0.1"},
       {"Pitch 2", "0.25"},
       {"Pitch 3", "0.4"}}}},
    // Keys numbered by place; a key ends at its first 0, the keys after it 0.
    {"tEcrPrgSharp450AutoKey",
     {{{"Auto Key Num", "1"}},
      {{"Auto Key Num", "2"}, {"Soft Key 1", "1"}, {"Soft Key 2", "300"}, {"Soft Key 3", "65534"}},
      {{"Auto Key Num", "3"},
       {"Soft Key 1", "4660"},
       {"Soft Key 2", "17"},
       {"Soft Key 3", "255"},
       {"Soft Key 4", "4096"},
       {"Soft Key 5", "43981"}}}},
    // Keys numbered by place: inhibited, department, PLU.
    {"tEcrPrgSharp450DirectKey",
     {{{"Number", "1"}, {"Type", "0"}},
      {{"Number", "2"}, {"Type", "1"}, {"Code", "12"}},
      {{"Number", "3"}, {"Type", "2"}, {"Code", "123456"}},
      {{"Number", "4"}, {"Type", "1"}, {"Code", "99"}}}},
    // General, Department, PLU 1 to 100, Hourly 08:00 to 17:00, the end mark, "F" to the
    // record's end.
    {"tEcrPrgSharp450StackReport",
     {{{"Data", "0010F620000001000100F46008001700FF"
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}}}},
    {"tEcrPrgSharp450FunctionKey", Sharp450FunctionKeyRows()},
    {"tEcrPrgSharp450GraphicLogo1", Sharp450LogoLines()},
    {"tEcrPrgSharp450GraphicLogo2", Sharp450LogoLines()},
    // One item of each symbology, its code as wide as the symbology takes; the rows in key order.
    {"tEcrPrgSharp450UPCEAN",
     {{{"UPCEAN Code", "0"}, {"Type", "0"}},
      {{"UPCEAN Code", "1234"},
       {"Type", "2"},
       {"Descriptor", "EAN EIGHT"},
       {"Price", "1.25"},
       {"Dept Num", "12"},
       {"Base Quantity", "1"},
       {"Taxable 1", "True"},
       {"Taxable 3", "True"},
       {"Scale Entry", "1"},
       {"Last Purch Date Day", "31"},
       {"Last Purch Date Mo", "12"}},
      {{"UPCEAN Code", "123456"},
       {"Type", "0"},
       {"Descriptor", "UPC-E ITEM"},
       {"Price", "0.99"},
       {"Price 2", "1.5"},
       {"Price 3", "2.75"},
       {"Dept Num", "3"},
       {"Record Delete", "True"},
       {"Link UPCEAN", "True"},
       {"Food Stamp", "True"},
       {"Tare Table Num", "15"},
       {"Price Shift", "2"},
       {"Mix Match Table", "7"},
       {"Last Purch Date Day", "1"},
       {"Last Purch Date Mo", "1"}},
      {{"UPCEAN Code", "12345678901"},
       {"Type", "1"},
       {"Descriptor", "ABCDEFGHIJKLMNOP"},
       {"Price", "9999.99"},
       {"Dept Num", "99"},
       {"Base Quantity", "99"},
       {"Taxable 2", "True"},
       {"Taxable 4", "True"},
       {"Sign", "True"},
       {"Scale Entry", "2"},
       {"Age Limitation", "21"},
       {"Price Shift", "1"}},
      {{"UPCEAN Code", "4006381333931"},
       {"Type", "3"},
       {"Descriptor", "EAN 13"},
       {"Price", "0.01"},
       {"Price 3", "100"},
       {"Dept Num", "1"},
       {"Age Limitation", "99"},
       {"Mix Match Table", "99"}}}},
    {"tEcrPrgSharp600Srv", Sharp600SrvRows()},
    // Pixel lines of 45 bytes, 90 characters each: twelve are a stream that runs into a second
    // data block of 990.
    {"tEcrPrgSharp600GraphicLogo1", LogoRows(12, 45)},
    {"tEcrPrgSharp600GraphicLogo2", LogoRows(12, 45)},
    // Five levels: a department, PLUs of six digits, combo PLUs in slots of twelve.
    {"tEcrPrgSharp600DirectKey",
     KindsOfDirectKeyRows("42", {{"Level2", "1"}, {"Level3", "999999"}, {"Level4", "7"}, {"Level5", "500"}},
                          {"Level2", "999999"})},
    // Ten levels: a department of two digits, PLUs of six, combo PLUs of four.
    {"tEcrPrgSharp770DirectKey",
     KindsOfDirectKeyRows("99", {{"Level2", "1"}, {"Level5", "999999"}, {"Level10", "500"}},
                          {"Level3", "9999"})},
};

// The machine's programming that a report builds its rows from, where no image
// of the register can give them: report class -> a row of a model's table
// (field, value as text).
struct TReportProgramming {
    const char* rpt;
    const char* prg;
    std::vector<std::pair<const char*, const char*>> row;
};
const TReportProgramming kReportProgramming[] = {
    // A poll has a row for each department group that has departments (none
    // without groups): the second group record (after the table's record 0)
    // holds department 10, the image's second record.
    {"tEcrRptSharp600DeptGrp", "tEcrPrgSharp750DeptGrp", {{"Dept Num", "1"}, {"Desc", "GROCERY"}}},
    {"tEcrRptSharp600DeptGrp", "tEcrPrgSharp600Dept", {{"Dept Num", "10"}, {"Group", "2"}}},
};

// The text with every byte outside printable ASCII as \xHH: a row of bitmap bytes
// stays on its one line, and the lines stay text for grep.
std::string Printable(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            out += c;
        else
            out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
    return out;
}

std::string Joined(const std::vector<std::string>& parts, const char* sep = "; ") {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : sep) + p;
    return out;
}

std::vector<std::string> ModelClasses() {
    RegisterBuiltModels();
    return PollableModelClasses();
}

// The first model class of each family that lists tables (a model's selection
// class may list none): the faults run once a family.
std::vector<std::string> FamilyClasses() {
    std::vector<std::string> out;
    std::set<std::string> families;
    for (const std::string& cls : ModelClasses()) {
        TClassRef ref = FindStreamableClass(cls);
        std::unique_ptr<TObject> obj = ref ? ref->CreateInstance() : nullptr;
        const auto* model = dynamic_cast<const tEcr*>(obj.get());
        if (model && model->PrgCount() > 0 && families.insert(ModelFamily(cls)).second)
            out.push_back(cls);
    }
    return out;
}

// The most varied records a round trip's table is given.
constexpr int kMaxVaried = 16;

class LinkE2e : public EngineTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPollingLibrary();
        RegisterBuiltModels();
        for (const TBuiltModelForms& m : BuiltModelForms())
            m.registerForms();
        RegisterMachineUnit();
        RegisterSharpAllPolls();
        TdmCommSharp::NestedReceive = false;
        TdmCommSharp::NestedSend = false;
        machine.MachineId = "REG1";
        machine.MachineNumber = 1;
        machine.BaudRate = 9600;
        TClassRef cls = FindStreamableClass(GetParam());
        ASSERT_TRUE(cls) << GetParam();
        std::unique_ptr<TObject> obj = cls->CreateInstance();
        auto* model = dynamic_cast<tEcr*>(obj.get());
        ASSERT_TRUE(model);
        obj.release();
        machine.SetEcr(std::unique_ptr<tEcr>(model));
        messages.AnswerAll(mrOk);
        StartLink();
    }
    void TearDown() override {
        StopLink();
        machine.SetEcr(nullptr);
        SetAllPollsRowWriter({});
        SetEcrRptHooks({});
        FreeAllPolls();
        DoneMachineUnit();
        TDataPacket::SetTickMs(TDataPacket::kTickMs);
        EngineTest::TearDown();
    }
    void StartLink(int blockMs = 3500) {
        sim = std::make_unique<SharpSim>(1);
        link = std::make_unique<TdmCommSharp>();
        link->Times().blockMs = blockMs;
        link->Times().spreadMs = 0;
        link->Times().lineCheckWaitMs = 0;
        link->Times().broadcastWaitMs = 0;
        link->Times().nakWaitTicks = 1;
        port = std::make_unique<TComPort>();
        port->setDeviceName(sim->slavePath());
        link->Create(nullptr, &machine, port.get(), 1, &sink, &memo);
        port->Open();
    }
    void StopLink() {
        if (link)
            link->StopAll();
        link.reset();
        if (port)
            port->Close();
        port.reset();
        sim.reset();
    }
    tEcr& Model() { return *machine.FEcr(); }
    // Runs one transfer to its report to the session: true when it ended done.
    bool Transfer(const std::function<void()>& start, int capMs = 60000) {
        sink.messages.clear();
        memo.Clear();
        start();
        const bool ended = RunUntil([&] { return !sink.messages.empty(); }, capMs);
        if (!ended) {
            // A transfer that never ends is a failure of its case; the next case gets a new line.
            memo.Add("(no end after " + std::to_string(capMs / 1000) + " s)");
            const std::string lines = Lines();
            StopLink();
            StartLink();
            memo.Add(lines);
            return false;
        }
        return ended && sink.messages.size() == 1 && sink.messages[0] == MpmSuccessfull;
    }
    bool Send(tEcrPrg& prg) {
        sim->clearRecords();
        return Transfer([&] { link->SndPrg(prg); });
    }
    bool Receive(tEcrPrg& prg) {
        return Transfer([&] { link->GetPrg(prg); });
    }
    // The rows as text: the fields the record layout carries (all fields without a layout).
    std::vector<std::string> Rows(tEcrPrg& prg) {
        TTable& t = prg.OpenPrgTable();
        auto* sharp = dynamic_cast<tEcrPrgSharp*>(&prg);
        const TRecordLayout* layout = sharp ? sharp->RecordLayout() : nullptr;
        std::vector<std::string> rows = layout ? TableRows(t, layout->FieldNames()) : TableRows(t);
        t.Close();
        return rows;
    }
    void Empty(tEcrPrg& prg) {
        TTable& t = prg.OpenPrgTable();
        t.EmptyTable();
        t.Close();
    }
    std::string Lines() const { return Joined(memo.Lines(), " / "); }
    // The code of the transfers of the last send that carried the table's own file: its
    // program code, or, where its header names no file (a file program without its
    // allocation row names file 0), the first transfer's.
    std::string FileCode(const tEcrPrg& prg) const {
        const std::string own = sim::Hex(prg.PrgCode(), 2);
        for (const sim::SimDownload& d : sim->downloads())
            if (d.code == own)
                return own;
        return sim->downloads().empty() ? own : sim->downloads()[0].code;
    }
    // The blocks of the last send's first transfer of that code.
    const std::vector<std::string>& Downloaded(const std::string& code) const {
        static const std::vector<std::string> none;
        for (const sim::SimDownload& d : sim->downloads())
            if (d.code == code)
                return d.blocks;
        return none;
    }
    // Every download of the last send complete and opened with its header.
    std::string HeaderProblems() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < sim->downloads().size(); ++i) {
            const sim::SimDownload& d = sim->downloads()[i];
            if (d.rejected)
                out.push_back("transfer " + std::to_string(i + 1) + " refused without its /HDR1/ header");
            else if (!d.complete)
                out.push_back("transfer " + std::to_string(i + 1) + " not completed");
        }
        return Joined(out);
    }
    static std::vector<std::vector<std::string>> Blocks(const std::vector<sim::SimDownload>& ds) {
        std::vector<std::vector<std::string>> out;
        for (const auto& d : ds)
            out.push_back(d.blocks);
        return out;
    }
    // One case's outcome. A failing case listed in known.txt (an open finding) is
    // reported as KNOWN and does not fail the test; a listed case that passes is
    // reported as FIXED, to be taken off the list.
    void Case(const std::string& kind, const std::string& cls, bool passed, const std::string& rawDetail) {
        const bool known = KnownFindings().count(GetParam() + "|" + kind + "|" + cls) > 0;
        const char* outcome = passed ? (known ? "FIXED" : "pass") : (known ? "KNOWN" : "FAIL");
        const std::string detail = Printable(rawDetail);
        std::cout << "E2E|" << GetParam() << "|" << kind << "|" << cls << "|" << outcome << "|" << detail
                  << std::endl;
        if (!passed && !known)
            ADD_FAILURE() << GetParam() << " " << kind << " " << cls << ": " << detail;
    }
    static const std::set<std::string>& KnownFindings() {
        static const std::set<std::string> known = [] {
            std::set<std::string> out;
            std::istringstream lines(ReadFileBytes(E2E_KNOWN_FILE));
            for (std::string line; std::getline(lines, line);)
                if (!line.empty() && line[0] != '#')
                    out.insert(line.substr(0, line.find(' ')));
            return out;
        }();
        return known;
    }
    // The rule that prescribes a difference of the case, or null.
    static const TExpected* Prescribed(const std::string& model, const std::string& cls) {
        for (const TExpected& e : kExpected)
            if ((std::string(e.model) == "*" || model == e.model) && cls == e.cls)
                return &e;
        return nullptr;
    }
    // The rows as the rule has the round trip change them.
    static std::vector<std::string> AsRuled(std::vector<std::string> rows, const TExpected* rule) {
        if (rule && rule->row)
            for (std::string& r : rows)
                r = rule->row(std::move(r));
        return rows;
    }

    // The rows that differ (at most three), and a difference in their number.
    static std::vector<std::string> RowDifferences(const std::vector<std::string>& before,
                                                   const std::vector<std::string>& after) {
        std::vector<std::string> out;
        if (after.size() != before.size())
            out.push_back(std::to_string(before.size()) + " rows sent, " + std::to_string(after.size()) +
                          " received");
        for (std::size_t i = 0; i < std::min(before.size(), after.size()) && out.size() < 3; ++i)
            if (before[i] != after[i])
                out.push_back("row " + std::to_string(i) + ": " + before[i] + " -> " + after[i]);
        return out;
    }

    // A date-time table sends the workstation's clock unless its row chooses its own
    // date ("Computer" 1): the first send carries the row's, so that the register's
    // image holds the values the row had.
    void SendOwnDate(tEcrPrg& prg) {
        TTable& t = prg.OpenPrgTable();
        if (t.FindField("Computer"))
            for (t.First(); !t.Eof(); t.Next()) {
                t.Edit();
                t.FieldByName("Computer").SetAsInteger(1);
                t.Post();
            }
        t.Close();
    }

    // A table of screens (the 3300 direct keys) is received as one transfer with a
    // header before each screen; a register holds keys on each of its eighteen screens,
    // each screen's keys numbered from 1. The table's rows are laid out so on every screen.
    void SpreadOverScreens(tEcrPrg& prg) {
        TTable& t = prg.OpenPrgTable();
        if (!t.FindField("Screen Num") || !t.FindField("Key Num")) {
            t.Close();
            return;
        }
        std::vector<std::vector<TVariant>> rows;
        for (t.First(); !t.Eof(); t.Next()) {
            rows.emplace_back();
            for (int i = 0; i < t.FieldCount(); ++i)
                rows.back().push_back(t.Fields(i).AsVariant());
        }
        t.EmptyTable();
        for (int screen = 1; screen <= 18; ++screen)
            for (std::size_t k = 0; k < rows.size(); ++k) {
                t.Append();
                for (int i = 0; i < t.FieldCount(); ++i)
                    t.Fields(i).SetAsVariant(rows[k][static_cast<std::size_t>(i)]);
                t.FieldByName("Screen Num").SetAsInteger(screen);
                t.FieldByName("Key Num").SetAsInteger(static_cast<int>(k) + 1);
                t.Post();
            }
        t.Close();
    }

    // A register always holds its file allocation; a new data folder has none. The item
    // files whose records the allocation lays out (the 600's and 700's PLU/UPC and Dynamic
    // UPC, the 750's, 3300's and 770's PLU and PLU menu) have no record without it: the suite gives the
    // model's file-allocation table the register's row for the table's file before its send. Widths in
    // register bytes by width slot: the fixed part, one price, one name, the stock and, on the 600, the CVM
    // character and the six kitchen-printer texts. A table object that holds no widths yet (nothing sent or
    // received) is given them as a receive of its file would, when `toObject`.
    void AllocateFile(tEcrPrg& prg, bool toObject = false) {
        struct TAllocation {
            const char* model;
            int file;
            std::map<int, int> widths;
        };
        static const std::map<int, int> k600Item = {{0, 7}, {1, 1}, {2, 44}, {3, 3},
                                                    {4, 8}, {6, 8}, {21, 1}, {36, 72}};
        // The Dynamic UPC's send loads slots 0 to 7 only: slot 7 gives its CVM character room.
        static const std::map<int, int> k600DynUpc = {{0, 7}, {1, 1}, {2, 44}, {3, 3},
                                                      {4, 8}, {6, 8}, {7, 1}};
        static const TAllocation kAllocations[] = {
            {"600", 17, k600Item},
            {"600", 50, k600DynUpc},
            {"700", 17, k600Item},
            {"700", 50, k600DynUpc},
            {"770", 17, {{0, 3}, {1, 1}, {2, 36}, {3, 3}, {4, 16}, {6, 8}}},
            // The 750's and 3300's PLU: the fixed part (the 750's in slot 1), one price, one
            // name, the stock and, on the 3300, one key text.
            {"750", 17, {{1, 36}, {3, 3}, {4, 16}, {6, 8}}},
            {"3300", 17, {{3, 3}, {4, 16}, {6, 8}, {20, 16}}},
            // The PLU menu's title (the 770 keeps the 3300's menus): 8 characters.
            {"750", 171, {{4, 8}}},
            {"3300", 171, {{4, 8}}},
            {"770", 171, {{4, 8}}},
            // The 550's department and PLU: the fixed part and a descriptor of 8 characters.
            {"550", 1, {{0, 11}, {4, 8}}},
            {"550", 17, {{0, 11}, {4, 8}}},
            // The 450's UPC/EAN: the purchase date, three prices and a descriptor of 16 characters.
            {"450", 49, {{2, 2}, {3, 9}, {4, 16}}},
        };
        const auto* model = dynamic_cast<const tEcrSharp*>(prg.Owner());
        if (!model)
            return;
        for (const TAllocation& a : kAllocations) {
            if (model->ModelName() != a.model || prg.PrgCode() != a.file)
                continue;
            tEcrPrg* fat = model->FindPrgByClass(model->GetFileAllocPrgName());
            if (!fat)
                return;
            TTable& t = fat->OpenPrgTable();
            if (!t.Locate("File Number", {a.file})) {
                t.Append();
                t.FieldByName("File Number").SetAsInteger(a.file);
                t.FieldByName("Table Number").SetAsInteger(1);
                t.FieldByName("Records").SetAsInteger(100);
                t.FieldByName("First Block").SetAsInteger(1);
                t.FieldByName("Max Block").SetAsInteger(1);
                for (int slot = 0;
                     TField* f = t.FindField((slot < 10 ? "Field 0" : "Field ") + std::to_string(slot));
                     ++slot) {
                    const auto w = a.widths.find(slot);
                    f->SetAsInteger(w == a.widths.end() ? 0 : w->second);
                }
                t.Post();
            }
            t.Close();
            auto* sharp = dynamic_cast<tEcrPrgSharp*>(&prg);
            if (toObject && sharp && sharp->PrgRecSize() <= 0)
                for (const auto& [slot, bytes] : a.widths)
                    if (slot < static_cast<int>(sharp->FieldWidth.size()))
                        sharp->FieldWidth[static_cast<std::size_t>(slot)] =
                            static_cast<std::int16_t>(2 * bytes);
            return;
        }
    }

    // The rows the report reads from the machine's programming, written into the model's tables.
    // The table's listed rows (kVariedRows); answers the varied rows, 0 for a table not listed.
    int ListedRows(tEcrPrg& prg) {
        for (const TVariedRows& v : kVariedRows) {
            if (prg.ClassName() != v.cls)
                continue;
            TTable& t = prg.OpenPrgTable();
            t.EmptyTable();
            for (const auto& row : v.rows) {
                t.Append();
                for (int i = 0; i < t.FieldCount(); ++i)
                    if (TField& f = t.Fields(i); f.DataType() == ftString || f.DataType() == ftBytes)
                        f.SetAsString({});
                    else if (f.DataType() != ftDateTime)
                        f.SetAsInteger(0); // a number 0, a flag false
                for (const auto& [field, value] : row)
                    if (value)
                        t.FieldByName(field).SetAsString(*value);
                    else
                        t.FieldByName(field).Clear();
                t.Post();
            }
            t.Close();
            return v.rows.size() == 1 ? 1 : static_cast<int>(v.rows.size()) - 1;
        }
        return 0;
    }

    void Program(const std::string& rptClass) {
        for (const TReportProgramming& p : kReportProgramming) {
            tEcrPrg* prg = p.rpt == rptClass ? Model().FindPrgByClass(p.prg) : nullptr;
            if (!prg)
                continue;
            TTable& t = prg->OpenPrgTable();
            t.Append();
            for (const auto& [field, value] : p.row)
                t.FieldByName(field).SetAsString(value);
            t.Post();
            t.Close();
        }
    }

    // The round trip of one table: sent (before any receive), received from what the
    // register took, sent again.
    void RoundTrip(tEcrPrg& prg) {
        const std::string cls = prg.ClassName();
        auto* sharp = dynamic_cast<tEcrPrgSharp*>(&prg);
        // A record whose widths come from the file's header has them before it is varied:
        // from the register's allocation row, or as the send's own header sets them.
        AllocateFile(prg, true);
        // The 3300 keyboard's send chain ends with the PLU Append: its file is the register's too.
        if (cls == "tEcrPrgSharp3300Keyboard" && prg.Owner())
            if (tEcrPrg* plu = prg.Owner()->FindPrgByClass("tEcrPrgSharp3300PluAppend"))
                AllocateFile(*plu);
        if (sharp && sharp->PrgRecSize() <= 0)
            OwnImage(prg);
        // At least three varied records, and enough to fill a second data block where a
        // block holds few.
        std::vector<std::string> records;
        const int varied =
            (sharp ? VaryRows(*sharp, std::clamp(sharp->MaxRecsInBlk() + 1, 3, kMaxVaried), &records) : 0) +
            ListedRows(prg);
        SendOwnDate(prg);
        SpreadOverScreens(prg);
        const std::vector<std::string> before = Rows(prg);
        if (!Send(prg)) {
            Case("send-first", cls, false, "send failed: " + Lines() + " " + HeaderProblems());
            return;
        }
        const std::string headers = HeaderProblems();
        if (headers.empty() && sim->downloads().empty() &&
            Lines().find("No Data for: ") != std::string::npos) {
            // An empty table sends nothing, not even its header (the 550 base).
            Case("send-first", cls, true, "empty table: nothing sent");
            return;
        }
        if (!headers.empty() || sim->downloads().empty()) {
            Case("send-first", cls, false, headers.empty() ? "nothing sent" : headers);
            return;
        }
        const auto served = Blocks(sim->downloads());
        // The direct keys go as one chain of eighteen screens.
        if (cls == "tEcrPrgSharp3300DirectKey" && served.size() != 18) {
            Case("send-first", cls, false,
                 "the chain sent " + std::to_string(served.size()) + " of 18 screens");
            return;
        }
        // What the encoder wrote of the records the rows were decoded from: where a record
        // is not found as laid out, the send writes bytes of its own (fixed values, blanks).
        const std::string laidOut = records.empty()
                                        ? ""
                                        : ", " + std::to_string(RecordsSent(records, served)) + " of " +
                                              std::to_string(records.size()) + " records as laid out";
        Case("send-first", cls, true,
             std::to_string(served.size()) + " transfer(s), " + std::to_string(served[0].size()) + " blocks" +
                 laidOut);
        if (!prg.PrgCapSet().Contains(EcrPrgReceive))
            return;
        // The register's image: what it took, each transfer of the table's file with the
        // header a register sends (all widths) in front of its data blocks.
        const std::string code = FileCode(prg);
        std::vector<std::string> image;
        for (const sim::SimDownload& d : sim->downloads()) {
            if (d.code != code || d.blocks.empty())
                continue;
            image.push_back(sharp ? RegisterHeader(d.blocks[0], *sharp) : d.blocks[0]);
            image.insert(image.end(), d.blocks.begin() + 1, d.blocks.end());
        }
        if (image.size() < 2) {
            // A header alone is no table: the receive would rightly wait for data that never comes.
            Case("receive", cls, true, "not tried: the send carried its header only");
            return;
        }
        sim->setImage(sim::Hex(prg.PrgCode(), 2), "*", image);
        Empty(prg);
        if (!Receive(prg)) {
            Case("receive", cls, false, "receive failed: " + Lines());
            return;
        }
        const std::vector<std::string> after = Rows(prg);
        const std::vector<std::string> rowDiffs = RowDifferences(before, after);
        const TExpected* rule = Prescribed(GetParam(), cls);
        const std::string ruleNote = rule ? std::string(" [") + rule->rule + "]" : "";
        if (rowDiffs.empty()) {
            Case("receive", cls, true,
                 std::to_string(after.size()) + " rows (" + std::to_string(varied) + " varied)");
        } else {
            // Only what the rule changes may differ.
            const std::vector<std::string> left = RowDifferences(AsRuled(before, rule), AsRuled(after, rule));
            // A receive that lost rows tells what the link saw.
            const std::string lines = after.size() < before.size() ? " (" + Lines() + ")" : "";
            Case("receive", cls, rule && rule->row && left.empty(),
                 (left.empty() ? Joined(rowDiffs) : Joined(left)) + ruleNote + lines);
        }
        if (!Send(prg)) {
            Case("send-back", cls, false, "send failed: " + Lines() + " " + HeaderProblems());
            return;
        }
        const auto sent = Blocks(sim->downloads());
        std::vector<std::string> diffs;
        if (sent.size() != served.size())
            diffs.push_back(std::to_string(served.size()) + " transfers first, " +
                            std::to_string(sent.size()) + " now");
        for (std::size_t i = 0; i < std::min(sent.size(), served.size()); ++i)
            for (const std::string& d : BlockDifferences(served[i], sent[i]))
                diffs.push_back("transfer " + std::to_string(i + 1) + " " + d);
        if (diffs.size() > 4)
            diffs.resize(4);
        if (diffs.empty())
            Case("send-back", cls, true, "identical");
        else
            Case("send-back", cls, rule && rule->sendsOwnValues, Joined(diffs) + ruleNote);
    }

    // The blocks the table's own block builder makes of its rows (none when it builds none).
    std::vector<std::string> OwnImage(tEcrPrg& prg) {
        std::vector<std::string> image;
        try {
            TWorkFile file(root / "image.ecr");
            prg.TblToWorkFile(file, true);
            file.Reset();
            for (std::string block; file.ReadBlock(block) && !block.empty();)
                image.push_back(block);
            file.CloseRead();
        } catch (const std::exception&) {
            image.clear();
        }
        return image;
    }

    // The register's image of every table the link only receives (grand totals, Z counters:
    // what it reads before a report), built by the table's own block builder from its rows,
    // a row of zeros where it has none.
    void ServeReceiveOnlyTables() {
        for (int i = 1; i <= Model().PrgCount(); ++i) {
            tEcrPrg& prg = *Model().Prg(i);
            const tEcrPrgCapSet caps = prg.PrgCapSet();
            if (caps.Contains(EcrPrgSend) || !caps.Contains(EcrPrgReceive) ||
                dynamic_cast<tEcrPrgSharpFileAlloc*>(&prg))
                continue;
            TTable& t = prg.OpenPrgTable();
            if (t.IsEmpty()) {
                try {
                    t.Append();
                    t.Post();
                } catch (const std::exception&) {
                    t.Cancel();
                }
            }
            t.Close();
            const std::vector<std::string> image = OwnImage(prg);
            if (image.size() >= 2)
                sim->setImage(sim::Hex(prg.PrgCode(), 2), "*", image);
        }
    }

    // A table only received from a register image written by hand: every row it stores must
    // hold what the image holds, field for field.
    void ReceiveHandImage(tEcrPrgSharp& prg, const THandImage& hand) {
        const std::string cls = prg.ClassName();
        std::vector<int> widths;
        for (std::int16_t w : prg.FieldWidth)
            widths.push_back(w / 2);
        const std::string header =
            sim::HeaderBlock(prg.PrgCode(), 1, static_cast<int>(hand.rows.size()), 1, 1, widths);
        // Its data blocks: where the model reads characters of a RAM file's own before the
        // records, their byte offset, byte count and last-block mark; else the block's number and mark.
        std::vector<std::string> blocks{header};
        const std::size_t chars = hand.blockChars ? hand.blockChars : hand.record.size();
        for (std::size_t at = 0; at < hand.record.size(); at += chars) {
            const std::string data = hand.record.substr(at, chars);
            const bool last = at + chars >= hand.record.size();
            blocks.push_back(prg.ExtraBytes() > 0
                                 ? sim::Hex(at / 2, 4) + sim::Hex(data.size() / 2, 4) + (last ? "01" : "00") +
                                       data
                                 : sim::DataBlock(static_cast<int>(blocks.size()), last, data));
        }
        sim->setImage(sim::Hex(prg.PrgCode(), 2), "*", blocks);
        Empty(prg);
        const bool ok = Receive(prg);
        std::vector<std::string> names;
        for (const auto& field : hand.rows.front())
            names.push_back(field.first);
        std::vector<std::string> expected;
        for (const THandRow& row : hand.rows) {
            std::string text;
            for (const auto& [name, value] : row)
                text += (text.empty() ? "" : "|") + name + "=" + value;
            expected.push_back(text);
        }
        TTable& t = prg.OpenPrgTable();
        const std::vector<std::string> rows = TableRows(t, names);
        t.Close();
        const bool same = rows == expected;
        const std::string inBlocks = " in " + std::to_string(blocks.size() - 1) + " block(s)";
        Case("receive", cls, ok && same,
             !ok    ? "receive failed: " + Lines()
             : same ? std::to_string(rows.size()) + " row(s) as the hand-written image holds" + inBlocks
                    : std::to_string(rows.size()) + " row(s) differ from the image's" + inBlocks + "; " +
                          Joined(RowDifferences(expected, rows)));
    }

    // A table only received: from its hand-written image; without one, from the image its own
    // block builder makes (none: not tried).
    void ReceiveOnly(tEcrPrg& prg) {
        const std::string cls = prg.ClassName();
        if (dynamic_cast<tEcrPrgSharpFileAlloc*>(&prg)) {
            std::vector<std::string> records;
            // An entry as long as the model's own entry layout (the 600's holds 80 widths, not 48).
            const TRecordLayout* layout = dynamic_cast<tEcrPrgSharp&>(prg).RecordLayout();
            const std::size_t entryChars = layout ? static_cast<std::size_t>(layout->Size()) : 0;
            for (int i = 1; i <= Model().PrgCount(); ++i) {
                const int code = Model().Prg(i)->PrgCode();
                if (code > 0 && code < 0xC0) {
                    std::string entry = sim::HeaderBlock(code, 1, 10, 1, 1, {1, 2, 3}, "FAT000");
                    if (entry.size() < entryChars)
                        entry.resize(entryChars, '0');
                    records.push_back(entry);
                }
            }
            std::sort(records.begin(), records.end());
            records.erase(std::unique(records.begin(), records.end()), records.end());
            sim->setFileAllocation(records);
            const bool ok = Receive(prg);
            const std::size_t rows = Rows(prg).size();
            Case("receive", cls, ok && rows == records.size(),
                 (ok ? "" : "receive failed: " + Lines() + " ") + std::to_string(rows) + " rows of " +
                     std::to_string(records.size()));
            // Its made-up widths would govern the sends after it: the folder is new again.
            Empty(prg);
            return;
        }
        auto* sharp = dynamic_cast<tEcrPrgSharp*>(&prg);
        if (const std::optional<THandImage> hand = sharp ? HandImage(*sharp) : std::nullopt) {
            ReceiveHandImage(*sharp, *hand);
            return;
        }
        // The register's record 0 is all zeros: a table of one row holds what it decodes from
        // them (not the new table's row, which no register sends).
        if (sharp)
            ZeroRecordRow(*sharp);
        std::vector<std::string> image = OwnImage(prg);
        if (image.size() < 2) {
            Case("receive", cls, true, "not tried: the table builds no image of its own");
            return;
        }
        // A table never sent writes nothing of its record: the register's characters are zeros.
        for (std::size_t b = 1; b < image.size(); ++b)
            std::replace(image[b].begin(), image[b].end(), '\0', '0');
        const std::vector<std::string> before = Rows(prg);
        sim->setImage(sim::Hex(prg.PrgCode(), 2), "*", image);
        Empty(prg);
        const bool ok = Receive(prg);
        const std::vector<std::string> after = Rows(prg);
        std::string detail = std::to_string(after.size()) + " rows";
        if (after != before) {
            detail += " differ from the image's";
            for (const std::string& d : RowDifferences(before, after))
                detail += "; " + d;
        }
        Case("receive", cls, ok && after == before, ok ? detail : "receive failed: " + Lines());
    }

    tMachine machine;
    Sink sink;
    TProgressLineList memo;
    ScriptedMessages messages;
    std::unique_ptr<SharpSim> sim;
    std::unique_ptr<TComPort> port;
    std::unique_ptr<TdmCommSharp> link;
};

TEST_P(LinkE2e, Tables) {
    std::vector<tEcrPrg*> sendOnly;
    for (int i = 1; i <= Model().PrgCount(); ++i) {
        tEcrPrg& prg = *Model().Prg(i);
        const tEcrPrgCapSet caps = prg.PrgCapSet();
        SCOPED_TRACE(prg.ClassName());
        if (caps.Contains(EcrPrgSend) && !caps.Contains(EcrPrgReceive))
            sendOnly.push_back(&prg);
        else if (caps.Contains(EcrPrgSend))
            RoundTrip(prg);
        else if (caps.Contains(EcrPrgReceive))
            ReceiveOnly(prg);
    }
    // A send-only class goes after the table whose file it shares.
    for (tEcrPrg* prg : sendOnly) {
        SCOPED_TRACE(prg->ClassName());
        RoundTrip(*prg);
    }
}

TEST_P(LinkE2e, Reports) {
    ServeReceiveOnlyTables();
    for (int i = 1; i <= Model().RptCount(); ++i) {
        auto* rpt = dynamic_cast<tEcrRptSharp*>(Model().Rpt(i));
        if (!rpt)
            continue;
        const std::string cls = rpt->ClassName();
        SCOPED_TRACE(cls);
        for (int o = 0; o < 10; ++o)
            rpt->SetOpt(o, 0);
        rpt->SetOpt(6, 1);
        const TdmCommSharp::TRptCommand cmd = link->ReportCommand(*rpt);
        std::string code = cmd.fields[0];
        if (!cmd.fixedBody.empty())
            if (auto parsed = sim::ParseCommand(cmd.fixedBody))
                code = parsed->field(1);
        const int records = ReportRecords(*rpt);
        Program(cls);
        const std::vector<std::string> image = ReportImage(*rpt, records);
        sim->clearRecords();
        sim->setImage(code, "*", image);
        OpenAllPolls(*rpt);
        const int pollsBefore = dmAllPolls().tblAllPolls.RecordCount();
        dmAllPolls().tblAllPolls.Close();
        const bool ok = Transfer([&] { link->ReadRpt(*rpt); });
        if (!ok) {
            Case("report", cls, false, "poll failed: " + Lines());
            continue;
        }
        std::vector<std::string> problems;
        // Every table read before the report was served, as a register serves it.
        if (Lines().find("File Skipped") != std::string::npos)
            problems.push_back("a table read before the report was refused: " + Lines());
        OpenAllPolls(*rpt);
        TTable& polls = dmAllPolls().tblAllPolls;
        if (polls.RecordCount() != pollsBefore + 1)
            problems.push_back(std::to_string(polls.RecordCount() - pollsBefore) +
                               " rows of all polls added");
        else if (!polls.Locate("Poll Id", {TVariant(rpt->PollId)}) ||
                 polls.FieldByName("EcrRptClass").AsString() != cls)
            problems.push_back("the row of all polls does not name the report");
        polls.Close();
        TTable t;
        rpt->OpenRptTable(t);
        int rows = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName("Poll Id").AsInteger() != rpt->PollId)
                continue;
            ++rows;
            // A register pads its texts after a NUL: the stored text ends at it.
            for (int f = 0; f < t.FieldCount(); ++f)
                if (t.Fields(f).DataType() == ftString &&
                    t.Fields(f).AsString().find('\0') != std::string::npos)
                    problems.push_back("field \"" + t.Fields(f).FieldName() + "\" stores a NUL: \"" +
                                       Printable(t.Fields(f).AsString()) + "\"");
        }
        t.Close();
        if (rows < 1)
            problems.push_back("no report rows");
        const bool wantsJob = !rpt->GetRjeCode().empty();
        if (wantsJob != !sim->remoteJobs().empty())
            problems.push_back(wantsJob ? "no remote job" : "a remote job without a code");
        // Printed to text lines.
        std::vector<std::string> lines;
        if (!rpt->GetQrClass().empty()) {
            TEcrRptPrintContext context;
            context.Rpt = rpt;
            context.PollId = rpt->PollId;
            context.Preview = false;
            TPdfPrinting printing;
            printing.Start(root);
            try {
                std::unique_ptr<ui::FormHandle> form = CreateEcrForm(rpt->GetQrClass(), &context);
                if (auto* qr = dynamic_cast<TQrEcrRptHandle*>(form.get()))
                    lines = PrintedLines(qr->Printout(), rpt->PollId);
                else
                    problems.push_back("printout " + rpt->GetQrClass() + " is not a report printout");
            } catch (const std::exception& e) {
                problems.push_back(std::string("printout: ") + e.what());
            }
            printing.Stop();
            if (lines.empty())
                problems.push_back("printout printed no lines");
        }
        Case("report", cls, problems.empty(),
             problems.empty() ? std::to_string(rows) + " rows of " + std::to_string(records) + ", " +
                                    std::to_string(lines.size()) + " printed lines" +
                                    (wantsJob ? ", remote job " + sim->remoteJobs()[0].body : "")
                              : Joined(problems));
    }
}

// The consolidation over all registers before the report (one report a model).
TEST_P(LinkE2e, ConsolidatedReport) {
    tEcrRptSharp* rpt = nullptr;
    for (int i = 1; i <= Model().RptCount() && !rpt; ++i)
        rpt = dynamic_cast<tEcrRptSharp*>(Model().Rpt(i));
    if (!rpt)
        GTEST_SKIP() << "no report";
    for (int o = 0; o < 10; ++o)
        rpt->SetOpt(o, 0);
    rpt->SetOpt(6, 1);
    rpt->SetOpt(7, 2); // all registers
    const TdmCommSharp::TRptCommand cmd = link->ReportCommand(*rpt);
    std::string code = cmd.fields[0];
    if (!cmd.fixedBody.empty())
        if (auto parsed = sim::ParseCommand(cmd.fixedBody))
            code = parsed->field(1);
    sim->setImage(code, "*", ReportImage(*rpt, 2));
    const bool ok = Transfer([&] { link->ReadRpt(*rpt); });
    const bool consolidated = sim->consolidations().size() == 1;
    Case("consolidation", rpt->ClassName(), ok && consolidated,
         ok ? (consolidated ? sim->consolidations()[0].command.body : "no consolidation command")
            : "poll failed: " + Lines());
}

INSTANTIATE_TEST_SUITE_P(Models, LinkE2e, testing::ValuesIn(ModelClasses()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// ---- What the register holds goes back as it came -------------------------------------------

// The 770's Server record keeps the drawer in four bits: a drawer of 8 or more
// received from the register goes back to it as it came.
class LinkE2eHeld : public LinkE2e {};

TEST_P(LinkE2eHeld, AServerDrawerOfEightOrMoreGoesBackAsItCame) {
    tEcrPrg* prg = Model().FindPrgByClass("tEcrPrgSharp770Server");
    ASSERT_TRUE(prg);
    TTable& t = prg->OpenPrgTable();
    t.EmptyTable();
    t.Append();
    t.FieldByName("Server Code").SetAsInteger(1);
    t.FieldByName("Drawer Num").SetAsInteger(7);
    t.Post();
    t.Close();
    std::vector<std::string> image = OwnImage(*prg);
    ASSERT_GE(image.size(), 2u);
    ASSERT_EQ(image[1].substr(16, 2), "07"); // the record after the block's offset, count and end mark
    image[1].replace(16, 2, "09");
    sim->setImage(sim::Hex(prg->PrgCode(), 2), "*", image);
    Empty(*prg);
    ASSERT_TRUE(Receive(*prg)) << Lines();
    TTable& back = prg->OpenPrgTable();
    EXPECT_EQ(TableRows(back, {"Drawer Num"}), std::vector<std::string>{"Drawer Num=9"});
    back.Close();
    ASSERT_TRUE(Send(*prg)) << Lines();
    ASSERT_EQ(sim->downloads().size(), 1u);
    const std::vector<std::string>& sent = sim->downloads()[0].blocks;
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()),
              std::vector<std::string>(image.begin() + 1, image.end()));
}

INSTANTIATE_TEST_SUITE_P(Sharp770, LinkE2eHeld, testing::Values(std::string("tEcrSharp770")),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// ---- Faults, one department table a model family --------------------------------------------

class LinkE2eFaults : public LinkE2e {
protected:
    // The model's department table: the first receivable and sendable table whose name starts "Dep".
    tEcrPrg* Dept() {
        for (int i = 1; i <= Model().PrgCount(); ++i) {
            tEcrPrg& prg = *Model().Prg(i);
            const tEcrPrgCapSet caps = prg.PrgCapSet();
            if (prg.PrgName().rfind("Dep", 0) == 0 && caps.Contains(EcrPrgSend) &&
                caps.Contains(EcrPrgReceive))
                return &prg;
        }
        return nullptr;
    }
};

TEST_P(LinkE2eFaults, EachFaultEndsAsTheLinkRulesSayAndKeepsTheTable) {
    tEcrPrg* dept = Dept();
    // Every family the suite lists must have a table to spoil: one without fails, so that a
    // change that loses the table or its data cannot drop the family's fault coverage unseen.
    ASSERT_TRUE(dept) << "no department table";
    // A model whose new department table holds no rows (the 410, 420, 450 and 550) gets rows
    // appended, its file allocated as the register's, so that there is data to spoil.
    auto* sharp = dynamic_cast<tEcrPrgSharp*>(dept);
    TTable& table = dept->OpenPrgTable();
    const bool empty = table.RecordCount() == 0;
    table.Close();
    if (empty)
        AllocateFile(*dept, true);
    if (sharp)
        VaryRows(*sharp, 3);
    // The register's image of the table: what it takes from a good send.
    ASSERT_TRUE(Send(*dept)) << Lines();
    ASSERT_FALSE(sim->downloads().empty())
        << dept->ClassName() << " sends nothing on a new data folder (an empty table): no data to spoil";
    const std::string code = sim::Hex(dept->PrgCode(), 2);
    const std::vector<std::string> image = Downloaded(FileCode(*dept));
    ASSERT_GE(image.size(), 2u) << dept->ClassName()
                                << " sends its header only on a new data folder: no data to spoil";
    // The table as a good receive of that image leaves it (a text sent padded with blanks
    // comes back as blanks): what every fault must keep.
    StopLink();
    StartLink();
    sim->setImage(code, "*", image);
    ASSERT_TRUE(Receive(*dept)) << Lines();
    const std::vector<std::string> rows = Rows(*dept);

    struct Fault {
        const char* name;
        bool receive;
        std::function<void(SharpSim&)> arrange;
        bool done; // how the link's rules end it
    };
    const Fault faults[] = {
        {"NAK to the selection, once", true, [](SharpSim& s) { s.nakNextFrames(1); }, true},
        {"NAK to every frame", true, [](SharpSim& s) { s.nakNextFrames(100); }, false},
        {"wrong check characters, once", true, [](SharpSim& s) { s.corruptNextBlocks(1); }, true},
        {"wrong check characters, five times", true, [](SharpSim& s) { s.corruptNextBlocks(5); }, false},
        {"silence", true, [](SharpSim& s) { s.setSilent(true); }, false},
        {"dropped line after a block", true, [](SharpSim& s) { s.dropLineAfterBlocks(1); }, false},
        {"NAK to the selection, once", false, [](SharpSim& s) { s.nakNextFrames(1); }, true},
        {"NAK to every frame", false, [](SharpSim& s) { s.nakNextFrames(100); }, false},
        {"silence", false, [](SharpSim& s) { s.setSilent(true); }, false},
        {"dropped line", false, [](SharpSim& s) { s.dropLine(); }, false},
    };
    for (const Fault& f : faults) {
        const std::string name = std::string(f.receive ? "receive, " : "send, ") + f.name;
        SCOPED_TRACE(name);
        StopLink();
        StartLink(300);
        sim->setImage(code, "*", image);
        f.arrange(*sim);
        const bool ok = f.receive ? Receive(*dept) : Send(*dept);
        const bool reported = sink.messages.size() == 1;
        const bool kept = Rows(*dept) == rows;
        Case("fault", dept->ClassName() + " " + name, reported && ok == f.done && kept,
             std::string(reported ? (ok ? "done" : "failed") : "no end reported") +
                 (kept ? ", table as before" : ", table changed"));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, LinkE2eFaults, testing::ValuesIn(FamilyClasses()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace ecr::test
