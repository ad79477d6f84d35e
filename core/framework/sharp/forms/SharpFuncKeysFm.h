#pragma once
// The function-key list of a Sharp model: the data module of its key
// components and the "Function Keys" list form over it.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"

#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TDataSource;
class TTable;

// The key components of a model, each opening its key's form on the table's
// row of its number (what opening means is the model's).
class TdmEcrPrgSharpFuncKeys {
public:
    explicit TdmEcrPrgSharpFuncKeys(QWidget* formOwner) : formOwner_(formOwner) {}
    virtual ~TdmEcrPrgSharpFuncKeys() = default;

    const std::vector<std::unique_ptr<TFunctionKey>>& Keys() const { return keys_; }
    TFunctionKey* FindKey(int keyNumber) const;
    void SetTable(TTable* table, TDataSource* source) {
        table_ = table;
        source_ = source;
    }

    // Opens the key's form modally on its row.
    virtual void FunctionKey1Maintain(TFunctionKey* sender) = 0;

protected:
    // A component of that title, number and name whose Maintain opens its form.
    void AddKey(std::string title, int keyNumber, std::string name);

    std::vector<std::unique_ptr<TFunctionKey>> keys_;
    QWidget* formOwner_;
    TTable* table_ = nullptr;
    TDataSource* source_ = nullptr;
};

// Where the list form puts its controls.
struct TSharpFuncKeysLook {
    int width = 300, height = 420;
    int top = 12; // of the list and the button
    int listWidth = 180, listHeight = 330;
    int buttonWidth = 80;
};

// "Function Keys": the sorted titles of the data module's keys; Maintain (or a
// double click) opens the selected key's form.
class TFrmEcrPrgSharpFuncKeys : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TFrmEcrPrgSharpFuncKeys(QWidget* owner, const TSharpFuncKeysLook& look);
    ~TFrmEcrPrgSharpFuncKeys() override;

    QListWidget* lbxFctnKeys;
    QPushButton* btnMaintain;

    void btnMaintainClick();

protected:
    // Takes the data module (its forms owned by this form) and lists its keys.
    void SetDataModule(std::unique_ptr<TdmEcrPrgSharpFuncKeys> dm);
    TdmEcrPrgSharpFuncKeys& Dm() { return *dm_; }

private:
    std::unique_ptr<TdmEcrPrgSharpFuncKeys> dm_;
};

} // namespace ecr
