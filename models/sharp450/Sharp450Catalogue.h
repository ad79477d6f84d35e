#pragma once
#include "core/framework/sharp/SharpPrgCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 450 programming-table class. tEcrPrgSharp450
// answers PrgName, PrgCode, the capabilities, the record size and the form
// names from the class's row, so a table class adds only its record layout
// and its Paradox table (and whatever its family does differently).
struct TSharp450PrgSpec {
    // Record size taken from the class's record layout (or its own override).
    static constexpr int kRecSizeByLayout = -1;

    const char* className;
    const char* prgName;
    std::uint8_t prgCode;
    int recSize; // characters of the memory image, or kRecSizeByLayout
    tEcrPrgCapSet caps;
    const char* formClass;   // maintenance form ("" none)
    const char* detailForm;  // record form of the grid ("" none)
    const char* printLayout; // listing of the grid ("" none)
};

// Every row of the 450 table catalogue.
const std::vector<TSharp450PrgSpec>& Sharp450Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp450PrgSpec* FindSharp450PrgSpec(const std::string& className);

// The programming-table and report classes tEcrSharp450 creates, in order of
// creation. Classes not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp450PrgClasses();
const std::vector<std::string>& Sharp450RptClasses();

} // namespace ecr
