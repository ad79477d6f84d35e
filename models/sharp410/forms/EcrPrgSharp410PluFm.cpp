/*
 * Edits one PLU record through bound boxes and through three lists that are copied to and from
 * their fields by hand. FormActivate fills the code box and the lists and hooks the table's
 * BeforePost, which stamps the time of change; the destructor takes the hook away again. Typing a
 * code and leaving the box, or pressing Enter in it, posts the current record and moves to the one
 * with that code, or starts a new one. Price and stock limits are checked when a box is left, and
 * a refused value becomes 0.
 */
#include "models/sharp410/forms/EcrPrgSharp410PluFm.h"

#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QKeyEvent>

#include <cmath>

namespace ecr {

using namespace sharp410;

namespace {

constexpr double kMaxPrice = 9999.99;

} // namespace

TfrmEcrPrgSharp410Plu::TfrmEcrPrgSharp410Plu(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp410Plu");
    setWindowTitle("PLU");
    resize(600, 440);
    const int c1 = 10, c2 = 300;
    int y = 50;
    AddLabel(this, "PLU Code", c1, y);
    edtPLUCode = new TZentryEdit(this);
    edtPLUCode->setObjectName("edtPLUCode");
    // Seven characters fit the longest of these texts, -999999.
    edtPLUCode->Configure("000000", "999999", "-999999", TDataType::DTDouble);
    edtPLUCode->setMaxLength(7);
    edtPLUCode->setGeometry(c1 + 110, y, 80, kRowHeight - 2);
    edtPLUCode->installEventFilter(this);
    DBEdit4 = AddEdit(this, "DBEdit4", "Department", "Dept Num", 2, c2, y);
    y += kRowHeight;
    DBEdit2 = AddEdit(this, "DBEdit2", "Descriptor", "Descriptor", 0, c1, y, 160);
    DBEdit5 = AddEdit(this, "DBEdit5", "Base Quantity", "Base Quantity", 2, c2, y);
    y += kRowHeight;
    // The DBEdit numbers don't follow the screen: DBEdit3 is Price 1 and DBEdit1 is Price 2.
    DBEdit3 = AddEdit(this, "DBEdit3", "Price 1", "Price 1", 7, c1, y);
    DBEdit6 = AddEdit(this, "DBEdit6", "Tare Table", "Tare Table Num", 1, c2, y);
    y += kRowHeight;
    DBEdit1 = AddEdit(this, "DBEdit1", "Price 2", "Price 2", 7, c1, y);
    DBEdit7 = AddEdit(this, "DBEdit7", "Age Limitation", "Age Limitation", 2, c2, y);
    y += kRowHeight;
    DBEdit8 = AddEdit(this, "DBEdit8", "Stock Quantity", "Stock Quantity", 9, c1, y);
    DBEdit9 = AddEdit(this, "DBEdit9", "Commission Grp (0-9)", "Commission Group", 1, c2, y, 80, 130);
    y += kRowHeight;
    DBEdit10 = AddEdit(this, "DBEdit10", "Mix/Match Tbl", "Mix Match Table", 2, c1, y);
    y += kRowHeight + 6;
    chkLinkPLU = AddCheck(this, "chkLinkPLU", "Link PLU", "Link PLU", c1, y);
    chkSetPLU = AddCheck(this, "chkSetPLU", "Set PLU", "Set PLU", c1 + 140, y);
    chkFoodStamp = AddCheck(this, "chkFoodStamp", "Food Stamp", "Food Stamp", c1 + 280, y);
    y += kRowHeight;
    for (int k = 1; k <= 4; ++k)
        chkTaxable[static_cast<size_t>(k - 1)] =
            AddCheck(this, "chkTaxable" + std::to_string(k), "Taxable " + std::to_string(k),
                     "Taxable " + std::to_string(k), c1 + (k - 1) * 140, y);
    y += kRowHeight + 6;
    cbxAmtEntry = AddCombo(this, "cbxAmtEntry", "Amount Entry",
                           {"Inhibited", "Open", "Preset", "Open & Preset"}, c1, y);
    cbxSign = AddCombo(this, "cbxSign", "Sign", {"+", "-"}, c2, y, 60);
    y += kRowHeight;
    cbxScale = AddCombo(this, "cbxScale", "Scale Entry", {"Inhibited", "Allowed", "Compulsory"}, c1, y);

    // Leaving any of these four boxes checks both prices, not the box that was left.
    for (ui::TDBEdit* edit : {DBEdit3, DBEdit1, DBEdit5, DBEdit9})
        OnExit(edit, [this] { Validate(); });
    OnExit(DBEdit8, [this] { DBEdit8Exit(); });
    ui::ConnectGuarded(edtPLUCode, &TZentryEdit::Exit, this, [this] { edtPLUCodeExit(); });
    const std::pair<QComboBox*, const char*> lists[] = {
        {cbxAmtEntry, "Amount Entry Type"}, {cbxSign, "Sign"}, {cbxScale, "Scale Entry"}};
    // A structured binding can't be captured by name alone in C++17, hence the copies list = list
    // and field = field. The field names are string literals, so the pointers stay valid after the
    // constructor. activated fires on a user's choice only, so filling a list in FormActivate
    // doesn't write to the record.
    for (const auto& [list, field] : lists)
        ui::ConnectGuarded(list, qOverload<int>(&QComboBox::activated), this,
                           [this, list = list, field = field](int) { ListChanged(list, field); });
}

TfrmEcrPrgSharp410Plu::~TfrmEcrPrgSharp410Plu() {
    // The hook captures this, so it must not stay on a table that outlives the form.
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

void TfrmEcrPrgSharp410Plu::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    const TField& code = tblToUse->FieldByName("PLU Code");
    edtPLUCode->SetFloatValue(code.IsNull() ? 0 : code.AsFloat());
    ShowCombo(cbxSign, *tblToUse, "Sign");
    ShowCombo(cbxScale, *tblToUse, "Scale Entry");
    ShowCombo(cbxAmtEntry, *tblToUse, "Amount Entry Type");
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
}

// Runs inside the post, so the time is saved together with the record. The post made by
// edtPLUCodeExit passes through here too.
void TfrmEcrPrgSharp410Plu::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

void TfrmEcrPrgSharp410Plu::ListChanged(QComboBox* list, const char* field) {
    if (tblToUse && tblToUse->Active())
        StoreCombo(list, *tblToUse, field);
}

void TfrmEcrPrgSharp410Plu::edtPLUCodeExit() {
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    // The data change handler is taken off while the table moves between records. A moved-from
    // std::function has no defined content, so it is set to null explicitly.
    auto change = dtsToUse ? std::move(dtsToUse->OnDataChange) : nullptr;
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
    // Puts the handler back on every way out, also when Post or FindKey throws. It is declared
    // after change, so it is destroyed first and its reference is still valid.
    struct TRestore {
        TDataSource* source;
        std::function<void(TDataSource&, TField*)>& change;
        ~TRestore() {
            if (source)
                source->OnDataChange = std::move(change);
        }
    } restore{dtsToUse, change};
    const auto code = static_cast<std::int64_t>(std::llround(edtPLUCode->GetFloatValue()));
    // The shown record is posted before the move; if that throws, the table stays where it is.
    if (t.State() == dsEdit || t.State() == dsInsert)
        t.Post();
    // The empty index name selects the primary index, on which FindKey looks up the code.
    if (!t.IndexName().empty())
        t.SetIndexName("");
    if (t.FindKey({TVariant(code)})) {
        t.Edit();
    } else {
        // The new record stays in insert state with only its code set here; a later post saves it.
        t.Append();
        t.FieldByName("PLU Code").SetAsLargeInt(code);
    }
}

void TfrmEcrPrgSharp410Plu::Validate() {
    if (!tblToUse || !tblToUse->Active())
        return;
    for (const char* field : {"Price 1", "Price 2"}) {
        const double price = CurrencyOf(*tblToUse, field);
        // 9999.99 itself passes and 10000 is set to 0. The return after a refused price 1 leaves
        // price 2 for the next check.
        if (price > kMaxPrice) {
            ShowMessage("Max Amount is $9999.99");
            EnsureEditing(*tblToUse);
            tblToUse->FieldByName(field).SetAsFloat(0);
            return;
        }
        if (price < 0)
            return; // a negative price 1 leaves price 2 unchecked
    }
}

void TfrmEcrPrgSharp410Plu::DBEdit8Exit() {
    if (!tblToUse || !tblToUse->Active())
        return;
    const TField& stock = tblToUse->FieldByName("Stock Quantity");
    // Null is accepted. The limit works in both directions: -9999.5 passes, -10000 is refused.
    if (!stock.IsNull() && std::fabs(stock.AsFloat()) >= 10000) {
        ShowMessage("Invalid Stock Quantity");
        EnsureEditing(*tblToUse);
        tblToUse->FieldByName("Stock Quantity").SetAsFloat(0);
    }
}

bool TfrmEcrPrgSharp410Plu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPLUCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter does the same as leaving the box. Returning true ends the key press here, so it
        // doesn't reach the edit box. The focus stays, so leaving the box later runs
        // edtPLUCodeExit again, which posts the record and finds it by its code.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::Guard([this] { edtPLUCodeExit(); });
            return true;
        }
    }
    return TFrmEcrPrgMntCtrlDtl::eventFilter(watched, event);
}

} // namespace ecr
