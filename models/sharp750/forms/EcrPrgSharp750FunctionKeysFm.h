#pragma once
#include "core/framework/sharp/forms/SharpFuncKeysFm.h"

namespace ecr {

// The 750's function keys as components: one per listed key (23 and 24 have
// none), each opening its key form on the table's row of its number.
class TdmEcrPrgSharp750FuncKeys : public TdmEcrPrgSharpFuncKeys {
public:
    explicit TdmEcrPrgSharp750FuncKeys(QWidget* formOwner = nullptr);

    // Opens the key's form modally on its row ("Unsupported Option" for a
    // number without one) and posts the row when it is still being edited.
    void FunctionKey1Maintain(TFunctionKey* sender) override;
};

// "Function Keys" of the 750.
class TfrmEcrPrgSharp750FuncKeys : public TFrmEcrPrgSharpFuncKeys {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750FuncKeys(QWidget* owner = nullptr);

    TdmEcrPrgSharp750FuncKeys& DataModule() { return static_cast<TdmEcrPrgSharp750FuncKeys&>(Dm()); }
};

} // namespace ecr
