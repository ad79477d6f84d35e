#pragma once

namespace ecr {

// The families of the 3300's tables, each registering its classes (called by
// RegisterSharp3300). Each is defined in its family's source.
// system parameters.
void RegisterSharp3300System();
// departments (whole, append, changes only).
void RegisterSharp3300Depts();
// PLU tables (whole, append, changes only).
void RegisterSharp3300Plu();
// auto keys, condiments, recipes, employees, GLU, key size, combo meals,
// presets, PLU menus and sale lists.
void RegisterSharp3300Lists();
// key attributes, direct keys, keyboard, function keys.
void RegisterSharp3300Keys();
// the 3300's own reports.
void RegisterSharp3300Reports();

} // namespace ecr
