#pragma once
// The register functions of the 550's families, called by RegisterSharp550().

namespace ecr {
void RegisterSharp550Depts();
void RegisterSharp550Plu();
void RegisterSharp550Totals();
void RegisterSharp550Tables();
void RegisterSharp550Settings();
void RegisterSharp550Keys();
void RegisterSharp550Presets();
void RegisterSharp550Reports();
void RegisterSharp550TransRpts();
} // namespace ecr
