/*
 * Builds the preset options form from two tables, one of check boxes and one of text boxes, and
 * adds two combo boxes by hand. Checks and boxes are created with their column name, while the
 * combos are loaded from the table in FormActivate and written back in btnOKClick. Typing in a
 * ranged box sets its flag in changed_, and leaving the box runs CheckRange, which clears the flag
 * and judges the text. Edits and changed_ are both keyed by column name, so the names in kBoxes
 * tie the controls, the flags and the table fields together.
 */
#include "models/sharp410/forms/EcrPrgSharp410PresetFm.h"

#include "core/forms/MntForms.h"
#include "models/sharp410/forms/EcrPrgSharp410SrvParameterFm.h"
#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/QtText.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace ecr {

using namespace sharp410;

namespace {

struct TPresetCheck {
    const char* caption;
    const char* column; // nullptr: the caption
};

// clang-format off
const std::vector<TPresetCheck> kChecks = {
    {"Op XZ Report", nullptr}, {"PO In Reg Mode", nullptr}, {"Refund Type In Reg Mode", nullptr},
    {"RFND Key In Reg Mode", nullptr}, {"Direct Void In Reg", nullptr}, {"Indirect Void In Reg", nullptr},
    {"Sbtl Void In Reg", nullptr}, {"Time Print", nullptr}, {"Zero Skip Cashier", nullptr},
    {"Zero Skip Transaction", nullptr}, {"Zero Skip Department", nullptr}, {"Zero Skip PLU", nullptr},
    {"Zero Skip Hourly", nullptr}, {"Zero Skip Daily Net", nullptr}, {"Print PBLU Item On Slip", nullptr},
    {"Check Cashing VP Comp", nullptr}, {"Print Birthday", nullptr}, {"Graphic Footer On Rcpt", nullptr},
    {"Price Shift On Rcpt", nullptr},
    {"Refund VP Compulsory", "Refund VP Compuls"}, {"Disable First Item Last Void", "First Item Last Void"},
    {"Print Number Of Purchase", "Print Num Of Purch"}, {"Journal Select Not Full", "Journal Select"},
    {"Item VP Disable", "Item VP"}, {"Disc VP Compulsory", "Disc VP Compuls"},
    {"Mgr Only PLU Level Shift", "PLU Level Shift"}, {"PLU Shift Auto Reset Timing/Receipt", "PLU Reset Timing"},
    {"Manual PLU Price Level Reset", "PLU Price Level Reset"}, {"Manual PLU Shift Level Reset", "PLU Shift Reset"},
    {"No Sale In Reg Mode", "No Sale In Reg"}, {"Final In Reg If Sbtl 0", "Final In Reg If St 0"},
    {"RA VP Compulsory", "RA VP Compuls"}, {"PO VP Compulsory", "PO VP Compuls"},
    {"PLU Shift Auto Reset/Receipt", "PLU Shift Auto Reset"}, {"Mgr Only PLU Price Shift", "PLU Price Shift"},
};
// clang-format on

struct TBox {
    // Says how one text box is built and checked. The column names the table field and is also the
    // key into Edits and changed_.
    const char* caption;
    const char* column;
    int maxLength;
    // When false, low, high and message are not used, and the constructor connects no range check
    // to the box.
    bool ranged;
    int low, high;
    const char* message;
};

// maxLength limits typing but does not replace the range: the two characters of "Hourly Report
// Start Time" still let 24 be typed, which CheckRange then refuses.
const std::vector<TBox> kBoxes = {
    {"Initial Slip Feed Line", "Slip Initial Feed", 3, true, 0, 64,
     "Value for Slip Initial Feed must be between 0 and 64."},
    {"Slip Print Max Line", "Slip Max Line", 2, true, 0, 99,
     "Value for Slip Max Line must be between 0 and 99."},
    {"Validation Print Counter", "Num Valid Print", 1, false, 0, 0, ""},
    {"PGM1 Secret Code", "PGM1 Secret Code", 4, false, 0, 0, ""},
    {"Area 1 Secret Code", "Area 1 Secret Code", 4, false, 0, 0, ""},
    {"Area 2 Secret Code", "Area 2 Secret Code", 4, false, 0, 0, ""},
    {"Till Timer", "Till Timer", 3, true, 0, 255, "Value for Till Timer must be between 0 and 255."},
    {"Hourly Report Start Time", "Hourly Report Start Time", 2, true, 0, 23,
     "Value for Hourly Report Start Time must be between 0 and 23."},
    {"Number of Lines After ST", "Num Lines After ST", 2, true, 0, 9,
     "Value for Num Lines After ST must be between 0 and 9."},
    {"Power Saving Time", "Power Saving Time", 4, true, 1, 254,
     "Value for Power Saving Time must be between 1 and 254 \n\ror equal to 999 to disable."},
    {"Doughnut Exempt Count", "Doughnut Exempt Count", 2, false, 0, 0, ""},
};

// Compares by content, as one side is a std::string. The pointer returned leads into the constant
// table and stays valid; an unknown column gives nullptr.
const TBox* FindBox(const std::string& column) {
    for (const TBox& box : kBoxes)
        if (column == box.column)
            return &box;
    return nullptr;
}

// The result must be tested before value is used: empty text leaves value untouched, and text such
// as "12x" is refused although value has already become 12.
bool NumberOf(const std::string& text, double& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

} // namespace

TFrmEcrPrgSharp410Preset::TFrmEcrPrgSharp410Preset(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp410Preset");
    setWindowTitle("Preset Options");
    resize(900, 560);
    int row = 0;
    // Fills columns of 18 rows, 250 apart: row 17 is the last at x = 10, and row 18 starts again
    // at the top at x = 260. A third column would start at x = 510 and run into the text boxes at
    // 520, so the table has room for 36 entries.
    for (const TPresetCheck& check : kChecks) {
        const std::string column = check.column ? check.column : check.caption;
        AddCheck(this, Sharp410ControlName("chk", column), check.caption, column, 10 + (row / 18) * 250,
                 10 + (row % 18) * kRowHeight, 245);
        ++row;
    }
    int y = 10;
    for (const TBox& box : kBoxes) {
        ui::TDBEdit* edit = AddEdit(this, Sharp410ControlName("edt", box.column), box.caption, box.column,
                                    box.maxLength, 520, y, 60, 180);
        Edits[box.column] = edit;
        if (box.ranged) {
            // A copy of the name for the two lambdas, which run long after this loop has ended and
            // so capture it by value.
            const std::string column = box.column;
            // Qt sends textEdited for typing but not for text set by the program, so showing
            // another record does not mark the box as changed.
            connect(edit, &QLineEdit::textEdited, this, [this, column] { changed_[column] = true; });
            OnExit(edit, [this, column] { CheckRange(column); });
        }
        y += kRowHeight;
    }
    y += 6;
    // The control name here is written out and does not follow from the column, which is "Hourly
    // Report Type".
    cbxHourlyReportMemType = AddCombo(this, "cbxHourlyReportMemType", "Hourly Report Mem Type",
                                      {"30 Min", "60 Min"}, 520, y, 100, 180);
    y += kRowHeight;
    cbxPowerSavingMode =
        AddCombo(this, "cbxPowerSavingMode", "Power Saving Mode", {"Enabled", "Disabled"}, 520, y, 100, 180);
}

void TFrmEcrPrgSharp410Preset::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // The combos are not given a column when they are created, so the record's values have to be
    // put into them here.
    ShowCombo(cbxHourlyReportMemType, *tblToUse, "Hourly Report Type");
    ShowCombo(cbxPowerSavingMode, *tblToUse, "Power Saving Mode");
}

