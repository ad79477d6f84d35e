#pragma once
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"

#include <string>

namespace ecr {

// The 750's file-allocation table: everything of the Sharp one, printed with
// the 750's own listing layout.
class tEcrPrgSharp750FileAlloc : public tEcrPrgSharpFileAlloc {
public:
    std::string GetGrdRptForm() const override;
};

} // namespace ecr
