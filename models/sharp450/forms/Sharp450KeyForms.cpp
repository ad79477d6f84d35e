/*
 * Edits the 450's key, link, mix and match and Non PLU records. Where a field holds a choice,
 * FormActivate copies it into a plain list after the base's activation, and btnOKClick writes the
 * list back before the base's OK. Most lists store their index as it is; the auto keys go through
 * the table of key codes, and one Non PLU list translates its second item. The Link PLU and mix
 * and match forms consist of edits alone and hand their field specs to the shared edits form.
 */
#include "models/sharp450/forms/Sharp450KeyForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/FormControls.h"
#include "models/sharp450/Sharp450Keys.h"
#include "models/sharp450/Sharp450Links.h"
#include "platform/base/Ansi.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QLabel>

#include <algorithm>

namespace ecr {

namespace {

constexpr TFormMetrics kKeyMetrics{.labelWidth = 110,
                                   .labelGap = 5,
                                   .labelDrop = 3,
                                   .labelHeight = 16,
                                   .controlHeight = 22,
                                   .listWidth = 150,
                                   .buddies = true};

QComboBox* KeyList(QWidget* form, const char* name, const char* label,
                   std::initializer_list<const char*> items, int x, int y) {
    return LabelledList(form, kKeyMetrics, name, label, {items.begin(), items.end()}, x, y);
}

// A missing table, a closed one and a null field all read as 0, so callers cannot tell them from a
// stored 0, and the lists then show the entry for 0.
int IntOf(TTable* t, const char* field) {
    if (!t || !t->Active())
        return 0;
    const TField& f = t->FieldByName(field);
    return f.IsNull() ? 0 : static_cast<int>(f.AsInteger());
}

// A value outside the list shows as no choice: 3 in the three-item Key Type list gives -1, which
// the OK handler does not store.
void Show(QComboBox* box, int value) {
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
}

// Called before the field writes of each OK handler. An edit or insert already under way is left
// as it is, since only a browsing table needs Edit.
void EnsureKeyEditing(TTable* t) {
    if (t && t->Active() && t->State() == dsBrowse)
        t->Edit();
}

// The code's spec must stay first: the UPC/EAN link form takes the first of its edits as the code.
// The five link fields follow, each using its field name as its label too.
std::vector<TSharp450EditSpec> LinkEdits(const char* codeField, const char* codeLabel, int codeLength) {
    static const char* const kLinks[] = {"Link PLU 1", "Link PLU 2", "Link PLU 3", "Link PLU 4",
                                         "Link PLU 5"};
    std::vector<TSharp450EditSpec> specs = {{codeField, codeLabel, codeLength}};
    for (const char* f : kLinks)
        specs.push_back({f, f, 6});
    return specs;
}

} // namespace

// ---- Auto Key ------------------------------------------------------------------------------

TFrmEcrPrgSharp450AutoKey::TFrmEcrPrgSharp450AutoKey(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp450AutoKey");
    setWindowTitle("Auto Key");
    // The two hidden lists are filled in step, so one index stands for the same key in both and in
    // Sharp450AutoKeyCodes.
    cbxKeyNames = new QComboBox(this);
    cbxKeyNames->setObjectName("cbxKeyNames");
    cbxKeyNames->hide();
    cbxKeyCodes = new QComboBox(this);
    cbxKeyCodes->setObjectName("cbxKeyCodes");
    cbxKeyCodes->hide();
    for (const TSharp450KeyCode& k : Sharp450AutoKeyCodes()) {
        // The table holds its names in ANSI, while fromStdString expects UTF-8.
        cbxKeyNames->addItem(QString::fromStdString(AnsiToUtf8(k.name)));
        cbxKeyCodes->addItem(QString::number(k.code));
    }
    for (int n = 1; n <= 25; ++n) {
        const std::string id = std::to_string(n);
        auto* l = new QLabel(QString::fromStdString("Key " + id), this);
        // Whole-number division puts keys 1 to 13 in the first column and 14 to 25 in the second:
        // key 14 gives 13 / 13 = 1, so x is 312, and 13 % 13 = 0 puts it back at the top, y 12.
        const int x = 12 + ((n - 1) / 13) * 300;
        const int y = 12 + ((n - 1) % 13) * 28;
        l->setGeometry(x, y + 3, 50, 16);
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromStdString("cbxKey" + id));
        box->setGeometry(x + 55, y, 220, 22);
        l->setBuddy(box);
        Keys.push_back(box);
    }
    resize(620, 440);
}

