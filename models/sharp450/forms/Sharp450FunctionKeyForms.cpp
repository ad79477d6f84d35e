/*
 * Edits the options of one function key, kept as packed characters in the "Options" field of the
 * key's table row. The list form passes its table to the key module, whose handler moves the table
 * to the selected key's row, puts it in edit mode and opens the record form for that kind of key.
 * The record form decodes the characters into controls on activation and encodes them again on OK.
 * All steps share the table's current row, so nothing may move the table while a record form is
 * open.
 */
#include "models/sharp450/forms/Sharp450FunctionKeyForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QLabel>

#include <utility>

namespace ecr {

// ---- The key list --------------------------------------------------------------------------

TdmEcrPrgSharp450FunctionKey::TdmEcrPrgSharp450FunctionKey() {
    // The register's number stands beside each title because the numbers have gaps: 21, 22 and 28
    // to 30 are not listed. "Charge 1" is the 21st row but key 23.
    struct Row {
        const char* title;
        int key;
    };
    static const Row rows[31] = {
        {"%1", 1},
        {"%2", 2},
        {"%3", 3},
        {"%4", 4},
        {"(-)1", 5},
        {"(-)2", 6},
        {"(-)3", 7},
        {"(-)4", 8},
        {"Conversion Rate 1", 9},
        {"Conversion Rate 2", 10},
        {"Conversion Rate 3", 11},
        {"Manual Tax", 12},
        {"RA 1", 13},
        {"RA 2", 14},
        {"PO 1", 15},
        {"PO 2", 16},
        {"Cash", 17},
        {"Cash 2", 18},
        {"Check", 19},
        {"Check 2", 20},
        {"Charge 1", 23},
        {"Charge 2", 24},
        {"Charge 3", 25},
        {"Charge 4", 26},
        {"Charge 5", 27},
        {"FS Tend", 31},
        {"Service", 32},
        {"Final", 33},
        {"CID Halo", 34},
        {"CA/CHK Halo", 35},
        {"CHK/CHANGE Halo", 36},
    };
    // Name counts positions and KeyNumber holds the register's number, so FunctionKey21 carries
    // key 23. Rows are searched by KeyNumber, never by position.
    for (int i = 0; i < 31; ++i) {
        TFunctionKey& k = FunctionKeys[static_cast<std::size_t>(i)];
        k.Name = "FunctionKey" + std::to_string(i + 1);
        k.Title = rows[i].title;
        k.KeyNumber = rows[i].key;
        k.Pattern = 0;
        // The handler captures this, so the module must stay at one address while its keys can
        // fire; the list form holds it through a unique_ptr.
        k.OnMaintain = [this](TFunctionKey* sender) { FunctionKey1Maintain(sender); };
    }
}

// Locate does more than test for the row: it makes it the current one, and the record form then
// reads and writes whatever row is current.
void TdmEcrPrgSharp450FunctionKey::FunctionKey1Maintain(TFunctionKey* sender) {
    if (!Table || !Table->Active() || !sender)
        return;
    // Only the key's own row is edited; a table never received has none.
    if (!Table->Locate("Key Number", {sender->KeyNumber})) {
        ShowMessage("There are no options of " + sender->Title +
                    " to edit: receive the function keys first.");
        return;
    }
    // Tested before Edit, so an unsupported key leaves the table out of edit mode, and the null
    // that CreateSharp450KeyForm returns for None is never dereferenced below.
    if (Sharp450KeyKind(sender->KeyNumber) == TSharp450KeyKind::None) {
        ShowMessage("Unsupported Option");
        return;
    }
    Table->Edit();
    std::unique_ptr<TfrmEcrPrgSharp450FunctionKeyForm> form(
        CreateSharp450KeyForm(sender->KeyNumber, Table, Source));
    form->setWindowTitle(QString::fromStdString(AnsiToUtf8(sender->Title)));
    form->exec();
    form.reset();
    // OK in the record form has already posted the row, and a second Post is then skipped. An edit
    // still open after any other way out is ended here.
    if (Table->State() == dsEdit)
        Table->Post();
}

// ---- The record forms ----------------------------------------------------------------------

namespace {

// Places a caption at the left and its edit at x = 105, both owned by the form. A maxLength of 0
// keeps Qt's default length.
QLineEdit* Edit(QWidget* form, const char* name, const char* label, int maxLength, int y) {
    auto* l = new QLabel(label, form);
    l->setGeometry(12, y + 3, 90, 16);
    auto* e = new QLineEdit(form);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setGeometry(105, y, 110, 22);
    l->setBuddy(e);
    return e;
}

// The order of items matters: loading and saving go by index, where 0 is the plain choice and 1
// sets the flag, as with "+" and "-" for Sign.
QComboBox* FunctionKeyList(QWidget* form, const char* name, const char* label,
                           std::initializer_list<const char*> items, int y) {
    auto* l = new QLabel(label, form);
    l->setGeometry(12, y + 3, 90, 16);
    auto* box = new QComboBox(form);
    box->setObjectName(name);
    for (const char* i : items)
        box->addItem(i);
    box->setGeometry(105, y, 110, 22);
    l->setBuddy(box);
    return box;
}

QCheckBox* FunctionKeyCheck(QWidget* form, const char* name, const char* caption, int x, int y) {
    auto* box = new QCheckBox(caption, form);
    box->setObjectName(name);
    box->setGeometry(x, y, 190, 20);
    return box;
}

QString Number(double v) {
    return QString::fromStdString(FloatToStr(v));
}

double NumberOf(const QLineEdit* e) {
    return StrToFloat(FromQ(e->text()));
}

// Accepts the text only if stoll consumes all of it: "12.5" stops after 2 of 4 characters and is
// refused. A number too large for long long throws inside and is refused as well. The separate
// test for empty text is needed because there 0 characters used would equal the size.
long long WholeOf(const QLineEdit* e) {
    const std::string text = FromQ(e->text());
    std::size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (text.empty() || used != text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

} // namespace

// Makes only the controls the kind needs and leaves the other pointers null. The other methods
// rely on this and test a pointer to learn whether its group exists.
TfrmEcrPrgSharp450FunctionKeyForm::TfrmEcrPrgSharp450FunctionKeyForm(QWidget* owner, TSharp450KeyKind kind)
    : TFrmEcrPrgMntCtrlDtl(owner), kind_(kind) {
    using K = TSharp450KeyKind;
    int y = 12;
    // Fills all four boxes at once, 24 pixels apart, so chkTax[0] can stand for the whole set.
    // With top = 12 they sit at 12, 36, 60 and 84, and the food stamp box follows at 108.
    auto taxes = [this](int top) {
        static const char* const names[] = {"chkTax1", "chkTax2", "chkTax3", "chkTax4"};
        static const char* const captions[] = {"Taxable 1 Delete", "Taxable 2 Delete", "Taxable 3 Delete",
                                               "Taxable 4 Delete"};
        for (int k = 0; k < 4; ++k)
            chkTax[static_cast<std::size_t>(k)] =
                FunctionKeyCheck(this, names[k], captions[k], 240, top + 24 * k);
    };
    switch (kind) {
    case K::Percent:
    case K::Discount: {
        const bool percent = kind == K::Percent;
        if (percent)
            edtRate = Edit(this, "edtRate", "Rate %", 6, y);
        else
            edtAmount = Edit(this, "edtAmount", "Amount", 7, y);
        // One edit serves two option fields: a percent key shows the decimal halo, a discount key
        // the whole-number haloWhole. Loading and saving must make the same choice.
        edtHalo = Edit(this, "edtHalo", percent ? "HALO %" : "HALO", percent ? 6 : 2, y + 28);
        cbxSign = FunctionKeyList(this, "cbxSign", "Sign", {"+", "-"}, y + 56);
        cbxEntryType =
            percent ? FunctionKeyList(this, "cbxEntryType", "Entry Type", {"Subtotal %", "Item %"}, y + 84)
                    : FunctionKeyList(this, "cbxEntryType", "Entry Type", {"Subtotal -", "Item -"}, y + 84);
        taxes(y);
        chkFoodStamp = FunctionKeyCheck(this, "chkFoodStamp", "Food Stampable", 240, y + 96);
        break;
    }
    case K::Conversion:
        edtRate = Edit(this, "edtRate", "Rate", 9, y);
        break;
    case K::RaPo:
        edtHalo = Edit(this, "edtHalo", "Halo", 2, y);
        break;
    // Both tender kinds share this layout. Without a HALO edit its place stays blank, and the
    // check boxes keep their positions.
    case K::Tender:
    case K::TenderNoHalo:
        if (kind == K::Tender)
            edtHalo = Edit(this, "edtHalo", "HALO", 2, y);
        cbxDrawer = FunctionKeyCheck(this, "cbxDrawer", "Open Drawer", 12, y + 28);
        cbxAmount = FunctionKeyCheck(this, "cbxAmount", "Amount Entry Compulsory", 12, y + 52);
        cbxNonAdd = FunctionKeyCheck(this, "cbxNonAdd", "Non Add Code Compulsory", 12, y + 76);
        cbxFooter = FunctionKeyCheck(this, "cbxFooter", "Footer Print Compulsory", 12, y + 100);
        cbxSlip = FunctionKeyCheck(this, "cbxSlip", "Slip Print Compulsory", 12, y + 124);
        cbxChangeDue = FunctionKeyCheck(this, "cbxChangeDue", "Change Due", 12, y + 148);
        cbxVP = FunctionKeyCheck(this, "cbxVP", "VP Compulsory", 12, y + 172);
        taxes(y + 28);
        break;
    case K::CID:
    case K::CaChk:
        // The length 0 sets no limit here; one is set after the switch if the option has limits.
        edtHalo = Edit(this, "edtHalo", "Halo", 0, y);
        break;
    case K::None:
        break;
    }
    resize(460, 280);
    // Each edit takes what its option holds in the register's record.
    for (auto [e, option] :
         {std::pair{edtRate, "Rate"}, std::pair{edtHalo, "Halo"}, std::pair{edtAmount, "Amount"}})
        if (e)
            if (const TFieldLimits limits = Sharp450KeyOptionLimits(kind_, option); limits.Any()) {
                // The validator belongs to the edit and is deleted with it. The length from the
                // limits replaces the one given when the edit was made.
                e->setValidator(new ui::TFieldLimitsValidator(limits, e));
                e->setMaxLength(limits.MaxChars());
            }
}

// Repeats the limits on OK because a Qt validator lets unfinished input stand and does not check
// text set by code. Edits the kind lacks are skipped, and the first refusal in the order Rate,
// Halo, Amount is returned.
std::string TfrmEcrPrgSharp450FunctionKeyForm::OptionRefusal() const {
    for (auto [e, option] :
         {std::pair{edtRate, "Rate"}, std::pair{edtHalo, "Halo"}, std::pair{edtAmount, "Amount"}})
        if (e)
            if (std::string why =
                    FieldRefusal(Sharp450KeyOptionLimits(kind_, option), option, FromQ(e->text()));
                !why.empty())
                return why;
    return {};
}

// Gives 0, which is no listed key, when the table is missing or closed or the row has no number.
int TfrmEcrPrgSharp450FunctionKeyForm::Key() const {
    if (!tblToUse || !tblToUse->Active())
        return 0;
    const TField& f = tblToUse->FieldByName("Key Number");
    return f.IsNull() ? 0 : static_cast<int>(f.AsInteger());
}

void TfrmEcrPrgSharp450FunctionKeyForm::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    const TSharp450KeyOptions o = Sharp450ReadKeyOptions(Key(), tblToUse->FieldByName("Options").AsBytes());
    using K = TSharp450KeyKind;
    // Must mirror the switch in btnOKClick, field for field. TenderNoHalo falls to the default
    // because it has no edits.
    switch (kind_) {
    case K::Percent:
        edtRate->setText(Number(o.rate));
        edtHalo->setText(Number(o.halo));
        break;
    case K::Discount:
        edtAmount->setText(Number(o.amount));
        edtHalo->setText(QString::number(o.haloWhole));
        break;
    case K::Conversion:
        edtRate->setText(Number(o.rate));
        break;
    case K::RaPo:
    case K::Tender:
        edtHalo->setText(QString::number(o.haloWhole));
        break;
    case K::CID:
    case K::CaChk:
        edtHalo->setText(Number(o.halo));
        break;
    default:
        break;
    }
    // Sign, entry type and food stamp are made together for percent and discount keys, so this one
    // test covers all three.
    if (cbxSign) {
        cbxSign->setCurrentIndex(o.minus ? 1 : 0);
        cbxEntryType->setCurrentIndex(o.itemEntry ? 1 : 0);
        chkFoodStamp->setChecked(o.foodStamp);
    }
    if (chkTax[0])
        for (int k = 0; k < 4; ++k)
            chkTax[static_cast<std::size_t>(k)]->setChecked(o.taxDelete[static_cast<std::size_t>(k)]);
    // The seven tender boxes are also made as a group, with cbxDrawer standing for them.
    if (cbxDrawer) {
        cbxDrawer->setChecked(o.openDrawer);
        cbxAmount->setChecked(o.amountCompulsory);
        cbxNonAdd->setChecked(o.nonAddCompulsory);
        cbxFooter->setChecked(o.footerCompulsory);
        cbxSlip->setChecked(o.slipCompulsory);
        cbxChangeDue->setChecked(o.changeDue);
        cbxVP->setChecked(o.vpCompulsory);
    }
}

void TfrmEcrPrgSharp450FunctionKeyForm::btnOKClick(QObject* sender) {
    // A value the register's option cannot hold is refused; the form stays open.
    if (const std::string why = OptionRefusal(); !why.empty()) {
        ShowMessage(why);
        return;
    }
    if (tblToUse && tblToUse->Active()) {
        // What the form does not show stays as the key held it.
        const std::string held = tblToUse->FieldByName("Options").AsBytes();
        TSharp450KeyOptions o = Sharp450ReadKeyOptions(Key(), held);
        using K = TSharp450KeyKind;
        // The conversions can throw on text that is no number. They run before the row is touched,
        // so a failure here leaves "Options" unchanged and skips the post and close at the end.
        switch (kind_) {
        case K::Percent:
            o.rate = NumberOf(edtRate);
            o.halo = NumberOf(edtHalo);
            break;
        case K::Discount:
            o.amount = NumberOf(edtAmount);
            o.haloWhole = WholeOf(edtHalo);
            break;
        case K::Conversion:
            o.rate = NumberOf(edtRate);
            break;
        case K::RaPo:
            o.haloWhole = static_cast<long long>(NumberOf(edtHalo));
            break;
        case K::Tender:
            o.haloWhole = WholeOf(edtHalo);
            break;
        case K::CID:
        case K::CaChk:
            o.halo = NumberOf(edtHalo);
            break;
        default:
            break;
        }
        if (cbxSign) {
            o.minus = cbxSign->currentIndex() == 1;
            o.itemEntry = cbxEntryType->currentIndex() == 1;
            o.foodStamp = chkFoodStamp->isChecked();
        }
        if (chkTax[0])
            for (int k = 0; k < 4; ++k)
                o.taxDelete[static_cast<std::size_t>(k)] = chkTax[static_cast<std::size_t>(k)]->isChecked();
        if (cbxDrawer) {
            o.openDrawer = cbxDrawer->isChecked();
            o.amountCompulsory = cbxAmount->isChecked();
            o.nonAddCompulsory = cbxNonAdd->isChecked();
            o.footerCompulsory = cbxFooter->isChecked();
            o.slipCompulsory = cbxSlip->isChecked();
            o.changeDue = cbxChangeDue->isChecked();
            o.vpCompulsory = cbxVP->isChecked();
        }
        const std::string options =
            Sharp450WriteKeyOptions(Key(), o, tblToUse->FieldByName("Options").AsBytes());
        // FunctionKey1Maintain has already put the row in edit mode; this serves a form opened on
        // a table that is only browsing.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        tblToUse->FieldByName("Options").SetAsBytes(options);
    }
    // Comes last because the base class posts the row and closes the form, so the new options must
    // be in the field by then.
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// Picks the form class from the key's kind and binds it to the given table and source. The caller
// owns the result, which FunctionKey1Maintain keeps in a unique_ptr.
TfrmEcrPrgSharp450FunctionKeyForm* CreateSharp450KeyForm(int key, TTable* table, TDataSource* source) {
    using K = TSharp450KeyKind;
    switch (Sharp450KeyKind(key)) {
    case K::Percent:
        return TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgSharp450FunctionKeyPercent>(nullptr, nullptr, table,
                                                                              source);
    case K::Discount:
        return TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgSharp450FunctionKeyDiscount>(nullptr, nullptr, table,
                                                                               source);
    case K::Conversion:
        return TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp450FunctionKeyConversion>(nullptr, nullptr, table,
                                                                                 source);
    case K::RaPo:
        return TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp450FunctionKeyRaPo>(nullptr, nullptr, table, source);
    case K::Tender:
        return TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp450FunctionKeyTender>(nullptr, nullptr, table, source);
    case K::TenderNoHalo:
        return TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp450FunctionKeyTenderNoHalo>(nullptr, nullptr, table,
                                                                                   source);
    case K::CID:
        return TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp450FunctionKeyCID>(nullptr, nullptr, table, source);
    case K::CaChk:
        return TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp450FunctionKeyCaChk>(nullptr, nullptr, table, source);
    case K::None:
        break;
    }
    return nullptr;
}

// ---- The list form -------------------------------------------------------------------------

TfrmEcrPrgSharp450FunctionKey::TfrmEcrPrgSharp450FunctionKey(QWidget* owner)
    : TFrmEcrPrgMntCtrl(owner),
      dmEcrPrgSharp450FunctionKey(std::make_unique<TdmEcrPrgSharp450FunctionKey>()) {
    setObjectName("frmEcrPrgSharp450FunctionKey");
    setWindowTitle("Function Keys");
    // The list has no values of its own to save; each record form posts its row itself.
    btnOK->hide();
    lbxFctnKeys = new QListWidget(this);
    lbxFctnKeys->setObjectName("lbxFctnKeys");
    lbxFctnKeys->setSortingEnabled(true);
    lbxFctnKeys->setGeometry(12, 12, 220, 300);
    for (std::size_t i = 0; i < dmEcrPrgSharp450FunctionKey->FunctionKeys.size(); ++i) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(AnsiToUtf8(dmEcrPrgSharp450FunctionKey->FunctionKeys[i].Title)));
        // Sorting separates the visible position from the index in FunctionKeys: "CA/CHK Halo" has
        // index 29 yet is listed before "Service" with index 26. The index therefore travels with
        // the item.
        item->setData(Qt::UserRole, static_cast<int>(i));
        lbxFctnKeys->addItem(item);
    }
    btnMaintain = new QPushButton("Maintain", this);
    btnMaintain->setObjectName("btnMaintain");
    btnMaintain->setGeometry(245, 12, 90, 26);
    // The button and a double click take the same path. The lambdas call a virtual method, so an
    // override in a derived form is reached from both.
    ui::ConnectGuarded(btnMaintain, &QPushButton::clicked, this, [this] { btnMaintainClick(); });
    ui::ConnectGuarded(lbxFctnKeys, &QListWidget::itemDoubleClicked, this, [this] { btnMaintainClick(); });
    resize(360, 370);
}

TfrmEcrPrgSharp450FunctionKey::~TfrmEcrPrgSharp450FunctionKey() = default;

// The pointer leads into the module's own array and is valid only as long as this form lives.
TFunctionKey* TfrmEcrPrgSharp450FunctionKey::SelectedKey() const {
    const QListWidgetItem* item = lbxFctnKeys->currentItem();
    if (!item)
        return nullptr;
    return &dmEcrPrgSharp450FunctionKey
                ->FunctionKeys[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())];
}

void TfrmEcrPrgSharp450FunctionKey::btnMaintainClick() {
    // Handed over at each click, not in the constructor, so the module works with the table and
    // source the form holds at that moment.
    dmEcrPrgSharp450FunctionKey->Table = tblToUse;
    dmEcrPrgSharp450FunctionKey->Source = dtsToUse;
    // A closed table must be opened first, since FunctionKey1Maintain returns without a message
    // when the table is not active.
    if (tblToUse && !tblToUse->Active())
        tblToUse->Open();
    if (TFunctionKey* key = SelectedKey())
        key->DoMaintain();
}

// Only the list form is registered by name. The record forms are created directly by class in
// CreateSharp450KeyForm and need no entry.
void RegisterSharp450FunctionKeyForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450FunctionKey>("TfrmEcrPrgSharp450FunctionKey");
}

} // namespace ecr
