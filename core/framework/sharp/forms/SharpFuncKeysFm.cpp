/*
 * Lists a model's function keys and starts the maintenance of the selected one. The data module
 * owns the keys and sends each key's OnMaintain to its own FunctionKey1Maintain. The form's rows
 * hold only key numbers, which FindKey turns back into keys on a click. SetDataModule must run
 * before the button or list is used, as the click handler relies on the module.
 */
#include "core/framework/sharp/forms/SharpFuncKeysFm.h"

#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

namespace ecr {

// ---- data module ------------------------------------------------------------

TFunctionKey* TdmEcrPrgSharpFuncKeys::FindKey(int keyNumber) const {
    // If two keys share a number the one added first is found. The returned pointer stays owned by
    // the module.
    for (const auto& key : keys_)
        if (key->KeyNumber == keyNumber)
            return key.get();
    return nullptr;
}

void TdmEcrPrgSharpFuncKeys::AddKey(std::string title, int keyNumber, std::string name) {
    auto key = std::make_unique<TFunctionKey>(std::move(title), keyNumber);
    key->Name = std::move(name);
    key->OnMaintain = [this](TFunctionKey* sender) { FunctionKey1Maintain(sender); };
    keys_.push_back(std::move(key));
}

// ---- list form --------------------------------------------------------------

TFrmEcrPrgSharpFuncKeys::TFrmEcrPrgSharpFuncKeys(QWidget* owner, const TSharpFuncKeysLook& look)
    : TFrmEcrPrgMntCtrl(owner) {
    setWindowTitle("Function Keys");
    resize(look.width, look.height);
    btnOK->hide();
    lbxFctnKeys = new QListWidget(this);
    lbxFctnKeys->setObjectName("lbxFctnKeys");
    lbxFctnKeys->setGeometry(12, look.top, look.listWidth, look.listHeight);
    // Sorting by title makes a row's position differ from the key's place in the module, so rows
    // are matched by key number instead.
    lbxFctnKeys->setSortingEnabled(true);
    btnMaintain = new QPushButton("Maintain", this);
    btnMaintain->setObjectName("btnMaintain");
    btnMaintain->setGeometry(12 + look.listWidth + 12, look.top, look.buttonWidth, 26);
    ui::ConnectGuarded(btnMaintain, &QPushButton::clicked, this, [this] { btnMaintainClick(); });
    ui::ConnectGuarded(lbxFctnKeys, &QListWidget::itemDoubleClicked, this, [this] { btnMaintainClick(); });
}

TFrmEcrPrgSharpFuncKeys::~TFrmEcrPrgSharpFuncKeys() = default;

void TFrmEcrPrgSharpFuncKeys::SetDataModule(std::unique_ptr<TdmEcrPrgSharpFuncKeys> dm) {
    // Destroys the previous module and its keys; the old rows hold numbers, not pointers, so they
    // can be cleared afterwards. The new module must not be null, since its keys are read next.
    dm_ = std::move(dm);
    lbxFctnKeys->clear();
    for (const auto& key : dm_->Keys()) {
        auto* item = new QListWidgetItem(ToQ(key->Title));
        item->setData(Qt::UserRole, key->KeyNumber);
        lbxFctnKeys->addItem(item);
    }
}

void TFrmEcrPrgSharpFuncKeys::btnMaintainClick() {
    // The table is handed over and opened before the key's handler runs, and this happens even
    // when no key is selected.
    dm_->SetTable(tblToUse, dtsToUse);
    if (dtsToUse)
        dtsToUse->SetEnabled(true);
    if (tblToUse && !tblToUse->Active())
        tblToUse->Open();
    QListWidgetItem* item = lbxFctnKeys->currentItem();
    // A list can have a current row that is not selected, so both are checked before a key is
    // maintained.
    if (!item || !item->isSelected())
        return;
    if (TFunctionKey* key = dm_->FindKey(item->data(Qt::UserRole).toInt()))
        key->DoMaintain();
}

} // namespace ecr
