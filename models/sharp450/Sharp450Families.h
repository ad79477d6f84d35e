#pragma once
// The register functions of the 450's families, called by RegisterSharp450().

namespace ecr {

void RegisterSharp450Bases();    // table and report bases, file allocation
void RegisterSharp450Settings(); // cashier, grand totals, Z counters, date and time, codes, tares
void RegisterSharp450Depts();    // department tables
void RegisterSharp450Reports();  // reports

} // namespace ecr