void TFrmEcrPrgSharp450AutoKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    const auto& codes = Sharp450AutoKeyCodes();
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        QComboBox* box = Keys[i];
        // The names are copied in once; a later activation finds them there and only sets the
        // choice again.
        if (box->count() == 0)
            for (int k = 0; k < cbxKeyNames->count(); ++k)
                box->addItem(cbxKeyNames->itemText(k));
        const int code = IntOf(tblToUse, ("Soft Key " + std::to_string(i + 1)).c_str());
        // Relies on the order of the code table, whose last entry must stay the fallback. A stored
        // code that is not in the table is replaced by that entry's code on OK.
        int chosen = static_cast<int>(codes.size()) - 1; // "INHIBIT" for a code the list lacks
        for (std::size_t k = 0; k < codes.size(); ++k)
            if (codes[k].code == code) {
                chosen = static_cast<int>(k);
                break;
            }
        box->setCurrentIndex(chosen);
    }
}

void TFrmEcrPrgSharp450AutoKey::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        const auto& codes = Sharp450AutoKeyCodes();
        std::vector<int> chosen;
        for (QComboBox* box : Keys) {
            const int i = box->currentIndex();
            // The index leads back to the code through the same table that filled the list; a list
            // without a choice counts as code 0.
            chosen.push_back(
                i >= 0 && i < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(i)].code : 0);
        }
        EnsureKeyEditing(tblToUse);
        bool ended = false;
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            // The first 0 ends the sequence and clears all keys after it: choices with the codes
            // 5, 0, 7 are stored as 5, 0, 0, and so on up to key 25.
            ended = ended || chosen[i] == 0;
            tblToUse->FieldByName("Soft Key " + std::to_string(i + 1)).SetAsInteger(ended ? 0 : chosen[i]);
        }
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- Direct Key ----------------------------------------------------------------------------

TfrmEcrPrgSharp450DirectKey::TfrmEcrPrgSharp450DirectKey(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp450DirectKey");
    setWindowTitle("Direct Key");
    edtCode = AddSharp450Edits(*this, {{"Code", "Key Code"}}).front();
    // The index is the stored type: 0 for "Inhibited", 1 for "Dept" and 2 for "PLU".
    cbxKeyType = KeyList(this, "cbxKeyType", "Key Type", {"Inhibited", "Dept", "PLU"}, 12, 40);
    resize(320, 130);
}

void TfrmEcrPrgSharp450DirectKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    Show(cbxKeyType, IntOf(tblToUse, "Type"));
}

