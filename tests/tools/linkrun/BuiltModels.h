#pragma once
#include <string>
#include <vector>

namespace ecr::test {

// Registers every register model of the build (generated from the build's model list).
void RegisterBuiltModels();
// The model classes of the build that a machine can hold: each model folder's
// model class (the 410 folder also the 420) and the ROM versions their
// selection offers, depth first, each once; abstract classes left out.
// RegisterBuiltModels first.
std::vector<std::string> PollableModelClasses();
// The model folder a model class comes from ("750" for tEcrSharp750RAC1B); empty when none.
std::string ModelFamily(const std::string& modelClass);

} // namespace ecr::test
