#pragma once
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <vector>

namespace ecr {

class TDataSource;
class TTable;

// The 750's function keys as components: one per listed key (23 and 24 have
// none), each opening its key form on the table's row of its number.
class TdmEcrPrgSharp750FuncKeys {
public:
    explicit TdmEcrPrgSharp750FuncKeys(QWidget* formOwner = nullptr);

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
class TfrmEcrPrgSharp750FuncKeys : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750FuncKeys(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp750FuncKeys() override;

    QListWidget* lbxFctnKeys;
    QPushButton* btnMaintain;

    void btnMaintainClick();
    TdmEcrPrgSharp750FuncKeys& DataModule() { return *dm_; }

private:
    std::unique_ptr<TdmEcrPrgSharp750FuncKeys> dm_;
};

} // namespace ecr