void TFrmEcrPrgSharp410Preset::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Written before the base handler runs, so that the record already holds both choices when
        // it takes over.
        StoreCombo(cbxHourlyReportMemType, *tblToUse, "Hourly Report Type");
        StoreCombo(cbxPowerSavingMode, *tblToUse, "Power Saving Mode");
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

void TFrmEcrPrgSharp410Preset::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMntCtrl::tblToUseNewRecord(dataSet);
    // 999 is the value that disables power saving, and CheckRange lets it pass although it lies
    // above the limit of 254.
    dataSet.FieldByName("Power Saving Time").SetAsInteger(999);
}

bool TFrmEcrPrgSharp410Preset::CheckRange(const std::string& column) {
    const TBox* box = FindBox(column);
    // The order matters: box is tested for null before it is read. A column that has no flag yet
    // gets one set to false and therefore passes.
    if (!box || !box->ranged || !changed_[column])
        return true;
    // Cleared before the test, so one change is judged once. Leaving the box again without typing
    // gives no second message.
    changed_[column] = false;
    ui::TDBEdit* edit = Edits.at(column);
    // The constructor enters each box of kBoxes in Edits, so at() finds the control for a column
    // that FindBox knows.
    double value = 0;
    const bool number = NumberOf(FromQ(edit->text()), value);
    bool inside = number && value >= box->low && value <= box->high;
    // The exception to the range: 254 and 999 are accepted here, 255 and 998 are not.
    if (column == "Power Saving Time" && number && value == 999)
        inside = true;
    if (inside)
        return true;
    ShowMessage(box->message);
    // The message and the return of focus do not depend on an open table; the reset of the column
    // does, and the table is put into edit mode before the field is written.
    if (tblToUse && tblToUse->Active()) {
        EnsureEditing(*tblToUse);
        tblToUse->FieldByName(column).SetAsInteger(0);
    }
    edit->setFocus();
    return false;
}

} // namespace ecr
