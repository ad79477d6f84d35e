#pragma once
// The 3300's function keys: the key forms, declared as the places of their
// controls in the key's option string, the data module of the listed keys
// and the list form.
#include "core/framework/sharp/forms/SharpFuncKeysFm.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"

#include <vector>

namespace ecr {

// The option rows of the key form of a key number; empty for keys without one.
std::vector<TFuncKeyOption> Sharp3300FuncKeyOptions(int keyNumber);

// A 3300 key form: the 750 key form over the 3300 option rows of its kind.
class TFrmEcrPrgSharp3300FuncKey : public TFrmEcrPrgSharp750FuncKey {
    Q_OBJECT
public:
    TFrmEcrPrgSharp3300FuncKey(QWidget* owner, int keyNumber);
};

// One component a titled key (23 and 24 have none), each opening its key
// form on the table's row of its number.
class TdmEcrPrgSharp3300FuncKeys : public TdmEcrPrgSharpFuncKeys {
public:
    explicit TdmEcrPrgSharp3300FuncKeys(QWidget* formOwner = nullptr);
    // Opens the key's form modally on its row ("Unsupported Option" for a
    // number without one) and posts the row when it is still being edited.
    void FunctionKey1Maintain(TFunctionKey* sender) override;
};

// "Function Keys" of the 3300.
class TfrmEcrPrgSharp3300FuncKeys : public TFrmEcrPrgSharpFuncKeys {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300FuncKeys(QWidget* owner = nullptr);
    TdmEcrPrgSharp3300FuncKeys& DataModule() { return static_cast<TdmEcrPrgSharp3300FuncKeys&>(Dm()); }
};

} // namespace ecr
