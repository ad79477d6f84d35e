#pragma once
// The register models of one model folder with the ROM versions their
// selection offers.
#include "core/framework/Ecr.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// The model classes of a model's folder: tEcrSharp<number>, and the 420 beside the 410.
std::vector<std::string> ModelClassNames(const std::string& number);
// One instance of each of these model classes and of the ROM versions their
// selection offers, each class once.
std::vector<std::unique_ptr<tEcr>> ModelsAndVersions(const std::vector<std::string>& classNames);

} // namespace ecr::test
