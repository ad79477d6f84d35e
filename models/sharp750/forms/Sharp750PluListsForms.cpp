/*
 * Builds the record forms for the condiment, linked PLU, set PLU, mix-and-match and PLU menu
 * tables, and registers them with the family's listings. Each constructor puts its single edits in
 * rows at the top; those with a PLU list then describe it as entries, let AddListEdits lay them
 * out in columns and SizeForList fit the window, and both must be given the same head rows and
 * column length. The condiment form alone adds work of its own to OK: it closes gaps in the stored
 * list.
 */
#include "models/sharp750/forms/Sharp750PluListsForms.h"

#include "core/forms/EcrPrgMntGrdQr.h"
#include "models/sharp750/Sharp750PluLists.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750PluListsListings.h"
#include "models/sharp750/forms/Sharp750TextsForms.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"

#include <cstdio>

namespace ecr {

namespace {

constexpr int kListRowHeight = 30;
constexpr int kTop = 16;
constexpr int kListLabelWidth = 96;
constexpr int kListEditWidth = 70;
constexpr int kColumnWidth = kListLabelWidth + kListEditWidth + 16;
constexpr int kHeadWidth = 190 + 140 + 24; // a row of AddLabelledEdit

std::string ListTwoDigits(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n);
    return s;
}

// One entry of a list: its control name (after "edt"/"lbl"), label and field.
struct TListEntry {
    std::string name, label, field;
    int maxLength;
};

// Lays the entries out top to bottom in columns of `perColumn`, below
// `headRows` rows of single edits.
std::vector<ui::TDBEdit*> AddListEdits(QWidget* form, const std::vector<TListEntry>& entries, int headRows,
                                       int perColumn) {
    std::vector<ui::TDBEdit*> edits;
    // Skips the head rows and a gap of 8; two head rows start the list at 16 + 60 + 8 = 84.
    const int top = kTop + headRows * kListRowHeight + 8;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TListEntry& e = entries[i];
        const int column = static_cast<int>(i) / perColumn;
        const int row = static_cast<int>(i) % perColumn;
        // Made in row 0 for the moment and moved below; the entry's strings outlive the call, so
        // the c_str() pointers hold during it.
        ui::TDBEdit* edit =
            AddLabelledEdit(form, {e.name.c_str(), e.label.c_str(), e.field.c_str(), e.maxLength}, 0);
        const int x = 12 + column * kColumnWidth;
        const int y = top + row * kListRowHeight;
        // The label is found by its name among the direct children of the edit's parent. If none
        // has that name, the edit still moves, but without its label.
        if (auto* label = qobject_cast<QLabel*>(edit->parentWidget()->findChild<QLabel*>(
                QStringLiteral("lbl") + QString::fromStdString(e.name), Qt::FindDirectChildrenOnly)))
            label->setGeometry(x, y, kListLabelWidth, 22);
        edit->setGeometry(x + kListLabelWidth, y, kListEditWidth, 22);
        edits.push_back(edit);
    }
    return edits;
}

// Room for the head rows and the list's columns, and the bottom panel.
void SizeForList(QWidget* form, int headRows, int count, int perColumn) {
    // Rounds up, so a part-filled column counts: 51 entries at 13 a column take (51 + 12) / 13 =
    // 4.
    const int columns = (count + perColumn - 1) / perColumn;
    const int rows = std::min(count, perColumn);
    // The head rows set the least width: one column needs 24 + 182 = 206 and gets 354, four
    // columns get 752.
    form->resize(std::max(kHeadWidth, 24 + columns * kColumnWidth),
                 kTop + headRows * kListRowHeight + 8 + rows * kListRowHeight + 70);
}

} // namespace

// ---- condiment tables ------------------------------------------------------

TFrmEcrPrgSharp750CondTbl::TFrmEcrPrgSharp750CondTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750CondTbl");
    setWindowTitle("Condiment Table");
    edtCondTblNum = AddLabelledEdit(this, {"CondTblNum", "Condiment Table Number", "Cond Tbl Num", 2}, 0);
    edtNextTblNum = AddLabelledEdit(this, {"NextTblNum", "Next Table Number", "Next Tbl Num", 2}, 1);
    std::vector<TListEntry> entries;
    for (int n = 1; n <= tEcrPrgSharp750CondTbl::kPluCount; ++n)
        entries.push_back(
            {"PLU" + ListTwoDigits(n), "PLU # " + ListTwoDigits(n), CondPluFieldName(n), n <= 20 ? 6 : 0});
    edtPLU = AddListEdits(this, entries, 2, 13);
    SizeForList(this, 2, tEcrPrgSharp750CondTbl::kPluCount, 13);
}

