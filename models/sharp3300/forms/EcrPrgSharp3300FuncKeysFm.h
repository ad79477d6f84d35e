#pragma once
// The 3300's function keys: the key forms, declared as the places of their
// controls in the key's option string, the data module of the listed keys
// and the list form.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <vector>

namespace ecr {

class TDataSource;
class TTable;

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
class TdmEcrPrgSharp3300FuncKeys {
public:
    explicit TdmEcrPrgSharp3300FuncKeys(QWidget* formOwner = nullptr);
    const std::vector<std::unique_ptr<TFunctionKey>>& Keys() const { return keys_; }
    TFunctionKey* FindKey(int keyNumber) const;
    void SetTable(TTable* table, TDataSource* source) {
        table_ = table;
        source_ = source;
    }
    // Opens the key's form modally on its row ("Unsupported Option" for a
    // number without one) and posts the row when it is still being edited.
    void FunctionKey1Maintain(TFunctionKey* sender);

private:
    std::vector<std::unique_ptr<TFunctionKey>> keys_;
    QWidget* formOwner_;
    TTable* table_ = nullptr;
    TDataSource* source_ = nullptr;
};

// "Function Keys": the sorted list of the keys; Maintain (or a double click)
// opens the selected key's form.
class TfrmEcrPrgSharp3300FuncKeys : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300FuncKeys(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp3300FuncKeys() override;
    QListWidget* lbxFctnKeys;
    QPushButton* btnMaintain;
    void btnMaintainClick();
    TdmEcrPrgSharp3300FuncKeys& DataModule() { return *dm_; }

private:
    std::unique_ptr<TdmEcrPrgSharp3300FuncKeys> dm_;
};

} // namespace ecr
