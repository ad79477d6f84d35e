#pragma once
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/EcrSharp.h"

#include <string>

namespace ecr {

// The Sharp 460, 470, 570 and 610: known models without a link. A machine can
// be set to them and stored, with one placeholder table and one report each,
// but they answer no link data module, so a poll of them fails at once.

// The placeholder tables define no fields: maintaining one shows "Not
// Implemented" and a transfer is refused with EPrgTransferError; neither
// creates a table file.
void PlaceholderMaintain();
[[noreturn]] void PlaceholderTransfer(const tEcrPrg& prg);
template <class Base> class TPlaceholderPrg : public Base {
public:
    uint8_t PrgCode() const override { return 0; }
    std::string GetFormClass() const override { return {}; }
    void Maintain() override { PlaceholderMaintain(); }
    void TblToWorkFile(TWorkFile&, bool = true) override { PlaceholderTransfer(*this); }
    void WorkFileToTbl(TWorkFile&) override { PlaceholderTransfer(*this); }
};

class tEcrPrgSharp460 : public tEcrPrg {};
class tEcrPrgSharp460PLU : public TPlaceholderPrg<tEcrPrgSharp460> {
public:
    std::string PrgName() const override { return "Action Code Security"; }
    std::string TableName() const override { return "EcrPrgSharp460PLU"; }
};
class tEcrRptSharp460 : public tEcrRpt {};
class tEcrSharp460 : public tEcrSharp {
public:
    tEcrSharp460();
    std::string ModelName() const override { return "460"; }
};

class tEcrPrgSharp470 : public tEcrPrg {};
class tEcrPrgSharp470PLU : public TPlaceholderPrg<tEcrPrgSharp470> {
public:
    std::string PrgName() const override { return "Action Code Security"; }
    std::string TableName() const override { return "EcrPrgSharp470PLU"; }
};
class tEcrRptSharp470 : public tEcrRpt {};
class tEcrSharp470 : public tEcrSharp {
public:
    tEcrSharp470();
    std::string ModelName() const override { return "470"; }
};

class tEcrPrgSharp570 : public tEcrPrgSharp {};
class tEcrPrgSharp570PLU : public TPlaceholderPrg<tEcrPrgSharp570> {
public:
    std::string PrgName() const override { return "PLU"; }
    std::string TableName() const override { return "EcrPrgSharp570PLU"; }
};
class tEcrSharp570 : public tEcrSharp {
public:
    tEcrSharp570();
    std::string ModelName() const override { return "570"; }
};

class tEcrPrgSharp610 : public tEcrPrgSharp {};
class tEcrPrgSharp610PLU : public TPlaceholderPrg<tEcrPrgSharp610> {
public:
    std::string PrgName() const override { return "PLU"; }
    std::string TableName() const override { return "EcrPrgSharp610PLU"; }
};
class tEcrRptSharp610 : public tEcrRptSharp {};
class tEcrSharp610 : public tEcrSharp {
public:
    tEcrSharp610();
    std::string ModelName() const override { return "610"; }
};

// Registers the four models with their tables and reports (the 570's report is
// tEcrRptSharp itself). Called by RegisterSharpFramework.
void RegisterListedModels();

} // namespace ecr
