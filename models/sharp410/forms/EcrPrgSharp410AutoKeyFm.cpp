/*
 * Edits one auto key as 50 drop-down lists of key names, while the table row holds numeric codes.
 * Two hidden lists carry names and codes at matching indexes: the constructor puts in the fixed
 * keys, then FormCreate adds the direct keys and INHIBIT. FormActivate turns the stored codes into
 * list positions, and btnOKClick turns the positions back into codes before the base class handles
 * OK. A position means the same key in the hidden lists and in the 50 visible ones, so their order
 * must stay equal.
 */
#include "models/sharp410/forms/EcrPrgSharp410AutoKeyFm.h"

#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

namespace ecr {

using namespace sharp410;

namespace {

struct TKey {
    const char* name;
    int code;
};

// clang-format off
const TKey kFixedKeys[] = {
    {"0 Key", 256}, {"1 Key", 257}, {"2 Key", 258}, {"3 Key", 259}, {"4 Key", 260}, {"5 Key", 261},
    {"6 Key", 262}, {"7 Key", 263}, {"8 Key", 264}, {"9 Key", 265}, {"00 Key", 266}, {"000 Key", 237},
    {"DECIMAL POINT", 512}, {"CLEAR", 768}, {"@/FOR", 1024}, {"SUB TOTAL", 1280}, {"CA/AT", 1537},
    {"MDSE SBTL", 1281}, {"#", 1792}, {"NO SALE", 2048}, {"PLU/SUB", 2560}, {"REFUND SALES", 4352},
    {"TAX1 SHIFT", 3328}, {"TAX2 SHIFT", 3329}, {"TAX3 SHIFT", 3330}, {"TAX4 SHIFT", 3331}, {"FS SHIFT", 3332},
    {"PRINT", 3584}, {"RCPT", 3586}, {"VOID", 3840}, {"REFUND", 4096}, {"1%", 4609}, {"2%", 4610},
    {"3%", 4611}, {"4%", 4612}, {"(-)1", 4865}, {"(-)2", 4866}, {"(-)3", 4867}, {"(-)4", 4868},
    {"TAX", 5120}, {"AUTO", 6913}, {"AUTO2", 6914}, {"AUTO3", 6915}, {"AUTO4", 6916}, {"AUTO5", 6917},
    {"AUTO6", 6918}, {"AUTO7", 6919}, {"AUTO8", 6920}, {"AUTO9", 6921}, {"AUTO10", 6922}, {"CASH2", 1538},
    {"CHECK", 5377}, {"CHECK2", 5378}, {"CH1", 5633}, {"CH2", 5634}, {"CH3", 5635}, {"CH4", 5636},
    {"CH5", 5637}, {"CONV1", 5889}, {"CONV2", 5890}, {"CONV3", 5891}, {"CONV4", 5892}, {"FS TEND", 6144},
    {"RA", 6401}, {"RA2", 6402}, {"PO", 6657}, {"PO2", 6658}, {"CASHIER NO.", 10240}, {"BIRTHDAY", 8192},
    {"UPC", 11008}, {"AMT", 2816}, {"DEPT#", 10752}, {"REPEAT", 10496}, {"INQUIRE", 11776},
    {"NO DELETE", 11521}, {"PRICE CHANGE", 11264}, {"PRICE 1", 7936}, {"PRICE 2", 7937}, {"PRICE 3", 7938},
    {"SLIP", 3585}, {"PBLU", 7168}, {"N.C.", 7169}, {"SERVICE", 7424}, {"FINAL", 7425}, {"DEPOSIT", 8704},
    {"DEPOSIT RFND", 8705}, {"SCALE", 2304}, {"OPEN TARE", 12032},
};
// clang-format on

constexpr int kDirectKeys = 68;

std::string SoftKey(int n) {
    return "Soft Key " + std::to_string(n);
}

} // namespace

TFrmEcrPrgSharp410AutoKey::TFrmEcrPrgSharp410AutoKey(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp410AutoKey");
    setWindowTitle("Auto Key");
    resize(900, 420);
    cbxKeyList = new QComboBox(this);
    cbxKeyList->setObjectName("cbxKeyList");
    cbxKeyList->hide();
    cbxKeyNums = new QComboBox(this);
    cbxKeyNums->setObjectName("cbxKeyNums");
    cbxKeyNums->hide();
    // An entry added to one hidden list needs its partner in the other, since only the shared
    // index ties a name to its code.
    for (const TKey& key : kFixedKeys) {
        cbxKeyList->addItem(key.name);
        cbxKeyNums->addItem(QString::number(key.code));
    }
    for (int n = 1; n <= kKeys; ++n) {
        // Thirteen lists fill a column: key 14 gets column 1, row 0, and key 50 gets column 3, row
        // 10.
        const int col = (n - 1) / 13, row = (n - 1) % 13;
        cbxKey[static_cast<size_t>(n - 1)] =
            AddCombo(this, "cbxKey" + std::to_string(n), "Key " + std::to_string(n), {}, 10 + col * 220,
                     10 + row * kRowHeight, 150, 50);
    }
    FormCreate();
}

void TFrmEcrPrgSharp410AutoKey::FormCreate() {
    for (int n = 1; n <= kDirectKeys; ++n) {
        cbxKeyList->addItem(ToQ("Direct Key " + std::to_string(n)));
        cbxKeyNums->addItem(QString::number(n));
    }
    // INHIBIT must stay the last entry, because FormActivate selects the last position for a code
    // it can't find.
    cbxKeyList->addItem("INHIBIT");
    cbxKeyNums->addItem("0");
}

void TFrmEcrPrgSharp410AutoKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    QStringList names;
    for (int i = 0; i < cbxKeyList->count(); ++i)
        names << cbxKeyList->itemText(i);
    for (int n = 1; n <= kKeys; ++n) {
        QComboBox* list = cbxKey[static_cast<size_t>(n - 1)];
        // Clearing first keeps a second activation from doubling the names.
        list->clear();
        list->addItems(names);
        const TField& f = tblToUse->FieldByName(SoftKey(n));
        // A null field counts as 0, the code of INHIBIT. findText compares the whole text here, so
        // code 1 doesn't match 10.
        const int found = cbxKeyNums->findText(QString::number(f.IsNull() ? 0 : f.AsInteger()));
        list->setCurrentIndex(found >= 0 ? found : list->count() - 1);
    }
}

void TFrmEcrPrgSharp410AutoKey::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        EnsureEditing(*tblToUse);
        bool stop = false;
        for (int n = 1; n <= kKeys; ++n) {
            const int index = cbxKey[static_cast<size_t>(n - 1)]->currentIndex();
            const int code = index >= 0 ? cbxKeyNums->itemText(index).toInt() : 0;
            // From the first 0 on, stop stays true for the rest of the loop: 257, 0, 258 is stored
            // as 257, 0, 0. A list without a selection also counts as 0.
            if (code == 0)
                stop = true;
            tblToUse->FieldByName(SoftKey(n)).SetAsInteger(stop ? 0 : code);
        }
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

} // namespace ecr
