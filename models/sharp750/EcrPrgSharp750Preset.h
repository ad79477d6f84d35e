#pragma once
#include "models/sharp750/EcrPrgSharp750.h"

namespace ecr {

// "Preset": the register's system presets in one record of 64 characters —
// REG-mode prohibitions and print options as bits (many inverted: the field
// is true when the bit is 0), the function selections, the nine mode codes,
// the till timer, the screen-save code and the hourly report settings.
class tEcrPrgSharp750Preset : public tEcrPrgSharp750 {
public:
    std::vector<std::string> SecretFields() const override {
        return {"Reg Code", "PGM 1 Code", "Auto Key PGM Code", "OP XZ Code",    "X1 Code",
                "Z1 Code",  "X2 Code",    "Z2 Code",           "Start Up Code", "Save Secret Code"};
    }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

} // namespace ecr
