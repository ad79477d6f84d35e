#pragma once
#include "core/framework/sharp/SharpPrgCatalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 410 programming table, shared by its 420 twin.
// tEcrPrgSharp410 answers PrgName, PrgCode, the capabilities, the record size,
// MaxRecsInBlk, the field widths of a file program and the form names from the
// row of its class, so a table class adds only its record layout and its
// Paradox table.
struct TSharp410PrgSpec {
    // Record size taken from the class's record layout.
    static constexpr int kRecSizeByLayout = -1;
    // Record size = the sum of the current field widths 0 to 15 (their own
    // after SetFieldWidths, the register's after a received header).
    static constexpr int kRecSizeByWidths = -2;

    const char* suffix; // the class name after "tEcrPrgSharp410" / "tEcrPrgSharp420"
    const char* prgName;
    std::uint8_t prgCode; // 0xC0 and above: a RAM program
    int recSize;          // characters, or one of the two rules above
    int blockChars;       // MaxRecsInBlk = blockChars div PrgRecSize (1000, or 990)
    tEcrPrgCapSet caps;
    std::array<std::int16_t, 16> widths; // file programs: the field widths in characters
    const char* formClass;               // maintenance form ("" none)
    const char* detailForm;              // record form of the grid ("" none)
    const char* printLayout;             // listing of the grid ("" none)
};

// The class-name prefixes of the two models' tables.
inline constexpr const char* kSharp410PrgPrefix = "tEcrPrgSharp410";
inline constexpr const char* kSharp420PrgPrefix = "tEcrPrgSharp420";
inline constexpr const char* kSharp410RptPrefix = "tEcrRptSharp410";
inline constexpr const char* kSharp420RptPrefix = "tEcrRptSharp420";

// Every table of the 410 (and 420), in the order the models create them.
const std::vector<TSharp410PrgSpec>& Sharp410Catalogue();
// The row of a table class of either model (by the suffix after its model's
// prefix); null when the catalogue has none.
const TSharp410PrgSpec* FindSharp410PrgSpec(const std::string& className);

// The constants of one Sharp 410 report, shared by its 420 twin.
struct TSharp410RptSpec {
    const char* suffix; // the class name after "tEcrRptSharp410" / "tEcrRptSharp420"
    const char* rptName;
    std::uint8_t rptCode;
    int recSize;           // characters
    const char* tableName; // "" the class name
    const char* rjeCode;
    const char* code3;
    const char* optForm;
    const char* qrClass;
};

// Every report of the 410 (and 420), in the order the models create them.
const std::vector<TSharp410RptSpec>& Sharp410Reports();
// The row of a report class of either model; null when there is none.
const TSharp410RptSpec* FindSharp410RptSpec(const std::string& className);

// The report suffixes, in the order the models create them.
const std::vector<std::string>& Sharp410ReportSuffixes();

// The table and report class names of the 410 ("410") or the 420 ("420"), in
// order of creation. Names not registered (yet) are skipped when a model is built.
std::vector<std::string> Sharp410PrgClasses(const std::string& model);
std::vector<std::string> Sharp410RptClasses(const std::string& model);

} // namespace ecr
