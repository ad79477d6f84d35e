#pragma once
#include "core/framework/EcrPrg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 600 programming-table class. tEcrPrgSharp600
// answers PrgName, PrgCode, the capabilities, the record size, MaxRecsInBlk,
// the remote-job code and the form names from the class's row, so a table
// class adds only its record layout and its Paradox table.
struct TSharp600PrgSpec {
    // Record size taken from the class's record layout over its width slots.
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

// Every row of the 600 table catalogue.
const std::vector<TSharp600PrgSpec>& Sharp600Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp600PrgSpec* FindSharp600PrgSpec(const std::string& className);

// The programming-table and report classes a Sharp 600 creates, in order of
// creation. Classes not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp600PrgClasses();
const std::vector<std::string>& Sharp600RptClasses();

} // namespace ecr