void TfrmEcrPrgSharp450DirectKey::btnOKClick(QObject* sender) {
    // Without a choice the table is not even put in edit state here, and the stored type stays.
    if (tblToUse && tblToUse->Active() && cbxKeyType->currentIndex() >= 0) {
        EnsureKeyEditing(tblToUse);
        tblToUse->FieldByName("Type").SetAsInteger(cbxKeyType->currentIndex());
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- Links ---------------------------------------------------------------------------------

TfrmEcrPrgSharp450LinkPLU::TfrmEcrPrgSharp450LinkPLU(QWidget* owner)
    : TSharp450EditsForm(owner, "frmEcrPrgSharp450LinkPLU", "Link PLU", LinkEdits("PLU Code", "PLU Code", 0),
                         {320, 240}) {}

TfrmEcrPrgSharp450MixMatch::TfrmEcrPrgSharp450MixMatch(QWidget* owner)
    : TSharp450EditsForm(owner, "frmEcrPrgSharp450MixMatch", "Mix & Match",
                         {{"Table Num", "Table Num", 2},
                          {"Match Count", "Match Count", 2},
                          {"Adjust Amount", "Adjust Amount", 6}},
                         {320, 150}) {}

TfrmEcrPrgSharp450NonPLU::TfrmEcrPrgSharp450NonPLU(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp450NonPLU");
    setWindowTitle("Non PLU");
    Edits = AddSharp450Edits(*this, {{"Number", "Number"},
                                     {"System Sign", "System Sign (EAN Prefix)"},
                                     {"Length Field 1", "Length Of Field 1"},
                                     {"Length Field 2", "Length Of Field 2"}});
    cbxDataType = KeyList(this, "cbxDataType", "Data Type", {"Inhibit", "EAN8", "EAN13"}, 330, 12);
    cbxMeaning = KeyList(this, "cbxMeaning", "Meaning Of Field 2", {"Price", "Quantity"}, 330, 40);
    // The index equals the number of decimals shown, so "0.00" is stored as 2.
    cbxTab = KeyList(this, "cbxTab", "Tab Of Field 2", {"0", "0.0", "0.00", "0.000"}, 330, 68);
    chkCheckDigit = new ui::TDBCheckBox(this);
    chkCheckDigit->setObjectName("chkCheckDigit");
    chkCheckDigit->setText("Check Digit Used");
    chkCheckDigit->SetDataField("Check Digit Used");
    chkCheckDigit->setGeometry(330, 100, 200, 20);
    resize(620, 180);
}

void TfrmEcrPrgSharp450NonPLU::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    Show(cbxDataType, IntOf(tblToUse, "Data Type"));
    // "Quantity" is item 1 of the list but is stored as 2, so a stored 2 is turned into 1 for
    // display. A stored 1 shows as "Quantity" as well and becomes 2 on OK.
    const int meaning = IntOf(tblToUse, "Meaning Field 2");
    Show(cbxMeaning, meaning == 2 ? 1 : meaning);
    Show(cbxTab, IntOf(tblToUse, "Tab Field 2"));
}

void TfrmEcrPrgSharp450NonPLU::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        const int type = cbxDataType->currentIndex(), meaning = cbxMeaning->currentIndex(),
                  tab = cbxTab->currentIndex();
        EnsureKeyEditing(tblToUse);
        // Each list is tested by itself, so one without a choice does not keep the other two from
        // being stored.
        if (type >= 0)
            tblToUse->FieldByName("Data Type").SetAsInteger(type);
        // The reverse of the translation in FormActivate; both must change together.
        if (meaning >= 0)
            tblToUse->FieldByName("Meaning Field 2").SetAsInteger(meaning == 1 ? 2 : meaning);
        if (tab >= 0)
            tblToUse->FieldByName("Tab Field 2").SetAsInteger(tab);
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

TfrmEcrPrgSharp450UPCEANLink::TfrmEcrPrgSharp450UPCEANLink(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp450UPCEANLink");
    setWindowTitle("UPC/EAN Link");
    Edits = AddSharp450Edits(*this, LinkEdits("UPC Code", "UPC/EAN Code", 13));
    cbxType = KeyList(this, "cbxType", "UPC/EAN Type", {"UPC-E", "UPC-A", "EAN 8", "EAN 13"}, 330, 12);
    // The code takes the digits of the type as soon as it is chosen; a code typed
    // under another type stays whole, to be refused when left if it does not fit.
    connect(cbxType, &QComboBox::currentIndexChanged, this, [this](int type) {
        ui::TDBEdit* code = Edits.front();
        // The text is saved before the new limits are set, as they may alter what the edit holds.
        const QString typed = code->text();
        code->SetFieldLimits(Sharp450UpcLinkCodeLimits(type));
        // QLineEdit cuts its text to the maximum length, so the length is raised where needed
        // before the text goes back: with a limit of 8 and 13 characters typed, it becomes 13. The
        // limits must be set first, because their length is one side of this comparison.
        code->setMaxLength(std::max(code->maxLength(), static_cast<int>(typed.size())));
        code->setText(typed);
    });
    resize(620, 240);
}

void TfrmEcrPrgSharp450UPCEANLink::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // When this changes the list's index, the handler connected in the constructor runs and gives
    // the code edit the limits of the stored type.
    Show(cbxType, IntOf(tblToUse, "Type"));
}

void TfrmEcrPrgSharp450UPCEANLink::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active() && cbxType->currentIndex() >= 0) {
        EnsureKeyEditing(tblToUse);
        tblToUse->FieldByName("Type").SetAsInteger(cbxType->currentIndex());
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// The names follow the spelling of the classes, including the capital F in "TFrm" of the auto key
// form where the others have "Tfrm".
void RegisterSharp450KeyForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp450AutoKey>("TFrmEcrPrgSharp450AutoKey");
    RegisterMntFormClass<TfrmEcrPrgSharp450DirectKey>("TfrmEcrPrgSharp450DirectKey");
    RegisterMntFormClass<TfrmEcrPrgSharp450LinkPLU>("TfrmEcrPrgSharp450LinkPLU");
    RegisterMntFormClass<TfrmEcrPrgSharp450MixMatch>("TfrmEcrPrgSharp450MixMatch");
    RegisterMntFormClass<TfrmEcrPrgSharp450NonPLU>("TfrmEcrPrgSharp450NonPLU");
    RegisterMntFormClass<TfrmEcrPrgSharp450UPCEANLink>("TfrmEcrPrgSharp450UPCEANLink");
}

} // namespace ecr
