#pragma once

namespace ecr {

// The families of the 750's tables and reports, each registering its classes
// (called by RegisterSharp750). Each is defined in its family's source.
// date-time and inline preset, grand totals and Z counters, system parameters.
void RegisterSharp750System();
// the report base and the reports.
void RegisterSharp750Reports();
// departments, direct keys, employees, printers, servers.
void RegisterSharp750Depts();
// text and code tables.
void RegisterSharp750Texts();
// PLU list tables, ingredients, tax table.
void RegisterSharp750PluLists();
// preset, keyboard, function keys.
void RegisterSharp750Keys();
// PLU tables and recipe table.
void RegisterSharp750Plu();

} // namespace ecr
