#pragma once
#include "core/framework/EcrPrg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 750 programming-table class, as the register
// framework asks for them. tEcrPrgSharp750 answers PrgName, PrgCode, the
// capabilities, the record size, MaxRecsInBlk, the remote-job code and the form
// names from the class's row, so a table class adds only its record layout and
// its Paradox table.
struct TSharp750PrgSpec {
    // Record size taken from the class's record layout (variable records).
    static constexpr int kRecSizeByLayout = -1;
    // MaxRecsInBlk by the inherited rule: the owner's BlkMaxBytes div PrgRecSize.
    static constexpr int kMaxRecsByBlock = 0;

    const char* className;
    const char* prgName;
    std::uint8_t prgCode;
    int recSize; // characters of the memory image, or kRecSizeByLayout
    const char* rjeCode;
    tEcrPrgCapSet caps;
    int maxRecsInBlk;        // a fixed limit, or kMaxRecsByBlock
    const char* formClass;   // maintenance form ("" none)
    const char* detailForm;  // single-record form of the grid ("" none)
    const char* printLayout; // listing of the grid ("" none)
};

// The grid maintenance form most tables use.
inline constexpr const char* kGridForm = "TFrmEcrPrgMntGrd";

// Every row of the 750 table catalogue, in the order of the class names.
const std::vector<TSharp750PrgSpec>& Sharp750Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp750PrgSpec* FindSharp750PrgSpec(const std::string& className);

// The programming-table and report classes each ROM variant creates, in order
// of creation. Classes not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp750PrgClassesRAA1B();
const std::vector<std::string>& Sharp750PrgClassesRAC1A();
const std::vector<std::string>& Sharp750PrgClassesRAC1B();
const std::vector<std::string>& Sharp750RptClassesRAA1B(); // also RAC1B
const std::vector<std::string>& Sharp750RptClassesRAC1A();

} // namespace ecr
