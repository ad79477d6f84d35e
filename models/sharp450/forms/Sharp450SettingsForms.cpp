/*
 * Builds forms from plain tables of edit specs. Each constructor only passes its object name,
 * caption and specs to TSharp450EditsForm, which calls AddSharp450Edits to lay out one row per
 * spec and sizes the form from the number of specs. There is no loading or saving code here: the
 * edits are bound by field name, and the rest is left to the base classes. A new form also needs
 * its line in RegisterSharp450SettingsForms.
 */
#include "models/sharp450/forms/Sharp450SettingsForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/FormControls.h"

namespace ecr {

namespace {

// Edit rows: the label at 12, the edit at 150.
constexpr TFormMetrics kSettingsMetrics{.labelWidth = 130,
                                        .labelGap = 8,
                                        .labelDrop = 3,
                                        .labelHeight = 16,
                                        .controlHeight = 22,
                                        .editWidth = 150,
                                        .buddies = true};

// The name comes from the field and not from the label, so "Train GT", labelled "Train Mode GT",
// gives "TrainGT".
QString NameOf(const char* field) {
    QString s = QString::fromLatin1(field);
    s.remove(' ');
    return s;
}

// The specs of fields whose labels are their names.
std::vector<TSharp450EditSpec> SameLabels(std::initializer_list<const char*> fields, int maxLength,
                                          bool readOnly) {
    // The specs keep the bare pointers, so the names passed in must outlive them, as string
    // literals do. The limit and the read only flag apply to the whole list.
    std::vector<TSharp450EditSpec> specs;
    for (const char* f : fields)
        specs.push_back({f, f, maxLength, readOnly});
    return specs;
}

} // namespace

// The result has the order of the specs, and callers such as the tax table form pick edits out of
// it by index.
std::vector<ui::TDBEdit*> AddSharp450Edits(QWidget& form, const std::vector<TSharp450EditSpec>& specs) {
    std::vector<ui::TDBEdit*> edits;
    int y = 12;
    for (const TSharp450EditSpec& s : specs) {
        const TLabelled<ui::TDBEdit> made =
            LabelledEdit(&form, kSettingsMetrics, ("edt" + NameOf(s.field)).toStdString(), s.label, s.field,
                         s.maxLength, 12, y);
        made.label->setObjectName("lbl" + NameOf(s.field));
        // Read only edits are disabled as well, so they can't take the focus.
        if (s.readOnly) {
            made.control->SetOwnReadOnly(true);
            made.control->setEnabled(false);
        }
        edits.push_back(made.control);
        // The edits are 22 high, which leaves 6 between rows: the first stands at 12, the second
        // at 40, the fourth at 96.
        y += 28;
    }
    return edits;
}

TfrmEcrPrgSharp450Cashier::TfrmEcrPrgSharp450Cashier(QWidget* owner)
    : TSharp450EditsForm(owner, "frmEcrPrgSharp450Cashier", "Cashier",
                         {{"Cashier Num", "Cashier Num", 2},
                          {"Descriptor", "Descriptor"},
                          {"Code", "Code", 2},
                          {"Drawer Open", "Drawer Open", 1}}) {}

TFrmEcrPrgSharp450CurrentGT::TFrmEcrPrgSharp450CurrentGT(QWidget* owner)
    : TSharp450EditsForm(owner, "FrmEcrPrgSharp450CurrentGT", "Current GT",
                         {{"GT 1", "GT 1", 0, true},
                          {"GT 2", "GT 2", 0, true},
                          {"GT 3", "GT 3", 0, true},
                          {"Train GT", "Train Mode GT", 0, true}}) {}

// Seven rows make this form 70 + 7 * 28 = 266 high.
TFrmEcrPrgSharp450CurrentZCount::TFrmEcrPrgSharp450CurrentZCount(QWidget* owner)
    : TSharp450EditsForm(
          owner, "FrmEcrPrgSharp450CurrentZCount", "Current Z Counter",
          SameLabels({"General Z1", "Hourly Z1", "PLU Z", "Cashier Z", "PBLU Z1", "General Z2", "Daily Z2"},
                     0, true)) {}

TFrmEcrPrgSharp450PBLUCode::TFrmEcrPrgSharp450PBLUCode(QWidget* owner)
    : TSharp450EditsForm(owner, "FrmEcrPrgSharp450PBLUCode", "PBLU Code",
                         {{"Start Code", "Start Code", 4},
                          {"End Code", "End Code", 4},
                          {"Current Code", "Current Auto Code"}}) {}

TFrmEcrPrgSharp450PGM2Code::TFrmEcrPrgSharp450PGM2Code(QWidget* owner)
    : TSharp450EditsForm(owner, "FrmEcrPrgSharp450PGM2Code", "PGM 2 Code",
                         {{"Secret Code", "PGM 2 Secret Code", 4}}) {}

namespace {

// The two arrays run in parallel: entry i of kLabels is the label of field i, and the loop's 9
// must match the length of both. The specs point at string literals and so stay valid after the
// return.
std::vector<TSharp450EditSpec> TareEdits() {
    static const char* const kFields[] = {"Tare 1", "Tare 2", "Tare 3", "Tare 4", "Tare 5",
                                          "Tare 6", "Tare 7", "Tare 8", "Tare 9"};
    static const char* const kLabels[] = {"Tare 1 Weight", "Tare 2 Weight", "Tare 3 Weight",
                                          "Tare 4 Weight", "Tare 5 Weight", "Tare 6 Weight",
                                          "Tare 7 Weight", "Tare 8 Weight", "Tare 9 Weight"};
    std::vector<TSharp450EditSpec> specs;
    for (int i = 0; i < 9; ++i)
        specs.push_back({kFields[i], kLabels[i], 5});
    return specs;
}

} // namespace

TFrmEcrPrgSharp450ScaleTare::TFrmEcrPrgSharp450ScaleTare(QWidget* owner)
    : TSharp450EditsForm(owner, "FrmEcrPrgSharp450ScaleTare", "Scale Tare", TareEdits()) {}

// The strings repeat the class names letter for letter, with "Tfrm" for the cashier form and
// "TFrm" for the others. Renaming a class does not change its string.
void RegisterSharp450SettingsForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450Cashier>("TfrmEcrPrgSharp450Cashier");
    RegisterMntFormClass<TFrmEcrPrgSharp450CurrentGT>("TFrmEcrPrgSharp450CurrentGT");
    RegisterMntFormClass<TFrmEcrPrgSharp450CurrentZCount>("TFrmEcrPrgSharp450CurrentZCount");
    RegisterMntFormClass<TFrmEcrPrgSharp450PBLUCode>("TFrmEcrPrgSharp450PBLUCode");
    RegisterMntFormClass<TFrmEcrPrgSharp450PGM2Code>("TFrmEcrPrgSharp450PGM2Code");
    RegisterMntFormClass<TFrmEcrPrgSharp450ScaleTare>("TFrmEcrPrgSharp450ScaleTare");
}

} // namespace ecr
