#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

namespace ecr {

// "Preset": the register's system option bits, one RAM record of 40
// characters and one row of 69 fields (63 flags, many stored inverted, and six
// numbers). Received and edited, never sent; the encoder places every field
// where the decoder reads it.
class tEcrPrgSharp600Preset : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

} // namespace ecr
