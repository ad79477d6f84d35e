/*
 * Walks the registered parent chain so that FindSharpClassRow can fall back to an ancestor's row;
 * an unregistered class yields just its own name.
 */
#include "core/framework/sharp/SharpPrgCatalogue.h"

namespace ecr {

std::vector<std::string> SharpClassLineage(const std::string& className, TClassRef root) {
    std::vector<std::string> names = {className};
    for (TClassRef cls = FindStreamableClass(className); cls && cls->Parent();) {
        cls = cls->Parent();
        if (cls == root)
            break;
        names.push_back(cls->Name());
    }
    return names;
}

} // namespace ecr
