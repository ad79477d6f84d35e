#pragma once
// The register functions of the 450's families, called by RegisterSharp450().

namespace ecr {

void RegisterSharp450Bases();        // table and report bases, file allocation
void RegisterSharp450Settings();     // cashier, grand totals, Z counters, date and time, codes, tares
void RegisterSharp450Depts();        // department tables
void RegisterSharp450Reports();      // reports
void RegisterSharp450Sales();        // PLU and UPC/EAN sale lists
void RegisterSharp450Items();        // PLU and UPC/EAN tables
void RegisterSharp450Options();      // SRV parameters and preset options
void RegisterSharp450Keys();         // key and text tables
void RegisterSharp450ItemReports();  // department, cashier, PBLU, PLU and UPC/EAN reports
void RegisterSharp450Links();        // link, mix-and-match and non-PLU tables
void RegisterSharp450TaxStack();     // tax tables and the stack report
void RegisterSharp450FunctionKeys(); // function keys
void RegisterSharp450KeyboardLogo(); // the keyboard table and the graphic logos

} // namespace ecr
