/*
 * Turns a model number into class names, and class names into model objects, following the
 * subclasses their declarations list until no new class turns up.
 */
#include "tests/models/allmodels/ModelVersions.h"

#include "core/objects/Streamable.h"

#include <set>

namespace ecr::test {

std::vector<std::string> ModelClassNames(const std::string& number) {
    if (number == "410")
        return {"tEcrSharp410", "tEcrSharp420"};
    return {"tEcrSharp" + number};
}

std::vector<std::unique_ptr<tEcr>> ModelsAndVersions(const std::vector<std::string>& classNames) {
    std::vector<std::unique_ptr<tEcr>> models;
    std::set<std::string> seen;
    std::vector<std::string> pending = classNames;
    // Walked by index because pending grows inside the loop, which would invalidate iterators;
    // seen ends the walk even when declarations name a class twice or name each other.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        TClassRef cls = FindStreamableClass(pending[i]);
        if (!cls || !seen.insert(pending[i]).second || cls->IsAbstract())
            continue;
        if (std::unique_ptr<tEcr> model = NewModelOfClass(pending[i]))
            models.push_back(std::move(model));
        if (const TEcrModelDecl* decl = FindEcrModelDecl(pending[i]))
            pending.insert(pending.end(), decl->subClasses.begin(), decl->subClasses.end());
    }
    return models;
}

} // namespace ecr::test
