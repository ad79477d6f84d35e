/*
 * Builds the preset form's three tab pages in code and moves its two-choice lists to and from
 * Logical fields. Check boxes and edits are bound to their fields by name, while the lists are
 * registered in lists_ as they are created. Activation and OK both walk that register, so a list
 * made through AddList is shown and saved without further code. The edits also carry their
 * intended length as a property, which activation restores after the base form has run.
 */
#include "models/sharp750/forms/EcrPrgSharp750PresetFm.h"

#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <QLabel>

namespace ecr {

namespace {

// Builds an object name from a prefix and the field with its blanks removed: "chk" and "Zero Skip
// Dept" give chkZeroSkipDept. Two controls of one kind on the same field would share a name.
QString PresetNameOf(const char* prefix, const char* field) {
    QString s = QString::fromLatin1(field);
    s.remove(' ');
    return QString::fromLatin1(prefix) + s;
}

// Holds plain pointers, so the texts must outlive the call that uses them; the callers pass string
// literals.
struct TCheck {
    const char* caption;
    const char* field;
};

// Check boxes of a group, one a row; answers the group's height.
int AddChecks(QGroupBox* group, const std::vector<TCheck>& checks) {
    // The first box starts at 20 to clear the group's title, and each takes 22 pixels. Six boxes
    // give 20 + 6 * 22 + 6 = 158, the height the caller sets on the group.
    int y = 20;
    for (const TCheck& c : checks) {
        auto* box = new ui::TDBCheckBox(group);
        box->setText(QString::fromLatin1(c.caption));
        box->setObjectName(PresetNameOf("chk", c.field));
        box->SetDataField(c.field);
        box->setGeometry(8, y, 220, 20);
        y += 22;
    }
    return y + 6;
}

ui::TDBEdit* AddPresetEdit(QWidget* page, const char* label, const char* field, int maxLength, int x, int y) {
    // Binding sets the field's own size; activation puts this one back.
    auto* l = new QLabel(QString::fromLatin1(label), page);
    l->setObjectName(PresetNameOf("lbl", field));
    l->setGeometry(x, y + 3, 150, 16);
    auto* e = new ui::TDBEdit(page);
    e->setObjectName(PresetNameOf("edt", field));
    e->SetDataField(field);
    e->setMaxLength(maxLength);
    // The length is kept on the widget itself so that FormActivate can restore it without a second
    // table of edits.
    e->setProperty("presetMaxLength", maxLength);
    // The edit starts 155 pixels to the right of the label, which is 150 wide.
    e->setGeometry(x + 155, y, 80, 22);
    return e;
}

} // namespace

TfrmEcrPrgSharp750Preset::TfrmEcrPrgSharp750Preset(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp750Preset");
    setWindowTitle("Preset");
    resize(780, 640);
    nbkPreset = new QTabWidget(this);
    nbkPreset->setObjectName("nbkPreset");
    nbkPreset->setGeometry(8, 8, 764, 570);

    // Page 1: prohibitions, print selection, zero skips.
    pgeProhibit = new QWidget;
    pgeProhibit->setObjectName("pgeProhibit");
    nbkPreset->addTab(pgeProhibit, "Funciton Prohibit/Print Select/Report Skip");
    gbxZeroSkip = new QGroupBox("Zero Skip In Report", pgeProhibit);
    gbxZeroSkip->setObjectName("gbxZeroSkip");
    // The height that comes back places what follows, so a check box added to this group pushes
    // the print group and the two lists under it down by 22.
    int h = AddChecks(gbxZeroSkip, {{"Server", "Zero Skip Server"},
                                    {"Transaction", "Zero Skip Trans"},
                                    {"Department", "Zero Skip Dept"},
                                    {"PLU", "Zero Skip PLU"},
                                    {"Hourly", "Zero Skip Hourly"},
                                    {"Daily Net", "Zero Skip Daily"}});
    gbxZeroSkip->setGeometry(8, 8, 240, h);
    gbxPrintSelect = new QGroupBox("Print Select", pgeProhibit);
    gbxPrintSelect->setObjectName("gbxPrintSelect");
    // With six boxes above, this is 8 + 158 + 8 = 174. The four boxes of the print group make it
    // 114 high, which puts the journal lists at 298 and 328.
    const int printTop = 8 + h + 8;
    h = AddChecks(gbxPrintSelect, {{"Print Number Of Purchase", "Print Num Of Purchases"},
                                   {"Time Print", "Time Print"},
                                   {"Item On Bill", "Print GLU On Roll"},
                                   {"Share %", "Share Print Int Dept"}});
    gbxPrintSelect->setGeometry(8, printTop, 240, h);
    AddList(pgeProhibit, "Journal Select", "Full Print", "Journal Select", "Journal Select", 8,
            printTop + h + 10);
    AddList(pgeProhibit, "Journal Letter", "Small letters", "Normal letters", "Journal Letters", 8,
            printTop + h + 40);
    gbxProhibit = new QGroupBox("Function Prohibit", pgeProhibit);
    gbxProhibit->setObjectName("gbxProhibit");
    h = AddChecks(gbxProhibit, {{"Server Report In OP X Z", "OP XZ Report"},
                                {"PO Entry In REG Mode", "PO Operation In REG"},
                                {"Refund/Return Key In REG Mode", "Refund Return In REG"},
                                {"First Last Item Void", "First Last Item Void"},
                                {"Direct Void In REG Mode", "Direct Void In REG"},
                                {"Indirect Void In REG Mode", "Indirect Void In REG"},
                                {"Subtotal Void In REG Mode", "Subtotal Void In REG"},
                                {"Void Mode In REG Mode", "Void Mode In REG"},
                                {"(-) Entry In REG Mode", "Disc Entry In REG"},
                                {"No Sale In REG Mode", "No Sale In REG"},
                                {"Pay When Subtotal = 0", "Final In REG Zero Subttl"},
                                {"Tip Paid In REG Mode", "Tip Paid In REG"},
                                {"Function Select/Other", "Trans In Out In REG"}});
    // The group starts at x = 400 because the lists on the left reach to 8 + 245 + 130 = 383.
    gbxProhibit->setGeometry(400, 8, 250, h);

    // Page 2: function selections and the timer settings.
    pgeSelect = new QWidget;
    pgeSelect->setObjectName("pgeSelect");
    nbkPreset->addTab(pgeSelect, "Function Select/Other");
    struct TListRow {
        const char* label;
        const char* first;
        const char* second;
        const char* field;
    };
    // The order of the two texts is part of the stored data: the first stands for False and the
    // second for True. For "Auto Hourly Report" that makes "Enable" False and "Disable" True, so
    // swapping texts for looks would reverse the meaning of existing records.
    const TListRow rows[] = {
        {"Server Drawer Assign", "Inhibit", "Compulsory", "Server Drawer Assignment"},
        {"Shift Key Action", "Shift", "Caps Lock", "Shift Key Action"},
        {"Return To Price 1", "By One Item", "By One Receipt", "Return Timing"},
        {"Return To Level 1", "By One Item", "By One Receipt", "Level Returns To One"},
        {"Employee Sale", "Charge Amount", "Detail", "Employee Sales"},
        {"Auto Hourly Report", "Enable", "Disable", "Auto Hourly Report"},
        {"Person Number", "Inhibit", "Compulsory", "Person Number Entry"},
        {"Cover Count", "Non compulsory", "Compulsory", "Cover Count Entry"},
        {"Table Number", "Inhibit", "Compulsory", "Table Number Entry"},
        {"Tip Entry Method", "Amount entry", "Fix-rate", "Tip Entry Method"},
        {"Drive Screen", "Auto", "Manual", "Drive Screen"},
        {"Compulsory Condiment Cancel", "Mgr & Reg", "Mgr", "Compuls Condmt Cancel"},
        {"Hourly Rept Mem Type", "15 min", "30 min", "Hourly Rept Memory Type"},
    };
    // Thirteen rows of 26 pixels leave y at 346. The two shift groups below are placed from it, at
    // 354 and 442, and move down when a row is added.
    int y = 8;
    for (const TListRow& r : rows) {
        AddList(pgeSelect, r.label, r.first, r.second, r.field, 8, y);
        y += 26;
    }
    // These edits stand at x = 420, clear of the lists' right edge at 383.
    AddPresetEdit(pgeSelect, "Till Timer", "Till Timer", 4, 420, 8);
    AddPresetEdit(pgeSelect, "Screen Save Code", "Save Secret Code", 4, 420, 36);
    AddPresetEdit(pgeSelect, "Hourly Report Start Time", "Hourly Report Start Time", 2, 420, 64);
    // The two shift systems, each a group of its method and its mode.
    gbxPriceShift = new QGroupBox("PLU Price Level Shift System", pgeSelect);
    gbxPriceShift->setObjectName("gbxPriceShift");
    gbxPriceShift->setGeometry(8, y + 8, 400, 80);
    // Positions inside a group count from the group's own corner. These lists enter lists_ like
    // those placed directly on a page, so they are shown and saved in the same way.
    AddList(gbxPriceShift, "Method", "Auto", "Manual", "PLU Price Shift Type", 8, 20);
    AddList(gbxPriceShift, "In Mode", "Mgr & Reg", "Mgr", "PLU Price Shift Mode", 8, 48);
    gbxLevelShift = new QGroupBox("PLU Level Shift System", pgeSelect);
    gbxLevelShift->setObjectName("gbxLevelShift");
    gbxLevelShift->setGeometry(8, y + 96, 400, 80);
    AddList(gbxLevelShift, "Method", "Auto", "Manual", "PLU Level Shift Type", 8, 20);
    AddList(gbxLevelShift, "In Mode", "Mgr & Reg", "Mgr", "PLU Level Shift Mode", 8, 48);

    // Page 3: the mode codes.
    pgeCodes = new QWidget;
    pgeCodes->setObjectName("pgeCodes");
    nbkPreset->addTab(pgeCodes, "Secret Codes");
    // Each pair is the label and the field. All nine codes are limited to four characters by the
    // loop below.
    const std::pair<const char*, const char*> codes[] = {
        {"Reg", "Reg Code"},      {"PGM 1", "PGM 1 Code"}, {"Auto Key PGM", "Auto Key PGM Code"},
        {"OP X/Z", "OP XZ Code"}, {"X1 Code", "X1 Code"},  {"Z1 Code", "Z1 Code"},
        {"X2 Code", "X2 Code"},   {"Z2 Code", "Z2 Code"},  {"Start Up Code", "Start Up Code"}};
    y = 8;
    for (const auto& [label, field] : codes) {
        AddPresetEdit(pgeCodes, label, field, 4, 8, y);
        y += 28;
    }
}

// Creates a label and a two-item list and registers the list with its field. That registration is
// what ties the list to the data, as the combo box knows nothing of the table.
QComboBox* TfrmEcrPrgSharp750Preset::AddList(QWidget* page, const char* label, const char* first,
                                             const char* second, const char* field, int x, int y) {
    auto* l = new QLabel(QString::fromLatin1(label), page);
    l->setObjectName(PresetNameOf("lbl", field));
    l->setGeometry(x, y + 3, 240, 16);
    auto* c = new QComboBox(page);
    c->setObjectName(PresetNameOf("cbx", field));
    c->addItem(QString::fromLatin1(first));
    c->addItem(QString::fromLatin1(second));
    c->setGeometry(x + 245, y, 130, 22);
    // The pointer to the field name is stored, not the text, so callers must pass a string that
    // lives as long as the form. The local table of rows in the constructor is fine because its
    // entries point to literals.
    lists_.push_back({c, field});
    return c;
}

// The base activation comes first because the lengths are put back after it. They are restored
// even when no table is open; the lists then keep the choice they had.
void TfrmEcrPrgSharp750Preset::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    nbkPreset->setCurrentIndex(0);
    // The search goes through all pages and groups. An edit without the property would read as 0
    // and accept no typing, so new edits should be made with AddPresetEdit.
    for (auto* e : findChildren<ui::TDBEdit*>())
        e->setMaxLength(e->property("presetMaxLength").toInt());
    if (!tblToUse || !tblToUse->Active())
        return;
    // False selects the first item and True the second, the reverse of what btnOKClick writes.
    for (const TFieldList& l : lists_)
        l.list->setCurrentIndex(tblToUse->FieldByName(l.field).AsBoolean() ? 1 : 0);
}

// Writes the lists into the record before the base handler completes the OK. Without an open table
// there is nothing to write, and the base handler still runs.
void TfrmEcrPrgSharp750Preset::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Fields can be set only while the record is being edited. A record already in edit or
        // insert state is left as it is, so values entered through the bound controls are kept.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        // Each list is written whether the operator changed it or not. Index 0 gives False and any
        // other index True.
        for (const TFieldList& l : lists_)
            tblToUse->FieldByName(l.field).SetAsBoolean(l.list->currentIndex() != 0);
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
