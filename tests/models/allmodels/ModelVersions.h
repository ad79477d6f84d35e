#pragma once
// The register models of one model folder with the ROM versions their
// selection offers.
#include "core/framework/Ecr.h"
#include "core/objects/Streamable.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// A new model of the registered class `className`; null when no such class
// is registered or it is no model.
inline std::unique_ptr<tEcr> NewModelOfClass(const std::string& className) {
    TClassRef cls = FindStreamableClass(className);
    if (!cls)
        return nullptr;
    std::unique_ptr<TObject> object = cls->CreateInstance();
    auto* model = dynamic_cast<tEcr*>(object.get());
    if (model)
        object.release();
    return std::unique_ptr<tEcr>(model);
}

// The model classes of a model's folder: tEcrSharp<number>, and the 420 beside the 410.
std::vector<std::string> ModelClassNames(const std::string& number);
// One instance of each of these model classes and of the ROM versions their
// selection offers, each class once.
std::vector<std::unique_ptr<tEcr>> ModelsAndVersions(const std::vector<std::string>& classNames);

} // namespace ecr::test
