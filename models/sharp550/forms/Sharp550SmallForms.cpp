/*
 * Builds the small 550 forms from lists of captions and columns, and adds a few forms with logic
 * of their own. Most constructors just hand sections of Edit and Check entries to a bound base
 * form, and BuildSharp550BoundControls turns such sections into placed controls. The transaction
 * chooser maps a list row to a key number, moves the shared table to that key and opens the form
 * of its kind, using the TransKeys and KindMakers tables. The date and printer forms copy unbound
 * lists and pickers from the row when shown and back into it on OK, before the inherited handler
 * runs. Registration at the end reuses KindMakers, so the chooser and the registry make the same
 * kind forms.
 */
#include "models/sharp550/forms/Sharp550SmallForms.h"

#include "core/forms/FormControls.h"
#include "core/forms/MntForms.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/QtText.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <functional>

namespace ecr {

namespace {

constexpr int kSmallRowHeight = 24;
constexpr int kSmallLabelWidth = 150;
constexpr int kEditWidth = 90;
// Label, edit and a 20 pixel gap give 150 + 90 + 20 = 260, so the second column of an ungrouped
// section starts at x = 270.
constexpr int kColumnWidth = kSmallLabelWidth + kEditWidth + 20;
constexpr TFormMetrics kSmallMetrics{.labelWidth = kSmallLabelWidth,
                                     .labelDrop = 3,
                                     .labelHeight = kSmallRowHeight - 4,
                                     .controlHeight = kSmallRowHeight - 2,
                                     .checkHeight = kSmallRowHeight - 2,
                                     .editWidth = kEditWidth,
                                     .listWidth = 120};

using TControls = std::vector<TSharp550BoundControl>;

// With no column given, the caption is also the column name: Edit("Halo") shows and edits "Halo",
// while Edit("Secret Code", "Code", 4) shows one name and edits another. The copy into field has
// to be made before caption is moved from.
TSharp550BoundControl Edit(std::string caption, std::string field = {}, int maxLength = 0) {
    if (field.empty())
        field = caption;
    return {TSharp550BoundControl::Edit, std::move(caption), std::move(field), maxLength};
}
// Follows the same caption and column rule as Edit. The length is fixed at 0, since a check box
// has no text to limit.
TSharp550BoundControl Check(std::string caption, std::string field = {}) {
    if (field.empty())
        field = caption;
    return {TSharp550BoundControl::Check, std::move(caption), std::move(field), 0};
}
// "<prefix> 1" .. "<prefix> n", captioned with the column or with the number alone.
TControls Numbered(TSharp550BoundControl::TKind kind, const std::string& prefix, int first, int last,
                   bool numberCaption = false, int maxLength = 0) {
    TControls controls;
    // Both ends are included, and a last below first gives an empty list. Prefix "Register" from 1
    // to 16 with numberCaption gives captions "1" to "16" on columns "Register 1" to "Register
    // 16".
    for (int n = first; n <= last; ++n) {
        const std::string field = prefix + " " + std::to_string(n);
        controls.push_back({kind, numberCaption ? std::to_string(n) : field, field, maxLength});
    }
    return controls;
}
// The first list is taken by value, so the shared kKeyEdits can be passed again and again without
// growing.
TControls Join(TControls a, const TControls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The sections of the transaction kinds.
const TControls kKeyEdits = {Edit("Key Number"), Edit("Key Pattern")};
// The seven checks in two columns make four rows filled downwards: the four taxes stand in the
// left column, the other three in the right. Adding or removing a check can shift entries between
// the columns.
std::vector<TSharp550BoundSection> PercentSections() {
    return {{"", 1, Join(kKeyEdits, {Edit("Rate"), Edit("Halo")})},
            {"", 2,
             Join(Numbered(TSharp550BoundControl::Check, "Tax", 1, 4),
                  {Check("FStamp"), Check("ItemSBTL"), Check("Is Neg")})}};
}
// Ten checks in two columns give five rows, so "Tend Compuls" ends up under the four taxes and the
// other five fill the right column.
std::vector<TSharp550BoundSection> TenderSections() {
    return {{"", 1, Join(kKeyEdits, {Edit("Halo")})},
            {"", 2,
             Join(Numbered(TSharp550BoundControl::Check, "Tax", 1, 4),
                  {Check("Tend Compuls"), Check("Drawer not open", "Drawer Not Open"), Check("VP Compuls"),
                   Check("Change Disable"), Check("Non Add Compuls"), Check("Footer Compuls")})}};
}
std::vector<TSharp550BoundSection> HaloSections() {
    return {{"", 1, Join(kKeyEdits, {Edit("Halo")})}};
}

// The transaction keys: list entries in key order and each key's kind form.
struct TTransKey {
    const char* entry;
    const char* formClass;
};
// The position in this list is the key number less one, so the order of the calls below is data,
// not style. The percent keys are 1 to 4, the (-) keys 5 to 8, the conversions 9 to 11, "Tax" is
// 12, the charges run from 20 to 27 and the last entry is 31. An entry put in the middle would
// make the later ones look up other rows.
const std::vector<TTransKey>& TransKeys() {
    // The list is built once, on the first call, and later calls return the same vector.
    static const std::vector<TTransKey> keys = [] {
        std::vector<TTransKey> k;
        auto add = [&k](std::initializer_list<const char*> entries, const char* form) {
            for (const char* e : entries)
                k.push_back({e, form});
        };
        add({"% 1", "% 2", "% 3", "% 4"}, "TFrmEcrPrgSharp550TransPresetPercent");
        add({"(-) 1", "(-) 2", "(-) 3", "(-) 4"}, "TFrmEcrPrgSharp550TransPresetNeg");
        add({"Conversion 1", "Conversion 2", "Conversion 3"}, "TFrmEcrPrgSharp550TransPresetConv");
        add({"Tax", "RA", "RA2", "PO", "PO2"}, "TFrmEcrPrgSharp550TranPresetTaxRAPO");
        add({"Cash1", "Cash2"}, "TFrmEcrPrgSharp550TransPresetCash");
        add({"Check"}, "TFrmEcrPrgSharp550TransPresetCheck");
        add({"Charge 1", "Charge 2", "Charge 3", "Charge 4", "Charge 5", "Charge 6", "Charge 7", "Charge 8"},
            "TFrmEcrPrgSharp550TransPresetCharge");
        add({"CID"}, "TFrmEcrPrgSharp550TransPresetCID");
        add({"CA/CHK HALO", "CHK/CHANGE HALO"}, "TFrmEcrPrgSharp550TransPresetCACHKCHN");
        add({"CHK CURRENCY DISCRIPTOR"}, "TFrmEcrPrgSharp550TransPresetCHKCURRDISC");
        return k;
    }();
    return keys;
}

// The kind forms by class name, made on a chooser's table.
using TKindMaker = std::function<TFrmEcrPrgMntCtrlDtl*(QWidget*, tEcrPrg*, TTable*, TDataSource*)>;
// The lambda captures nothing, as the form type is fixed by F. The cast gives every maker the same
// return type, which lets forms of different classes share one list.
template <class F> std::pair<std::string, TKindMaker> Kind(const char* name) {
    return {name, [](QWidget* owner, tEcrPrg* prg, TTable* table, TDataSource* source) {
                return static_cast<TFrmEcrPrgMntCtrlDtl*>(
                    TFrmEcrPrgMnt::CreateMnt<F>(owner, prg, table, source));
            }};
}
// The strings here must equal the formClass strings in TransKeys letter for letter. A kind missing
// from this list would make OpenKey return null for its keys, and it would not be registered
// either.
const std::vector<std::pair<std::string, TKindMaker>>& KindMakers() {
    static const std::vector<std::pair<std::string, TKindMaker>> makers = {
        Kind<TFrmEcrPrgSharp550TransPresetPercent>("TFrmEcrPrgSharp550TransPresetPercent"),
        Kind<TFrmEcrPrgSharp550TransPresetNeg>("TFrmEcrPrgSharp550TransPresetNeg"),
        Kind<TFrmEcrPrgSharp550TransPresetConv>("TFrmEcrPrgSharp550TransPresetConv"),
        Kind<TFrmEcrPrgSharp550TranPresetTaxRAPO>("TFrmEcrPrgSharp550TranPresetTaxRAPO"),
        Kind<TFrmEcrPrgSharp550TransPresetCash>("TFrmEcrPrgSharp550TransPresetCash"),
        Kind<TFrmEcrPrgSharp550TransPresetCheck>("TFrmEcrPrgSharp550TransPresetCheck"),
        Kind<TFrmEcrPrgSharp550TransPresetCharge>("TFrmEcrPrgSharp550TransPresetCharge"),
        Kind<TFrmEcrPrgSharp550TransPresetCID>("TFrmEcrPrgSharp550TransPresetCID"),
        Kind<TFrmEcrPrgSharp550TransPresetCACHKCHN>("TFrmEcrPrgSharp550TransPresetCACHKCHN"),
        Kind<TFrmEcrPrgSharp550TransPresetCHKCURRDISC>("TFrmEcrPrgSharp550TransPresetCHKCURRDISC"),
    };
    return makers;
}

// Sunday comes first so that the list index agrees with WeekdayIndex and with the number kept in
// "Day of Week", 0 to 6.
const std::vector<std::string> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
// The stored baud code is the index here plus one: 300 is 1 and 9600 is 5. Reordering the list
// would change the meaning of codes already stored.
const std::vector<std::string> kBauds = {"300", "1200", "2400", "4800", "9600"};

QComboBox* AddList(QWidget* parent, const char* name, const std::vector<std::string>& items, int left,
                   int top) {
    return FormList(parent, kSmallMetrics, name, items, left, top);
}
void AddSmallLabel(QWidget* parent, const std::string& caption, int left, int top,
                   int width = kSmallLabelWidth) {
    FormLabel(parent, kSmallMetrics, caption, left, top, width);
}
// 1 Sunday .. 7 Saturday, less one: the weekday list's index.
int WeekdayIndex(const QDate& date) {
    // Qt numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0 and leaves Monday 1 to
    // Saturday 6, which are the list positions.
    return date.dayOfWeek() % 7;
}

} // namespace

// The name is built from the column, not the caption, so rewording a caption does not change it. A
// check on "Skip Code" becomes chkSkipCode and an edit on "X1Z1 Code" becomes edtX1Z1Code. Columns
// that differ just in spaces, slashes or dots would get the same name.
std::string Sharp550ControlName(const TSharp550BoundControl& control) {
    std::string name = control.kind == TSharp550BoundControl::Check ? "chk" : "edt";
    for (char c : control.field)
        if (c != ' ' && c != '/' && c != '.')
            name += c;
    return name;
}

void BuildSharp550BoundControls(QWidget* form, const std::vector<TSharp550BoundSection>& sections, int top) {
    int y = top;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const TSharp550BoundSection& section = sections[s];
        QWidget* parent = form;
        int left = 10, y0 = y;
        // A column count below 1 is raised to 1, as it is the divisor in the next step.
        const int columns = std::max(section.columns, 1);
        // Rounds up so that a last, partly filled column still fits: 25 keys in 2 columns give (25
        // + 1) / 2 = 13 rows, 13 keys on the left and 12 on the right. An empty section gives 0
        // rows, but then the control loop below does not run and never divides by it.
        const int rows = (static_cast<int>(section.controls.size()) + columns - 1) / columns;
        const bool grouped = !section.group.empty();
        // Grouped sections have short number captions, so 30 pixels of label are enough and a
        // column takes 30 + 90 + 20 = 140.
        const int labelWidth = grouped ? 30 : kSmallLabelWidth;
        const int columnWidth = grouped ? labelWidth + kEditWidth + 20 : kColumnWidth;
        if (grouped) {
            auto* box = new QGroupBox(ToQ(section.group), form);
            box->setObjectName(ToQ("grp" + section.group));
            box->setGeometry(10, y, columns * columnWidth + 20, rows * kSmallRowHeight + 30);
            // From here on positions count from the corner of the box, not of the form. That is
            // why y0 restarts at 22, just below the box title, instead of following y.
            parent = box;
            left = 10;
            y0 = 22;
        }
        for (std::size_t i = 0; i < section.controls.size(); ++i) {
            const TSharp550BoundControl& c = section.controls[i];
            // Controls run down a column before the next one starts. With 13 rows, control 12 is
            // the last of column 0 and control 13 is the first of column 1.
            const int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
            const int x = left + col * columnWidth, cy = y0 + row * kSmallRowHeight;
            if (c.kind == TSharp550BoundControl::Check) {
                FormCheck(parent, kSmallMetrics, Sharp550ControlName(c), c.caption, c.field, x, cy,
                          columnWidth - 10);
            } else {
                LabelledEdit(parent, kSmallMetrics, Sharp550ControlName(c), c.caption, c.field, c.maxLength,
                             x, cy, kEditWidth, labelWidth);
            }
        }
        // The extra space has to cover the box's own 30 pixels of height, so a grouped section
        // adds 40 and still leaves 10 before the next. Eight rows make a box 222 high and move y
        // by 232.
        y += rows * kSmallRowHeight + (grouped ? 40 : 10);
    }
    // The form is only ever enlarged here, to at least 600 wide and 60 pixels below the last
    // section. A larger size set by the caller beforehand is kept.
    form->resize(std::max(form->width(), 600), std::max(form->height(), y + 60));
}

// ---- the bound forms -------------------------------------------------------------------------

TFrmEcrPrgSharp550AutoKeyFm::TFrmEcrPrgSharp550AutoKeyFm(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550AutoKeyFm", "Auto Key",
                            {{"", 1, {Edit("Number", "Number", 9)}},
                             {"", 2, Numbered(TSharp550BoundControl::Edit, "Key", 1, 25, false, 9)}}) {}

// Where caption and column differ, as in "Drawer Number" on "Drawer Num", the second argument must
// be the exact column name, since the control is bound by it.
TFrmEcrPrgSharp550CashierFm::TFrmEcrPrgSharp550CashierFm(QWidget* owner)
    : TSharp550BoundDtlForm(
          owner, "FrmEcrPrgSharp550CashierFm", "Cashier",
          {{"",
            1,
            {Edit("Cashier Number", "Cashier Num"), Edit("Drawer Number", "Drawer Num"), Edit("Cashier Code"),
             Edit("Stand Alone Flag", "Stand Alone Flg"), Edit("IRC"), Edit("Descriptor")}}}) {}

TfrmEcrPrgSharp550GT::TfrmEcrPrgSharp550GT(QWidget* owner)
    : TSharp550BoundCtrlForm(owner, "frmEcrPrgSharp550GT", "Grand Totals",
                             {{"", 1, {Edit("GT 1"), Edit("GT 2"), Edit("GT 3"), Edit("Train GT")}}}) {}

TfrmEcrPrgSharp550ZCnt::TfrmEcrPrgSharp550ZCnt(QWidget* owner)
    : TSharp550BoundCtrlForm(owner, "frmEcrPrgSharp550ZCnt", "Z Counter",
                             {{"",
                               1,
                               {Edit("General Z1"), Edit("Consolidated Z1", "Consol Z1"), Edit("Cashier Z1"),
                                Edit("Hourly Z1"), Edit("PLU Z1"), Edit("General Z2"),
                                Edit("Consolidated Z2", "Consol Z2"), Edit("Daily Net Z2")}}}) {}

// The plain section comes first and the two boxes below it, each with 16 edits in two columns of
// eight. Number captions are enough there because the box title says which kind is meant.
TfrmEcrPrgSharp550Inline::TfrmEcrPrgSharp550Inline(QWidget* owner)
    : TSharp550BoundCtrlForm(
          owner, "frmEcrPrgSharp550Inline", "Inline Preset",
          {{"",
            2,
            {Edit("Self Number", "Self Num"), Edit("Master Num"), Check("Manager Retry"),
             Check("Exec End Flag")}},
           {"Register", 2, Numbered(TSharp550BoundControl::Edit, "Register", 1, 16, true)},
           {"Terminal", 2, Numbered(TSharp550BoundControl::Edit, "Terminal", 1, 16, true)}}) {}

TfrmEcrPrgSharp550InlineBroadcast::TfrmEcrPrgSharp550InlineBroadcast(QWidget* owner)
    : TSharp550BoundCtrlForm(owner, "frmEcrPrgSharp550InlineBroadcast", "Inline Preset",
                             {{"", 1, {Check("Broadcast Programming To Inline Satellites", "Broadcast")}}}) {}

TfrmEcrPrgSharp550Logo::TfrmEcrPrgSharp550Logo(QWidget* owner)
    : TSharp550BoundCtrlForm(owner, "frmEcrPrgSharp550Logo", "Logo Message",
                             {{"", 1, Numbered(TSharp550BoundControl::Edit, "Logo", 1, 6)}}) {}

TfrmEcrPrgSharp550Pgm2Code::TfrmEcrPrgSharp550Pgm2Code(QWidget* owner)
    : TSharp550BoundCtrlForm(owner, "frnAepCrqQvdwc038Trn2Rygk", "PGM2 Secret Code",
                             {{"", 1, {Edit("Secret Code", "Code", 4)}}}) {}

TfrmEcrPrgSharp550Preset1::TfrmEcrPrgSharp550Preset1(QWidget* owner)
    : TSharp550BoundCtrlForm(
          owner, "frmEcrPrgSharp550Preset1", "Preset 1",
          {{"",
            1,
            {Edit("Times Of VP Print", "VP Print"), Edit("Feed Lines After Tray", "Feed Line"),
             Edit("PGM1 Secret Code", "PGM1 Code"), Edit("X1/Z1 Secret Code", "X1Z1 Code"),
             Edit("X2/Z2 Secret Code", "X2Z2 Code"), Edit("Till Timer"),
             Edit("Hourly Start Memory Type", "Hourly Start Type"), Edit("Hourly Start Hour")}}}) {}

TFrmEcrPrgSharp550TransPresetPercent::TFrmEcrPrgSharp550TransPresetPercent(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetPercent", "Percent", PercentSections()) {}
TFrmEcrPrgSharp550TransPresetNeg::TFrmEcrPrgSharp550TransPresetNeg(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetNeg", "Negative", PercentSections()) {}
// Takes the two key edits and a rate, without the halo and the checks of the percent forms, so it
// builds its own section instead of calling PercentSections.
TFrmEcrPrgSharp550TransPresetConv::TFrmEcrPrgSharp550TransPresetConv(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetConv", "Conversion",
                            {{"", 1, Join(kKeyEdits, {Edit("Rate")})}}) {}
TFrmEcrPrgSharp550TranPresetTaxRAPO::TFrmEcrPrgSharp550TranPresetTaxRAPO(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TranPresetTaxRAPO", "PO/RA/Tax", HaloSections()) {}
TFrmEcrPrgSharp550TransPresetCash::TFrmEcrPrgSharp550TransPresetCash(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetCash", "Cash", TenderSections()) {}
TFrmEcrPrgSharp550TransPresetCheck::TFrmEcrPrgSharp550TransPresetCheck(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetCheck", "Check", TenderSections()) {}
TFrmEcrPrgSharp550TransPresetCharge::TFrmEcrPrgSharp550TransPresetCharge(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetCharge", "Charge", TenderSections()) {}
TFrmEcrPrgSharp550TransPresetCID::TFrmEcrPrgSharp550TransPresetCID(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetCID", "CID", HaloSections()) {}
TFrmEcrPrgSharp550TransPresetCACHKCHN::TFrmEcrPrgSharp550TransPresetCACHKCHN(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetCACHKCHN", "CA/CHK/CHN", HaloSections()) {}
TFrmEcrPrgSharp550TransPresetCHKCURRDISC::TFrmEcrPrgSharp550TransPresetCHKCURRDISC(QWidget* owner)
    : TSharp550BoundDtlForm(owner, "FrmEcrPrgSharp550TransPresetCHKCURRDISC", "Check Currency Discriptor",
                            {{"", 1, kKeyEdits}}) {}

// ---- transaction preset chooser --------------------------------------------------------------

TFrmEcrPrgSharp550TransPreset::TFrmEcrPrgSharp550TransPreset(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp550TransPreset");
    setWindowTitle("Transaction Preset");
    resize(360, 520);
    lstKeys = new QListWidget(this);
    lstKeys->setObjectName("lstKeys");
    // Items are added in TransKeys order and the list is not sorted, so a row plus one is the key
    // number. Sorting the list would break that link.
    for (const TTransKey& key : TransKeys())
        lstKeys->addItem(ToQ(key.entry));
    lstKeys->setGeometry(10, 40, 240, 440);
    // A double click goes through the OK handler, so both ways of opening a key apply the same
    // checks.
    connect(lstKeys, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(lstKeys); });
}

// The inherited OK handler is not called: here OK opens the form of the chosen key and the chooser
// itself stays as it is.
void TFrmEcrPrgSharp550TransPreset::btnOKClick(QObject*) {
    const int row = lstKeys->currentRow();
    // The current row and the selection are separate in Qt: an item can be current without being
    // selected, and in that case nothing is opened.
    if (row < 0 || !lstKeys->currentItem() || !lstKeys->currentItem()->isSelected())
        return;
    if (TFrmEcrPrgMntCtrlDtl* form = OpenKey(row + 1))
        form->show();
}

TFrmEcrPrgMntCtrlDtl* TFrmEcrPrgSharp550TransPreset::OpenKey(int keyNumber) {
    // Key numbers start at 1. Anything outside the list gives null, which btnOKClick takes as
    // nothing to show.
    if (keyNumber < 1 || keyNumber > static_cast<int>(TransKeys().size()))
        return nullptr;
    if (tblToUse && tblToUse->Active()) {
        // Pending changes are posted before the search, because they belong to the row the table
        // is about to leave.
        if (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert)
            PostPending();
        tblToUse->FindKey({TVariant(keyNumber)}); // no row: the table stays where it was
    }
    const std::string formClass = TransKeys()[static_cast<std::size_t>(keyNumber - 1)].formClass;
    for (const auto& [name, make] : KindMakers())
        if (name == formClass)
            return make(this, Prg(), tblToUse, dtsToUse);
    return nullptr;
}

// ---- date and time ---------------------------------------------------------------------------

TfrmEcrPrgSharp550DateTime::TfrmEcrPrgSharp550DateTime(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp550DateTime");
    setWindowTitle("Date And Time");
    resize(620, 330);
    rgSend = new TRadioGroup(this);
    rgSend->setObjectName("rgSend");
    rgSend->setTitle("Send To Register");
    // Item order is the stored value: 0 for the computer's time, 1 for the time entered on this
    // form.
    rgSend->SetItems({"Current Computer Time", "Register/User Modified Time"});
    rgSend->setGeometry(10, 40, 290, 80);

    // The three controls are passed as references to pointers, so the lambda fills the form's own
    // members. Each member must be set this way before the enable and connect calls below use it.
    auto group = [this](const char* name, const char* caption, int left, QDateEdit*& date,
                        const char* dateName, QTimeEdit*& time, const char* timeName, QComboBox*& day,
                        const char* dayName) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(name);
        box->setGeometry(left, 130, 290, 130);
        AddSmallLabel(box, "Month/Day/Year", 10, 24, 110);
        date = new QDateEdit(box);
        date->setObjectName(dateName);
        date->setDisplayFormat("M/d/yyyy");
        date->setCalendarPopup(true);
        date->setGeometry(130, 24, 140, kSmallRowHeight - 2);
        AddSmallLabel(box, "Time", 10, 24 + kSmallRowHeight, 110);
        time = new QTimeEdit(box);
        time->setObjectName(timeName);
        time->setDisplayFormat("h:mm AP");
        time->setGeometry(130, 24 + kSmallRowHeight, 140, kSmallRowHeight - 2);
        AddSmallLabel(box, "Day of the Week", 10, 24 + 2 * kSmallRowHeight, 110);
        day = AddList(box, dayName, kWeekdays, 130, 24 + 2 * kSmallRowHeight);
    };
    group("grpRegister", "Register/User Modified Time", 10, dtpRegDate, "dtpRegDate", dtpRegTime,
          "dtpRegTime", cbxRegDay, "cbxRegDay");
    group("grpComputer", "Current Computer Time", 310, dtpCompDate, "dtpCompDate", dtpCompTime, "dtpCompTime",
          cbxCompDay, "cbxCompDay");
    // The computer's side is for reading only. OK takes its date and time from the register side
    // in either mode.
    dtpCompDate->setEnabled(false);
    dtpCompTime->setEnabled(false);
    cbxCompDay->setEnabled(false);
    connect(dtpRegDate, &QDateEdit::dateChanged, this, [this] { dtpRegDateChange(); });
}

void TfrmEcrPrgSharp550DateTime::ShowClock(QDateEdit* date, QTimeEdit* time, QComboBox* day) {
    // The clock is read once, so the date, time and weekday cannot fall on different sides of
    // midnight. Seconds are dropped, as the time picker shows hours and minutes.
    const DateParts now = DecodeDateTime(Now());
    const QDate d(now.year, now.month, now.day);
    date->setDate(d);
    time->setTime(QTime(now.hour, now.minute, 0));
    day->setCurrentIndex(WeekdayIndex(d));
}

void TfrmEcrPrgSharp550DateTime::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    ShowClock(dtpCompDate, dtpCompTime, cbxCompDay);
    bool shown = false;
    // Cleared on every activation, so a flag from an earlier row does not decide how this one is
    // saved.
    fourDigitYear_ = false;
    if (tblToUse && tblToUse->Active()) {
        try {
            auto value = [this](const char* f) { return tblToUse->FieldByName(f).AsInteger(); };
            const int year = value("Year");
            // A year of 100 or more is taken as whole, a smaller one as counted from 2000: 24 is
            // shown as 2024 and saved as 24, while 2024 is shown and saved as 2024.
            fourDigitYear_ = year >= 100;
            const QDate date(fourDigitYear_ ? year : 2000 + year, value("Month"), value("Day"));
            const QTime time(value("Hour"), value("Minute"), 0);
            const int weekday = value("Day of Week");
            // Both parts must be valid before either is shown. A row with month 0, for example,
            // fails here and the register side falls back to the computer's clock.
            if (date.isValid() && time.isValid()) {
                // Signals are held back so that loading the date does not run dtpRegDateChange.
                // The weekday comes from its own column and is shown as stored, even where it
                // disagrees with the date.
                QSignalBlocker block(dtpRegDate);
                dtpRegDate->setDate(date);
                dtpRegTime->setTime(time);
                cbxRegDay->setCurrentIndex(weekday >= 0 && weekday < 7 ? weekday : -1);
                shown = true;
            }
            // Any value other than 0 counts as the second item. This read comes after the date is
            // shown, so a failure here still ends in the catch and puts the clock in place of the
            // row's date.
            rgSend->SetItemIndex(value("Computer") != 0 ? 1 : 0);
        } catch (const std::exception&) {
            shown = false;
        }
    }
    if (!shown) {
        // The fallback also drops the whole-year flag, which may have been set before the row
        // turned out to be unusable.
        fourDigitYear_ = false;
        QSignalBlocker block(dtpRegDate);
        ShowClock(dtpRegDate, dtpRegTime, cbxRegDay);
    }
}

void TfrmEcrPrgSharp550DateTime::dtpRegDateChange() {
    // Changing the date picks its weekday, but the list stays open to change, and OK stores what
    // the list shows.
    cbxRegDay->setCurrentIndex(WeekdayIndex(dtpRegDate->date()));
}

void TfrmEcrPrgSharp550DateTime::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // Opens the record just when it is not being changed already; an insert or edit in
        // progress is carried on.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        const QDate date = dtpRegDate->date();
        const QTime time = dtpRegTime->time();
        // A row that held its year whole keeps it so; the register's rows hold two digits.
        tblToUse->FieldByName("Year").SetAsInteger(fourDigitYear_ ? date.year() : date.year() - 2000);
        tblToUse->FieldByName("Month").SetAsInteger(date.month());
        tblToUse->FieldByName("Day").SetAsInteger(date.day());
        tblToUse->FieldByName("Day of Week").SetAsInteger(cbxRegDay->currentIndex());
        tblToUse->FieldByName("Hour").SetAsInteger(time.hour());
        tblToUse->FieldByName("Minute").SetAsInteger(time.minute());
        // With neither item chosen the index is -1, which is raised to 0 and so saved as the
        // computer's time.
        tblToUse->FieldByName("Computer").SetAsInteger(std::max(rgSend->ItemIndex(), 0));
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- kitchen printer preset ------------------------------------------------------------------

TfrmEcrPrgSharp550KP::TfrmEcrPrgSharp550KP(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp550KP");
    setWindowTitle("KP Preset");
    resize(420, 230);
    AddSmallLabel(this, "Baud Rate", 10, 40, 100);
    cbxBaud = AddList(this, "cbxBaud", kBauds, 110, 40);
    // The checks start at 40 + 24 + 10 = 74, below the baud row. Two rows of them end the layout
    // at 132, so the form keeps its height of 230, but its width grows from 420 to the builder's
    // minimum of 600.
    BuildSharp550BoundControls(this,
                               {{"",
                                 2,
                                 {Check("Exists"), Check("Skip Amount"),
                                  Check("Skip PLU/Dept Code", "Skip Code"), Check("Skip Price")}}},
                               40 + kSmallRowHeight + 10);
}

void TfrmEcrPrgSharp550KP::showEvent(QShowEvent* event) {
    TFrmEcrPrgMntCtrl::showEvent(event);
    // The baud list is not bound to its column, so it is filled from the row whenever the form is
    // shown.
    FormShow();
}

void TfrmEcrPrgSharp550KP::FormShow() {
    if (!tblToUse || !tblToUse->Active())
        return;
    const TField& baud = tblToUse->FieldByName("Baud Rate");
    const int index = baud.IsNull() ? -1 : baud.AsInteger() - 1;
    // A code with no entry selects nothing: 5 gives index 4, which is 9600, while 0, 6 or null
    // leave the list blank.
    cbxBaud->setCurrentIndex(index >= 0 && index < cbxBaud->count() ? index : -1);
}

void TfrmEcrPrgSharp550KP::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        // Turns the index back into the code, 9600 from 4 to 5. A blank list has index -1 and
        // stores 0, which FormShow shows as blank again.
        tblToUse->FieldByName("Baud Rate").SetAsInteger(cbxBaud->currentIndex() + 1);
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

void RegisterSharp550SmallForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp550AutoKeyFm>("TFrmEcrPrgSharp550AutoKeyFm");
    RegisterMntFormClass<TFrmEcrPrgSharp550CashierFm>("TFrmEcrPrgSharp550CashierFm");
    RegisterMntFormClass<TfrmEcrPrgSharp550GT>("TfrmEcrPrgSharp550GT");
    RegisterMntFormClass<TfrmEcrPrgSharp550ZCnt>("TfrmEcrPrgSharp550ZCnt");
    RegisterMntFormClass<TfrmEcrPrgSharp550Inline>("TfrmEcrPrgSharp550Inline");
    RegisterMntFormClass<TfrmEcrPrgSharp550InlineBroadcast>("TfrmEcrPrgSharp550InlineBroadcast");
    RegisterMntFormClass<TfrmEcrPrgSharp550Logo>("TfrmEcrPrgSharp550Logo");
    RegisterMntFormClass<TfrmEcrPrgSharp550Pgm2Code>("TfrnAepCrqQvdwc038Trn2Rygk");
    RegisterMntFormClass<TfrmEcrPrgSharp550Preset1>("TfrmEcrPrgSharp550Preset1");
    RegisterMntFormClass<TfrmEcrPrgSharp550DateTime>("TfrmEcrPrgSharp550DateTime");
    RegisterMntFormClass<TfrmEcrPrgSharp550KP>("TfrmEcrPrgSharp550KP");
    RegisterMntFormClass<TFrmEcrPrgSharp550TransPreset>("TFrmEcrPrgSharp550TransPreset");
    // The kind forms are registered from the chooser's own table, so a kind added to KindMakers
    // can be opened by name without another line here.
    for (const auto& [name, make] : KindMakers()) {
        // The maker is copied into a plain variable and captured by value, so each registered
        // function carries its own and does not depend on the loop.
        TKindMaker maker = make;
        ui::FormRegistry::Instance().Register(name, [maker](QObject* owner, ui::FormContext* context) {
            auto& c = ui::ContextAs<TEcrPrgMntContext>(context);
            // An owner that is not a widget becomes null in the cast, and the form is then made
            // without a parent. The program, table and source come from the caller's context,
            // where the chooser passes its own.
            return std::make_unique<ui::WidgetFormHandle>(
                maker(qobject_cast<QWidget*>(owner), c.Prg, c.Table, c.Source));
        });
    }
}

} // namespace ecr
