#pragma once

namespace ecr {

// The register functions of the 770's families, called by RegisterSharp770.
void RegisterSharp770Reports();
void RegisterSharp770Plu();
void RegisterSharp770Staff();
void RegisterSharp770System();
void RegisterSharp770Lists();
void RegisterSharp770Keys();

} // namespace ecr
