#pragma once
#include "core/framework/sharp/SharpPrgCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The constants of one Sharp 550 programming-table class. tEcrPrgSharp550
// answers PrgName, PrgCode, the capabilities, the record size, the remote-job
// code, the table name and the form names from the class's row, so a table
// class adds only its record image and its Paradox table.
struct TSharp550PrgSpec {
    // The class computes its record size (its layout, or its own rule over the
    // field widths).
    static constexpr int kRecSizeByLayout = -1;

    const char* className;
    const char* prgName;
    std::uint8_t prgCode;
    int recSize; // characters of the memory image, or kRecSizeByLayout
    const char* rjeCode;
    tEcrPrgCapSet caps;
    const char* tableName;   // "" for the class name
    const char* formClass;   // maintenance form ("" none)
    const char* detailForm;  // single-record form of the grid ("" none)
    const char* printLayout; // listing of the grid ("" none)
};

// Every row of the 550 table catalogue.
const std::vector<TSharp550PrgSpec>& Sharp550Catalogue();
// The row of a class; null when the catalogue has none.
const TSharp550PrgSpec* FindSharp550PrgSpec(const std::string& className);

// The constants of one Sharp 550 report class.
struct TSharp550RptSpec {
    const char* className;
    const char* rptName;
    std::uint8_t rptCode;
    const char* rjeCode;
    const char* optFrmClass;
    const char* qrClass;
};
const std::vector<TSharp550RptSpec>& Sharp550RptCatalogue();
const TSharp550RptSpec* FindSharp550RptSpec(const std::string& className);

// The programming-table and report classes both ROM versions create, in order
// of creation. Classes not registered (yet) are skipped when a model is built.
const std::vector<std::string>& Sharp550PrgClasses();
const std::vector<std::string>& Sharp550RptClasses();

} // namespace ecr
