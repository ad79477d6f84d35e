#include "models/sharp750/forms/EcrPrgSharp750FunctionKeysFm.h"

#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QPointer>

namespace ecr {

namespace {

void AddNumbered(std::vector<std::unique_ptr<TFunctionKey>>& keys, const std::string& prefix, int first,
                 int count, const std::string& suffix = {}) {
    for (int i = 0; i < count; ++i)
        keys.push_back(std::make_unique<TFunctionKey>(prefix + std::to_string(i + 1) + suffix, first + i));
}

template <class F> TFrmEcrPrgSharp750FuncKey* Make(QWidget* owner, TTable* table, TDataSource* source) {
    return TFrmEcrPrgMnt::CreateMnt<F>(owner, nullptr, table, source);
}

TFrmEcrPrgSharp750FuncKey* MakeKeyForm(int keyNumber, QWidget* owner, TTable* table, TDataSource* source) {
    using K = TSharp750FuncKeyKind;
    switch (Sharp750FuncKeyKind(keyNumber)) {
    case K::Percent: return Make<TFrmEcrPrgSharp750FuncKeyPercent>(owner, table, source);
    case K::Discount: return Make<TFrmEcrPrgSharp750FuncKeyDiscount>(owner, table, source);
    case K::Conversion: return Make<TfrmEcrPrgSharp750FuncKeyConversion>(owner, table, source);
    case K::RaPo: return Make<TfrmEcrPrgSharp750FuncKeyRaPo>(owner, table, source);
    case K::CashTender: return Make<TfrmEcrPrgSharp750FuncKeyCashTender>(owner, table, source);
    case K::Tender: return Make<TfrmEcrPrgSharp750FuncKeyTender>(owner, table, source);
    case K::Service: return Make<TfrmEcrPrgSharp750FuncKeyService>(owner, table, source);
    case K::EatIn: return Make<TfrmEcrPrgSharp750FuncKeyEatIn>(owner, table, source);
    case K::CashInDrawerHalo: return Make<TfrmEcrPrgSharp750FuncKeyCID>(owner, table, source);
    case K::CheckCashingHalo: return Make<TfrmEcrPrgSharp750FuncKeyCaChkHalo>(owner, table, source);
    case K::CheckChangeHalo: return Make<TfrmEcrPrgSharp750FuncKeyChkChangeHalo>(owner, table, source);
    case K::Tip: return Make<TfrmEcrPrgSharp750FuncKeyTip>(owner, table, source);
    case K::Gratuity: return Make<TfrmEcrPrgSharp750FuncKeyGratuity>(owner, table, source);
    case K::None: break;
    }
    return nullptr;
}

} // namespace

// ---- data module ------------------------------------------------------------

TdmEcrPrgSharp750FuncKeys::TdmEcrPrgSharp750FuncKeys(QWidget* formOwner) : formOwner_(formOwner) {
    AddNumbered(keys_, "%", 1, 9);
    AddNumbered(keys_, "(-)", 10, 9);
    AddNumbered(keys_, "Conversion ", 19, 4);
    keys_.push_back(std::make_unique<TFunctionKey>("Manual Tax", 25));
    keys_.push_back(std::make_unique<TFunctionKey>("RA1", 26));
    keys_.push_back(std::make_unique<TFunctionKey>("RA2", 27));
    keys_.push_back(std::make_unique<TFunctionKey>("PO1", 28));
    keys_.push_back(std::make_unique<TFunctionKey>("PO2", 29));
    AddNumbered(keys_, "Cash ", 30, 2);
    AddNumbered(keys_, "Check ", 32, 4);
    AddNumbered(keys_, "Charge ", 36, 8);
    keys_.push_back(std::make_unique<TFunctionKey>("Service", 44));
    keys_.push_back(std::make_unique<TFunctionKey>("Final", 45));
    AddNumbered(keys_, "Eat In ", 46, 3);
    keys_.push_back(std::make_unique<TFunctionKey>("Cash In Drawer Halo", 49));
    AddNumbered(keys_, "Check Cashing ", 50, 4, " Halo");
    keys_.push_back(std::make_unique<TFunctionKey>("Check / Change Halo", 54));
    keys_.push_back(std::make_unique<TFunctionKey>("Tip", 55));
    keys_.push_back(std::make_unique<TFunctionKey>("Gratuity %", 56));
    int n = 0;
    for (auto& key : keys_) {
        key->Name = "FunctionKey" + std::to_string(++n);
        key->OnMaintain = [this](TFunctionKey* sender) { FunctionKey1Maintain(sender); };
    }
}

TFunctionKey* TdmEcrPrgSharp750FuncKeys::FindKey(int keyNumber) const {
    for (const auto& key : keys_)
        if (key->KeyNumber == keyNumber)
            return key.get();
    return nullptr;
}

void TdmEcrPrgSharp750FuncKeys::FunctionKey1Maintain(TFunctionKey* sender) {
    if (!sender || !table_)
        return;
    bool found = false;
    for (table_->First(); !table_->Eof(); table_->Next())
        if (table_->FieldByName("Key Number").AsInteger() == sender->KeyNumber) {
            found = true;
            break;
        }
    if (!found)
        return;
    table_->Edit();
    QPointer<TFrmEcrPrgSharp750FuncKey> form(MakeKeyForm(sender->KeyNumber, formOwner_, table_, source_));
    if (!form) {
        table_->Cancel();
        ShowMessage("Unsupported Option");
        return;
    }
    form->setWindowTitle(ToQ(sender->Title));
    form->exec();
    delete form.data();
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
}

// ---- list form --------------------------------------------------------------

TfrmEcrPrgSharp750FuncKeys::TfrmEcrPrgSharp750FuncKeys(QWidget* owner)
    : TFrmEcrPrgMntCtrl(owner), dm_(std::make_unique<TdmEcrPrgSharp750FuncKeys>(this)) {
    setObjectName("frmEcrPrgSharp750FuncKeys");
    setWindowTitle("Function Keys");
    resize(300, 420);
    btnOK->hide();
    lbxFctnKeys = new QListWidget(this);
    lbxFctnKeys->setObjectName("lbxFctnKeys");
    lbxFctnKeys->setGeometry(12, 12, 180, 330);
    lbxFctnKeys->setSortingEnabled(true);
    for (const auto& key : dm_->Keys()) {
        auto* item = new QListWidgetItem(ToQ(key->Title));
        item->setData(Qt::UserRole, key->KeyNumber);
        lbxFctnKeys->addItem(item);
    }
    btnMaintain = new QPushButton("Maintain", this);
    btnMaintain->setObjectName("btnMaintain");
    btnMaintain->setGeometry(204, 12, 80, 26);
    ui::ConnectGuarded(btnMaintain, &QPushButton::clicked, this, [this] { btnMaintainClick(); });
    ui::ConnectGuarded(lbxFctnKeys, &QListWidget::itemDoubleClicked, this, [this] { btnMaintainClick(); });
}

TfrmEcrPrgSharp750FuncKeys::~TfrmEcrPrgSharp750FuncKeys() = default;

void TfrmEcrPrgSharp750FuncKeys::btnMaintainClick() {
    dm_->SetTable(tblToUse, dtsToUse);
    if (dtsToUse)
        dtsToUse->SetEnabled(true);
    if (tblToUse && !tblToUse->Active())
        tblToUse->Open();
    QListWidgetItem* item = lbxFctnKeys->currentItem();
    if (!item || !item->isSelected())
        return;
    if (TFunctionKey* key = dm_->FindKey(item->data(Qt::UserRole).toInt()))
        key->DoMaintain();
}

} // namespace ecr
