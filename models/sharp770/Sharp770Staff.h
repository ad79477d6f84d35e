#pragma once
// The 770's employees, job locations and servers (whole and append).
#include "models/sharp770/EcrPrgSharp770.h"

namespace ecr {

// File 91: codes, hour limits, seven job locations and a name. The secret
// code is the employee's sign-on code.
class tEcrPrgSharp770Employee : public tEcrPrgSharp770 {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// File 178: a pay amount and two overtime rates a location.
class tEcrPrgSharp770JobLocTbl : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// File 81: codes, drawer, number ranges, fifty GLU numbers and a name. The
// secret code is the server's sign-on code.
class tEcrPrgSharp770Server : public tEcrPrgSharp770 {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// The Server table sent whole as an append.
class tEcrPrgSharp770ServerAppend : public tEcrPrgSharp770Server {
public:
    std::string TableName() const override { return "tEcrPrgSharp770Server"; }
};

} // namespace ecr