// Runs the inherited OK first, then packs the list in place in one pass: n reads each slot and k
// counts the non-zero PLUs, so k never passes n and nothing unread is overwritten. 5, 0, 7, 0, 9
// becomes 5, 7, 9, 0, 0.
void TFrmEcrPrgSharp750CondTbl::btnOKClick(QObject* sender) {
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
    if (!tblToUse || !tblToUse->Active())
        return;
    int k = 0;
    bool moved = false;
    for (int n = 1; n <= tEcrPrgSharp750CondTbl::kPluCount; ++n) {
        TField& plu = tblToUse->FieldByName(CondPluFieldName(n));
        const std::int64_t value = plu.AsLargeInt();
        if (value == 0)
            continue;
        ++k;
        // No zero has come before this PLU, so it already stands in its place.
        if (k == n)
            continue;
        // An edit or insert already under way is kept; a browsing table has to enter edit mode
        // before a field can be set. The data source's state counts before the table's own.
        const TDataSetState state = dtsToUse ? dtsToUse->State() : tblToUse->State();
        if (state == dsBrowse)
            tblToUse->Edit();
        // Slot k is zero by now, either from the start or cleared by an earlier move, so no PLU is
        // lost.
        tblToUse->FieldByName(CondPluFieldName(k)).SetAsLargeInt(value);
        plu.SetAsLargeInt(0);
        tblToUse->Post();
        moved = true;
    }
    // Shown once, however many PLUs moved; zeros after the last PLU move nothing and bring no
    // message.
    if (moved)
        ShowMessage(
            "You had 0 as a PLU number between 2 non-zero PLU numbers. The data will be rearranged so "
            "that this gap does not exist.");
}

// ---- linked and set PLU tables ---------------------------------------------

TFrmEcrPrgSharp750LnkPLUTbl::TFrmEcrPrgSharp750LnkPLUTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750LnkPLUTbl");
    setWindowTitle("Linked PLU Table");
    edtLinkTblNum = AddLabelledEdit(this, {"LinkTblNum", "Linked PLU Table Number", "Link Tbl Num", 2}, 0);
    std::vector<TListEntry> entries;
    // Control names carry two digits but the field names do not: edtLinkedPLU03 edits "Linked PLU
    // 3".
    for (int n = 1; n <= 5; ++n)
        entries.push_back({"LinkedPLU" + ListTwoDigits(n), "Linked PLU#" + ListTwoDigits(n),
                           "Linked PLU " + std::to_string(n), 6});
    edtLinkedPLU = AddListEdits(this, entries, 1, 5);
    SizeForList(this, 1, 5, 5);
}

TFrmEcrPrgSharp750SetPluTbl::TFrmEcrPrgSharp750SetPluTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750SetPluTbl");
    setWindowTitle("Set PLU Table");
    edtTableNumber = AddLabelledEdit(this, {"TableNumber", "Set PLU Table Number", "Table Number", 2}, 0);
    std::vector<TListEntry> entries;
    // The tied PLUs use the condiment table's field names; 25 of them fill one column of 13 and
    // one of 12.
    for (int n = 1; n <= 25; ++n)
        entries.push_back(
            {"TiedPLU" + ListTwoDigits(n), "Tied PLU#" + ListTwoDigits(n), CondPluFieldName(n), 6});
    edtTiedPLU = AddListEdits(this, entries, 1, 13);
    SizeForList(this, 1, 25, 13);
}

// ---- mix and match ---------------------------------------------------------

TFrmEcrPrgSharp750MixandMtchTbl::TFrmEcrPrgSharp750MixandMtchTbl(QWidget* owner)
    : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750MixandMtchTbl");
    setWindowTitle("Mix and Match Table");
    edtTableNumber = AddLabelledEdit(this, {"TableNumber", "Table Number", "Tbl Num", 2}, 0);
    edtBaseQty = AddLabelledEdit(this, {"BaseQty", "Base Qty", "Base Qty", 2}, 1);
    edtPrice = AddLabelledEdit(this, {"Price", "Price", "Price", 8}, 2);
    resize(kHeadWidth + 10, kTop + 3 * kListRowHeight + 70);
}

// ---- PLU menus -------------------------------------------------------------

TFrmEcrPrgSharpPLUMenuFm::TFrmEcrPrgSharpPLUMenuFm(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharpPLUMenuFm");
    setWindowTitle("PLU Menu");
    edtMenuNumber = AddLabelledEdit(this, {"MenuNumber", "Menu Number", "Number", 2}, 0);
    edtMenuTitle = AddLabelledEdit(this, {"MenuTitle", "Menu Title", "Text", 8}, 1);
    std::vector<TListEntry> entries;
    // Here the field is "PLU 7", without the zero that the control name and label carry.
    for (int n = 1; n <= 30; ++n)
        entries.push_back(
            {"PLU" + ListTwoDigits(n), "PLU " + ListTwoDigits(n), "PLU " + std::to_string(n), 6});
    edtPLU = AddListEdits(this, entries, 2, 10);
    SizeForList(this, 2, 30, 10);
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750PluListsForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp750CondTbl>("TFrmEcrPrgSharp750CondTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp750LnkPLUTbl>("TFrmEcrPrgSharp750LnkPLUTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp750SetPluTbl>("TFrmEcrPrgSharp750SetPluTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp750MixandMtchTbl>("TFrmEcrPrgSharp750MixandMtchTbl");
    RegisterMntFormClass<TFrmEcrPrgSharpPLUMenuFm>("TFrmEcrPrgSharpPLUMenuFm");

    // Forms and listings do not pair up: the PLU menu has no listing here and the auto key no
    // form.
    RegisterGrdQrClass<TfrmEcrPrgSharp750AutoKeyQr>("TfrmEcrPrgSharp750AutoKeyQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750CondTblQr>("TfrmEcrPrgSharp750CondTblQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750LnkPLUQr>("TfrmEcrPrgSharp750LnkPLUQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750SetPluQr>("TfrmEcrPrgSharp750SetPluQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750MixMatchQr>("TfrmEcrPrgSharp750MixMatchQr");
}

} // namespace ecr
