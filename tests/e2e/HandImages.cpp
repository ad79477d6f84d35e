#include "tests/e2e/HandImages.h"

#include "models/sharp770/Sharp770Keys.h"
#include "tests/sim/SharpImage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace ecr::test {

namespace {

// `value` in `width` decimal digits, zeros on the left.
std::string Digits(long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

// The 770's function keys: a stream of option characters, each key its own run of them
// (its row's options padded with "0"), 990 characters a block.
THandImage FuncKeys770() {
    THandImage h{{"tEcrPrgSharp770FuncKeys"}, "", {}, tEcrPrgSharp770FuncKeys::kBlockData};
    static const char kHex[] = "0123456789ABCDEF";
    for (int key = 1; key <= kSharp770FuncKeyCount; ++key) {
        std::string options;
        for (int c = 0; c < Sharp770FuncKeyLength(key); ++c)
            options += kHex[(key + c) % 16];
        h.record += options;
        options.resize(kSharp770FuncKeyOptionsSize, '0');
        h.rows.push_back({{"Key Number", std::to_string(key)}, {"Options", options}});
    }
    h.record.resize(4 * h.blockChars, '0');
    return h;
}

// An in-line preset of sixteen registers: its own numbers (`head`, giving `fields`), the
// sixteen register numbers of six digits, their terminal numbers of one byte each, then the
// end flag's byte (`end`, giving "Exec End Flag") and what follows it.
THandImage InlinePreset(std::vector<std::string> classes, std::string head, THandRow fields,
                        const std::string& end, const std::string& endFlag, const std::string& tail) {
    THandImage h{std::move(classes), std::move(head), {std::move(fields)}};
    THandRow& row = h.rows.front();
    for (int n = 1; n <= 16; ++n) {
        const std::string number = Digits(n * 111111 % 1000000, 6);
        h.record += number;
        row.push_back({"Register " + std::to_string(n), number});
    }
    for (int n = 1; n <= 16; ++n) {
        h.record += sim::Hex(static_cast<unsigned long>(n + 16), 2);
        row.push_back({"Terminal " + std::to_string(n), std::to_string(n + 16)});
    }
    h.record += end + tail;
    row.push_back({"Exec End Flag", endFlag});
    return h;
}

// The 600's in-line preset: the high part of its network address, its own, master and backup
// master terminal numbers, four flags (bits 0 to 3 of one byte: "A5" sets the first and the
// third), 254 register numbers of six digits and their terminal numbers of two, stored ten to a
// field (each register as six characters, each terminal as three), and the end flag; the file
// is three blocks of 990 characters.
THandImage InlinePreset600() {
    constexpr int kEntries = 254;
    constexpr std::size_t kBlock = 990;
    THandImage h{{"tEcrPrgSharp600InlinePreset"},
                 "192168"
                 "0B"
                 "16"
                 "21"
                 "A5"
                 "99",
                 {{{"IP Address High", "192168"},
                   {"Self Terminal Num", "11"},
                   {"Mstr Terminal Num", "22"},
                   {"Bckp Mstr Term Num", "33"},
                   {"Retry", "True"},
                   {"Look Up", "False"},
                   {"Positive", "True"},
                   {"Negative", "False"}}},
                 kBlock};
    auto registerOf = [](int k) { return k * 3931L % 1000000; };
    auto terminalOf = [](int k) { return k * 37L % 100; };
    for (int k = 1; k <= kEntries; ++k)
        h.record += Digits(registerOf(k), 6);
    for (int k = 1; k <= kEntries; ++k)
        h.record += Digits(terminalOf(k), 2);
    h.record += "01";
    h.record.resize(3 * kBlock, '0');
    THandRow& row = h.rows.front();
    for (int n = 1; n <= 26; ++n) {
        std::string registers;
        std::string terminals;
        for (int k = 10 * (n - 1) + 1; k <= std::min(10 * n, kEntries); ++k) {
            registers += Digits(registerOf(k), 6);
            terminals += Digits(terminalOf(k), 3);
        }
        row.push_back({"Register " + std::to_string(n), registers});
        row.push_back({"Terminal " + std::to_string(n), terminals});
    }
    row.push_back({"Exec End Flag", "True"});
    // Only a new table's blank record sets the mask.
    row.push_back({"IP Mask Address", "<null>"});
    return h;
}

// The 600's system option bits: twenty bytes, each flag a bit of one (bits from 0, the least
// significant), then six numbers of decimal digits. Characters 4, 5, 20, 21, 38 and 39 carry
// nothing; "Employee Sales" has no place in the record.
THandImage Preset600() {
    THandImage h{{"tEcrPrgSharp600Preset"},
                 "96"
                 "4B"
                 "FF"
                 "FD"
                 "A5"
                 "3C"
                 "12"
                 "C9"
                 "0A"
                 "69"
                 "EE"
                 "B6"
                 "4321"
                 "15"
                 "02"
                 "07"
                 "30"
                 "60"
                 "FF",
                 {{{"Till Timer", "4321"},
                   {"Screen Saver", "15"},
                   {"Hourly Rpt Type", "2"},
                   {"Hourly Rpt Start", "7"},
                   {"EAN Delete Term", "30"},
                   {"Customer Delete Term", "60"},
                   {"Employee Sales", "<null>"}}}};
    // The flags of each byte from bit 0 to bit 7: "!" marks one that is true when its bit is
    // 0, an empty name a bit of no flag.
    using TBits = std::array<std::string_view, 8>;
    static const std::pair<int, TBits> kFlags[] = {
        {0,
         {"!Void Mode In REG", "!No Sale In REG", "!Final In REG Zero Subttl", "!Tip Paid In REG",
          "!Trans In Out In REG", "!Indirect VoidRefundReturn", "!Open GLU Display",
          "!UPC Learning Function"}},
        {2,
         {"!OP XZ Report", "!PO Operation In REG", "!Refund Return In REG", "!RFND SALES key", "!Neg entry",
          "!Direct Void In REG", "!Indirect Void In REG", "!Subtotal Void In REG"}},
        {6, {"!UPC Price Change", "!Opening Customer File"}},
        {8,
         {"PLU Level Shift Mode", "PLU Price Shift Type", "PLU Price Shift Mode", "Level Returns To One",
          "Return Timing", "Person Number Entry", "Cover Count Entry", "Tip Entry Method"}},
        {10,
         {"Item VP", "Refund VP", "Neg VP", "CACHK VP", "RA VP", "PO VP", "Tip In Paid VP",
          "PLU Level Shift Type"}},
        {12, {"Server Popup", "TLog full", "", "", "!Capture Data Full"}},
        {14,
         {"Server Drawer Assignment", "Shift Key Action", "", "Auto Hourly Report", "",
          "Compuls Condmt Cancel", "!Price Entry", "Customer Data"}},
        {16, {"!Birthday Printing", "Tax Status RJ", "Tax Status Bill", "Tax Status KP"}},
        {18,
         {"Print Num Of Purchases", "!Time Print", "Journal Select", "!Print on Journal",
          "!Print GLU On Roll", "!Share Print Int Dept", "!Reorder KP", "!Nonpayment Customer Rpt"}},
        {22,
         {"!Zero Skip Server", "", "!Zero Skip Trans", "!Zero Skip Dept", "!Zero Skip PLU",
          "!Zero Skip Hourly", "!Zero Skip Daily"}},
    };
    THandRow& row = h.rows.front();
    for (const auto& [chr, bits] : kFlags) {
        const int byte = std::stoi(h.record.substr(static_cast<std::size_t>(chr), 2), nullptr, 16);
        for (int bit = 0; bit < 8; ++bit) {
            std::string_view name = bits[static_cast<std::size_t>(bit)];
            if (name.empty())
                continue;
            const bool inverted = name.front() == '!';
            if (inverted)
                name.remove_prefix(1);
            const bool set = (byte >> bit & 1) != 0;
            row.push_back({std::string(name), set != inverted ? "True" : "False"});
            // The receive reads "First Last Item Void" from the bit of "Neg entry".
            if (name == "Neg entry")
                row.push_back({"First Last Item Void", row.back().second});
        }
    }
    return h;
}

// Counters of four digits one after another, counter k holding kCounts[k]; an empty name is
// a counter the system does not keep, and some models send more characters after them.
THandImage Counters(std::vector<std::string> classes, const std::vector<std::string>& names,
                    const std::string& tail = "") {
    static constexpr int kCounts[] = {12, 7777, 345, 6789, 1, 100, 9999, 42, 5, 2026, 808, 31, 4321};
    THandImage h{std::move(classes), "", {{}}};
    for (std::size_t k = 0; k < names.size() && k < std::size(kCounts); ++k) {
        h.record += Digits(kCounts[k], 4);
        if (!names[k].empty())
            h.rows.front().push_back({names[k], std::to_string(kCounts[k])});
    }
    h.record += tail;
    return h;
}

// Two digits a record, numbered from 1 by the record's place in the file: a block of
// `perBlock` records and three more, so that the numbers run on into the second block.
THandImage Ssp(int perBlock) {
    THandImage h{
        {"tEcrPrgSharp750Ssp", "tEcrPrgSharp600Ssp"}, "", {}, 2 * static_cast<std::size_t>(perBlock)};
    for (int n = 1; n <= perBlock + 3; ++n) {
        const int ssp = (n * 37 + 5) % 100;
        h.record += Digits(ssp, 2);
        h.rows.push_back({{"Number", std::to_string(n)}, {"SSP", std::to_string(ssp)}});
    }
    return h;
}

} // namespace

std::optional<THandImage> HandImage(tEcrPrgSharp& prg) {
    const std::vector<THandImage> images = {
        // Five grand totals of thirteen digits, two of them decimals, and a sign character
        // ("D" negative).
        {{"tEcrPrgSharp410CurrentGT", "tEcrPrgSharp420CurrentGT"},
         "00000000123450"
         "00000012345670"
         "0000000000001D"
         "00000000099000"
         "00000123456780",
         {{{"GT 1", "123.45"},
           {"GT 2", "12345.67"},
           {"GT 3", "-0.01"},
           {"Train GT", "99"},
           {"Balance GT", "123456.78"}}}},
        // The 450's four of them.
        {{"tEcrPrgSharp450CurrentGT", "tEcrPrgSharp550CurrentGT", "tEcrPrgSharp550ConsolidationGT"},
         "00000000123450"
         "0000001234567D"
         "00000000000010"
         "00000000099000",
         {{{"GT 1", "123.45"}, {"GT 2", "-12345.67"}, {"GT 3", "0.01"}, {"Train GT", "99"}}}},
        // The 600's five: only "D" makes a total negative, "B" does not; its machine and title
        // fields are in no record.
        {{"tEcrPrgSharp600GTCurnt", "tEcrPrgSharp600GTCnsldt"},
         "0000000012345B"
         "0000001234567D"
         "0000000000001D"
         "00000000099000"
         "00000123456780",
         {{{"GT 1", "123.45"},
           {"GT 2", "-12345.67"},
           {"GT 3", "-0.01"},
           {"Training GT", "99"},
           {"Balance GT", "123456.78"},
           {"MachineID", "<null>"},
           {"GT Title", "<null>"}}}},
        // The 750's three, as the 600's, and 28 characters it does not read.
        {{"tEcrPrgSharp750GTCurnt", "tEcrPrgSharp750GTCnsldt"},
         "0000000012345B"
         "0000001234567D"
         "00000000000100"
         "0000000005555D"
         "00000000066660",
         {{{"GT 1", "123.45"}, {"GT 2", "-12345.67"}, {"GT 3", "0.1"}}}},
        // The 770's four, a sign of "B" or "D" negative, and 14 characters it does not read.
        {{"tEcrPrgSharp770GTCurnt", "tEcrPrgSharp770GTCnsldt"},
         "0000000001234D"
         "00000123456780"
         "0000000000005B"
         "00000000990000"
         "00000007777770",
         {{{"GT 1", "-12.34"}, {"GT 2", "123456.78"}, {"GT 3", "-0.05"}, {"GT 4", "990"}}}},
        // The 410's and 420's counters: characters 4 to 7 hold one the system does not keep.
        Counters({"tEcrPrgSharp410CurrentZCount", "tEcrPrgSharp420CurrentZCount"},
                 {"General Z1", "", "Hourly Z1", "PLU Z", "Cashier Z", "PBLU Z1", "General Z2", "Daily Z2"}),
        // The 450's, and four characters after them the system does not keep.
        Counters({"tEcrPrgSharp450CurrentZCount"},
                 {"General Z1", "", "Hourly Z1", "PLU Z", "Cashier Z", "PBLU Z1", "General Z2", "Daily Z2"},
                 "5555"),
        Counters({"tEcrPrgSharp550CurrentZ"}, {"General Z1", "Consol Z1", "Hourly Z1", "PLU Z1", "Cashier Z1",
                                               "General Z2", "Consol Z2", "Daily Net Z2"}),
        Counters({"tEcrPrgSharp750ZCounts"},
                 {"Transaction Z1", "Cons Trans Z1", "Server", "Hourly", "PLU", "GLU", "Drive Thru",
                  "Transaction Z2", "Cons Trans Z2", "Daily", "Department Z1", "Department Z2"}),
        Counters({"tEcrPrgSharp770ZCounts"}, {"Transaction Z1", "Cons Trans Z1", "Server", "Manager",
                                              "Hourly", "PLU", "GLU", "Drive Thru", "Transaction Z2",
                                              "Cons Trans Z2", "Daily", "Department Z1", "Department Z2"}),
        // The 600's, and eight characters after them that carry nothing.
        Counters({"tEcrPrgSharp600ZCounts"},
                 {"Transaction Z1", "Cons Trans Z1", "Server", "Hourly", "PLU", "GLU", "Transaction Z2",
                  "Cons Trans Z2", "Daily", "Department Z1", "Department Z2"},
                 "55555555"),
        // The 550's in-line preset: its own and its master's number and the retry flag.
        InlinePreset({"tEcrPrgSharp550InlinePreset"},
                     "03"
                     "01"
                     "01",
                     {{"Self Num", "3"}, {"Master Num", "1"}, {"Manager Retry", "True"}}, "00", "False", ""),
        // The 750's: its own, master and backup master terminal numbers, a byte not read, the
        // retry flag (bit 0 of "FD"), a byte not read; the end flag is bit 0 of "FE".
        InlinePreset({"tEcrPrgSharp750InlinePreset"},
                     "0A"
                     "0B"
                     "0C"
                     "77"
                     "FD"
                     "99",
                     {{"Self Terminal Num", "10"},
                      {"Mstr Terminal Num", "11"},
                      {"Bckp Mstr Term Num", "12"},
                      {"Retry", "True"}},
                     "FE", "False", "88"),
        InlinePreset600(),
        Preset600(),
        Ssp(prg.MaxRecsInBlk()),
        FuncKeys770(),
    };
    const std::string cls = prg.ClassName();
    for (const THandImage& h : images)
        if (std::find(h.classes.begin(), h.classes.end(), cls) != h.classes.end())
            return h;
    return std::nullopt;
}

} // namespace ecr::test
