#pragma once

// The register functions of the 600's families of tables and reports, called by
// RegisterSharp600 (each registers its classes with the object stream).
namespace ecr {

void RegisterSharp600Reports();     // the report classes
void RegisterSharp600System();      // the Srv parameters
void RegisterSharp600Plu();         // the PLU tables
void RegisterSharp600Tables();      // the further programming tables (Sharp600Tables.cpp, tables.cmake)
void RegisterSharp600MoreReports(); // the further reports (Sharp600MoreReports.cpp, reports.cmake)

} // namespace ecr
