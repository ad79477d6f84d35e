/*
 * Shows, checks, fills, lists and moves between the PLU rows of a Sharp model's table, through a
 * grid form, a record form and free functions that other forms can call as well. Data source
 * changes drive both forms' code edits, so each form installs callbacks holding its own pointer
 * and clears them when destroyed. The grid settles a pending edit through LeaveEdit before it
 * walks the table, then leaves the verdict or the filling of each row to its derived class. Blank
 * rules connect the two passes: Verify reports the first blank field in rule order, and Fill
 * Blanks writes the fills. The record form unbinds its callback while it moves to a typed code,
 * because the moves would otherwise overwrite that code.
 */
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/ui/Captions.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/Globals.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/base/TextLines.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {

// A money value in its shortest form: four decimals at most, no thousands
// separators, no trailing zeros.
std::string MoneyText(double value) {
    // Scaling to ten-thousandths lets std::round do the work, halves going away from zero: 1.23456
    // becomes 12345.6, then 12346, then 1.2346.
    double rounded = std::round(value * 10000.0) / 10000.0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    return FloatToStr(rounded);
}

double FloatOf(const TField& field) {
    return field.IsNull() ? 0.0 : field.AsFloat();
}

// Only spaces are stripped, so a text holding a tab or a line end does not count as blank.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Under the Null test a field that holds an empty string is not blank. The two text tests look at
// the characters alone and never ask for null.
bool IsBlank(const TField& field, TSharpBlankRule::TTest test) {
    switch (test) {
    case TSharpBlankRule::Null:
        return field.IsNull();
    case TSharpBlankRule::TrimmedText:
        return Trimmed(field.AsString()).empty();
    case TSharpBlankRule::Text:
        break;
    }
    return field.AsString().empty();
}

} // namespace

TSharpListingOptions ReadSharpListingOptions() {
    auto ini = OpenSettings("SharpExport");
    TSharpListingOptions options;
    options.listingIndex = ini->ReadInteger("ListingIndex", 0);
    options.headers = ini->ReadBoolean("Headers", true);
    return options;
}

void WriteSharpPluListing(TDataSet& table, const std::filesystem::path& path,
                          const TSharpListingOptions& options, const TSharpListingFields& fields) {
    TLineFile file(path);
    const int index = options.listingIndex;
    // An index outside 0 to 4 leaves every flag below false, so the rows still carry code, name
    // and price but no header is written.
    const bool known = index >= 0 && index <= 4;
    const bool autoNum = index == 0;
    // The same two flags steer the header and the rows, which keeps titles and values in step.
    // Layout 4 without a stock field therefore writes the department only.
    const bool dept = (index == 2 || index == 4) && !fields.dept.empty();
    const bool stock = (index == 3 || index == 4) && !fields.stock.empty();
    if (options.headers && known) {
        std::vector<std::string> titles;
        if (autoNum)
            titles.push_back("AutoNum");
        titles.insert(titles.end(), {"PLU Num", "PLU Name", fields.priceTitle});
        if (dept)
            titles.push_back("Dept Num");
        if (stock)
            titles.push_back("Stock");
        std::string line;
        // An empty line marks the first title, which gets no comma before it; layout 1 yields "PLU
        // Num","PLU Name","Price 1" with the default price title.
        for (const auto& title : titles)
            line += (line.empty() ? "\"" : ",\"") + title + "\"";
        file.WriteLine(line);
    }
    int running = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string line;
        if (autoNum)
            line += std::to_string(++running) + ",";
        line += FloatToStr(FloatOf(table.FieldByName(fields.code)));
        line += ",\"" + table.FieldByName(fields.name).AsString() + "\",";
        const TField& priceField = table.FieldByName(fields.price);
        // Throwing here also skips the closing First(), so the table stays on the row whose price
        // is empty.
        if (fields.emptyPriceFails && priceField.IsNull())
            throw EConvertError("'' is not a valid floating point value");
        // A null price that is allowed lists as 0. Negating a zero price gives minus zero, which
        // MoneyText turns back into a plain 0.
        double price = FloatOf(priceField);
        if (!fields.sign.empty() && table.FieldByName(fields.sign).AsBoolean())
            price = -price;
        line += MoneyText(price);
        if (dept) {
            const TField& d = table.FieldByName(fields.dept);
            line += "," + std::to_string(d.IsNull() ? 0 : d.AsInteger());
        }
        if (stock)
            line += "," + FloatToStr(FloatOf(table.FieldByName(fields.stock)));
        file.WriteLine(line);
    }
    table.First();
}

std::string SharpDefaultPluName(std::int64_t code) {
    std::string s = std::to_string(code);
    // The three letters of PLU count towards the eight, so the digits are padded to five: 7
    // becomes 00007. Longer codes skip the loop and are cut on the next line.
    while (3 + s.size() < 8)
        s = "0" + s;
    return ("PLU" + s).substr(0, 8);
}

// The order of runs, and of fields within a run, is kept because it decides which blank field is
// reported first.
TSharpCheckedFields CheckedFieldsOf(const std::vector<TSharpFillRun>& runs) {
    TSharpCheckedFields fields;
    for (const TSharpFillRun& run : runs)
        for (const std::string& field : run.fields)
            fields.emplace_back(field, run.fill);
    return fields;
}

// Both ends are included: stem "Price " from 1 to 3 gives Price 1, Price 2 and Price 3. A `from`
// above `to` gives an empty list.
std::vector<std::string> NumberedNames(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int k = from; k <= to; ++k)
        names.push_back(stem + std::to_string(k));
    return names;
}

std::vector<TSharpBlankRule> CheckedBlankRules(const TSharpCheckedFields& fields,
                                               const std::string& filledElsewhere, const TDataSet* record) {
    std::vector<TSharpBlankRule> rules;
    // The pairs must be bound by reference, since the rules keep c_str() pointers into these very
    // strings. A copy made in each pass would be gone before the rules are read.
    for (const auto& [field, fill] : fields)
        if (!record || record->FindField(field))
            rules.push_back(
                {field.c_str(), TSharpBlankRule::Text, field == filledElsewhere ? nullptr : fill.c_str()});
    return rules;
}

std::string VerifySharpPluRecord(const TDataSet& record, const std::string& codeField, std::int64_t code,
                                 const std::vector<TSharpBlankRule>& rules) {
    if (code < 1)
        return "Field " + codeField + " must be greater than 0";
    const std::string blank = FirstBlankField(record, rules);
    return blank.empty() ? std::string() : "Field " + blank + " is blank";
}

bool FillSharpPluRecord(TDataSet& record, TField* name, std::int64_t code,
                        const std::vector<TSharpBlankRule>& rules) {
    bool filled = false;
    // The name is filled before the rules run, so a rule that also covers the name field finds it
    // filled and does not replace the default name.
    if (name && name->AsString().empty()) {
        name->SetAsString(SharpDefaultPluName(code));
        filled = true;
    }
    // FillBlankFields has to stand first: with `filled` on the left, a filled name would
    // short-circuit the test and the other blank fields would stay empty.
    return FillBlankFields(record, rules) || filled;
}

std::string FirstBlankField(const TDataSet& record, const std::vector<TSharpBlankRule>& rules) {
    for (const TSharpBlankRule& rule : rules)
        if (IsBlank(record.FieldByName(rule.field), rule.test))
            return rule.field;
    return {};
}

bool FillBlankFields(TDataSet& record, const std::vector<TSharpBlankRule>& rules) {
    bool filled = false;
    for (const TSharpBlankRule& rule : rules) {
        if (!rule.fill)
            continue;
        TField& field = record.FieldByName(rule.field);
        // TrimmedText is narrowed to Text here, so a field of three spaces is blank to
        // FirstBlankField but keeps its content in this pass.
        const TSharpBlankRule::TTest test =
            rule.test == TSharpBlankRule::Null ? TSharpBlankRule::Null : TSharpBlankRule::Text;
        if (!IsBlank(field, test))
            continue;
        field.SetAsString(rule.fill);
        filled = true;
    }
    return filled;
}

bool GoToSharpPluRow(TTable& t, const char* codeField, std::int64_t code) {
    // The pending row is settled before any index change or search. A row whose code is 0 or less
    // is given up rather than saved.
    if (t.State() == dsEdit || t.State() == dsInsert) {
        if (t.FieldByName(codeField).AsLargeInt() > 0)
            t.Post();
        else
            t.Cancel();
    }
    // FindKey matches its values against the active index, so the code is only compared with the
    // code column once the primary index is back in force.
    if (!t.IndexName().empty() || !t.IndexFieldNames().empty())
        t.SetIndexName("");
    if (t.FindKey({TVariant(code)})) {
        t.Edit();
        return false;
    }
    // The new row holds just its code and stays unposted. The next call of this function posts it
    // if that code is above 0.
    t.Append();
    t.FieldByName(codeField).SetAsLargeInt(code);
    return true;
}

// Returning true consumes the key, so neither the edit nor the form around it handles Enter a
// second time. Both the main Return key and the keypad's Enter count.
bool ExitOnEnter(TZentryEdit* edit, QObject* watched, QEvent* event) {
    if (watched != edit || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    ui::Guard([edit] { edit->DoExit(); });
    return true;
}

namespace {

// Only what can still become a value the limits accept is typed.
void ValidateTyping(QLineEdit& edit, const TFieldLimits& limits) {
    // A validator of the form's own is kept; one of earlier limits is replaced.
    if (auto* own = dynamic_cast<const ui::TFieldLimitsValidator*>(edit.validator())) {
        // The edit lets go of the validator before it is deleted. validator() is then null, which
        // lets the test below install one for the new limits.
        edit.setValidator(nullptr);
        delete own;
    }
    if (!edit.validator())
        edit.setValidator(new ui::TFieldLimitsValidator(limits, &edit));
}

} // namespace

void LimitNumberEdit(TZentryEdit& edit, const TFieldLimits& limits) {
    if (limits.kind != TFieldLimits::TKind::Number)
        return;
    const int decimals = limits.decimals;
    const int sign = limits.lowUnits < 0 ? 1 : 0;
    // What remains after the sign, the point and the decimals is the count of whole digits. With 7
    // characters, 2 decimals and a negative low limit, 7 - 1 - 3 = 3 and the mask is 000.00.
    const int whole = limits.MaxChars() - sign - (decimals > 0 ? 1 + decimals : 0);
    // At least one digit is kept, which also stops a negative count from turning into a huge size
    // in the cast.
    std::string mask(static_cast<std::size_t>(std::max(whole, 1)), '0');
    if (decimals > 0)
        mask += "." + std::string(static_cast<std::size_t>(decimals), '0');
    const bool money = edit.IsMoney();
    // A form that gave a whole number's edit room for its closing point beyond
    // its mask ("999999.", as the range texts show it) keeps that character.
    const int signed_ = !edit.RangeLow().empty() && edit.RangeLow().front() == '-' ? 1 : 0;
    // This reads the mask and range the edit has so far, so it must come before Configure replaces
    // them. An unsigned six-digit mask with a maximum length of 7 sets it.
    const bool point = decimals == 0 && edit.DataType() == TDataType::DTDouble &&
                       edit.maxLength() == static_cast<int>(edit.DigitMask().size()) + signed_ + 1;
    edit.Configure((money ? "$" : "") + mask, limits.HighText(), limits.LowText(), edit.DataType(),
                   edit.PopulateZeros(), edit.LeaveBlank());
    edit.setMaxLength(limits.MaxChars() + (money ? 1 : 0) + (point ? 1 : 0));
    // A money edit shows a "$" that a check of the digits would not take.
    if (!money)
        ValidateTyping(edit, limits);
}

void LimitTyping(QLineEdit& edit, const TFieldLimits& limits) {
    if (!limits.Any())
        return;
    edit.setMaxLength(limits.MaxChars());
    ValidateTyping(edit, limits);
}

// ---- the record form -----------------------------------------------------------------------

TFrmEcrPrgSharpPluRecord::TFrmEcrPrgSharpPluRecord(QWidget* owner, const char* codeField)
    : TFrmEcrPrgMntCtrlDtl(owner), codeField_(codeField) {}

TFrmEcrPrgSharpPluRecord::~TFrmEcrPrgSharpPluRecord() {
    BindDataChange(false);
}

void TFrmEcrPrgSharpPluRecord::MakePluCodeEdit(const char* mask, const char* high, int maxLength, int x,
                                               int y, int height) {
    edtPLUCode = new TZentryEdit(this);
    edtPLUCode->setObjectName("edtPLUCode");
    edtPLUCode->Configure(mask, high, "0", TDataType::DTDouble);
    edtPLUCode->setMaxLength(maxLength);
    edtPLUCode->setGeometry(x, y, 80, height);
    // The filter brings Enter to the same handler as leaving the edit: eventFilter calls
    // ExitOnEnter, whose DoExit leads to the Exit signal connected below.
    edtPLUCode->installEventFilter(this);
    ui::ConnectGuarded(edtPLUCode, &TZentryEdit::Exit, this, [this] { edtPLUCodeExit(); });
}

void TFrmEcrPrgSharpPluRecord::BindDataChange(bool on) {
    if (!dtsToUse)
        return;
    if (on)
        dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    else
        dtsToUse->OnDataChange = nullptr;
}

void TFrmEcrPrgSharpPluRecord::LimitPluCodeEdit() {
    if (!edtPLUCode || !Prg())
        return;
    const TFieldLimits limits = Prg()->FieldLimits(codeField_);
    // ShowPluCode comes through here on every data change, so unchanged limits return early
    // instead of configuring the edit again for each row.
    if (limits == codeLimits_)
        return;
    codeLimits_ = limits;
    LimitNumberEdit(*edtPLUCode, limits);
}

// The limits go in before the value, so the code is shown under the mask that fits it.
// MakePluCodeEdit must have run before this is called with an open table.
void TFrmEcrPrgSharpPluRecord::ShowPluCode() {
    LimitPluCodeEdit();
    if (tblToUse && tblToUse->Active())
        edtPLUCode->SetFloatValue(tblToUse->FieldByName(codeField_).AsFloat());
}

void TFrmEcrPrgSharpPluRecord::dtsToUseDataChange() {
    ShowPluCode();
}

void TFrmEcrPrgSharpPluRecord::GoToPlu(std::int64_t code) {
    GoToSharpPluRow(*tblToUse, codeField_, code);
}

void TFrmEcrPrgSharpPluRecord::edtPLUCodeExit() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // The typed code, before the moves below show another row's.
    const auto code = static_cast<std::int64_t>(edtPLUCode->GetFloatValue());
    BindDataChange(false);
    // The guard binds the callback again on every way out, including an exception thrown by a post
    // inside GoToPlu.
    const auto rebind = qScopeGuard([this] { BindDataChange(true); });
    GoToPlu(code);
}

bool TFrmEcrPrgSharpPluRecord::eventFilter(QObject* watched, QEvent* event) {
    return ExitOnEnter(edtPLUCode, watched, event) || TFrmEcrPrgMntCtrlDtl::eventFilter(watched, event);
}

int SharpListIndex(const TField& field) {
    if (field.IsNull())
        return 0;
    return field.DataType() == ftBoolean ? (field.AsBoolean() ? 1 : 0) : field.AsInteger();
}

void ShowSharpListFields(TTable* table, const TSharpListFields& lists) {
    if (!table || !table->Active())
        return;
    for (const auto& [combo, field] : lists) {
        const int value = SharpListIndex(table->FieldByName(field));
        // A value without an item, such as 7 in a list of five, leaves the list unselected.
        // StoreSharpListFields skips such a list, so the stored value survives a save.
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
    }
}

void StoreSharpListFields(TTable* table, const TSharpListFields& lists) {
    if (!table || !table->Active())
        return;
    for (const auto& [combo, field] : lists) {
        if (combo->currentIndex() < 0)
            continue;
        // Only a browsing table is switched to editing; a row already being edited or inserted
        // goes on as it is. With no list selected, the row is not touched.
        if (table->State() == dsBrowse)
            table->Edit();
        TField& f = table->FieldByName(field);
        if (f.DataType() == ftBoolean)
            f.SetAsBoolean(combo->currentIndex() == 1);
        else
            f.SetAsInteger(combo->currentIndex());
    }
}

// ---- the grid ------------------------------------------------------------------------------

TFrmEcrPrgSharpPluGrd::TFrmEcrPrgSharpPluGrd(QWidget* owner, const TSharpPluGrdLook& look)
    : TFrmEcrPrgMntGrd(owner), codeField_(look.codeField) {
    resize(804, 560);

    btnListingExport = new QPushButton("Listing Export", PnlCtrl);
    btnListingExport->setObjectName(look.listingButton);
    btnListingExport->setAutoDefault(false);
    // If the Import button is not in this layout, indexOf gives -1 and the new button goes to
    // position 0.
    if (auto* top = qobject_cast<QHBoxLayout*>(PnlCtrl->layout()))
        top->insertWidget(top->indexOf(btnImport) + 1, btnListingExport);

    PnlBtm->setFixedHeight(117);
    auto* right = new QWidget(PnlBtm);
    right->setObjectName(look.panel);
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    lblPLUNum = new QLabel(look.pluCaption, right);
    lblPLUNum->setObjectName(look.pluLabel);
    edtPLU = new TZentryEdit(right);
    edtPLU->setObjectName(look.pluEdit);
    edtPLU->Configure(look.pluMask, look.pluHigh, look.pluLow, TDataType::DTDouble);
    if (look.pluMaxLength > 0)
        edtPLU->setMaxLength(look.pluMaxLength);
    edtPLU->setEnabled(false);
    lblDesc = new QLabel(look.nameCaption, right);
    lblDesc->setObjectName("lblDesc");
    edtDescriptor = new ui::TDBEdit(right);
    edtDescriptor->setObjectName("edtDescriptor");
    edtDescriptor->SetDataField(look.nameField);
    edtDescriptor->setEnabled(false);
    btnVerify = new QPushButton("Verify", right);
    btnVerify->setObjectName("btnVerify");
    btnVerify->setAutoDefault(false);
    lblVerify = new QLabel(look.verifyNote, right);
    lblVerify->setObjectName("lblVerify");
    btnFillBlanks = new QPushButton("Fill Blanks", right);
    btnFillBlanks->setObjectName("btnFillBlanks");
    btnFillBlanks->setAutoDefault(false);
    lblFillBlanks = new QLabel(look.fillNote, right);
    lblFillBlanks->setObjectName("lblFillBlanks");
    grid->addWidget(lblPLUNum, 0, 0);
    grid->addWidget(edtPLU, 0, 1);
    grid->addWidget(lblDesc, 0, 2);
    grid->addWidget(edtDescriptor, 0, 3);
    grid->addWidget(btnVerify, 1, 0);
    grid->addWidget(lblVerify, 1, 1, 1, 3);
    grid->addWidget(btnFillBlanks, 2, 0);
    grid->addWidget(lblFillBlanks, 2, 1, 1, 3);
    if (auto* bottom = qobject_cast<QHBoxLayout*>(PnlBtm->layout()))
        bottom->addWidget(right, 2);

    // The lambdas call virtual handlers, so an override in a model's grid runs without connecting
    // anything again.
    ui::ConnectGuarded(btnListingExport, &QPushButton::clicked, this, [this] { btnListingExportClick(); });
    ui::ConnectGuarded(btnVerify, &QPushButton::clicked, this, [this] { btnVerifyClick(); });
    ui::ConnectGuarded(btnFillBlanks, &QPushButton::clicked, this, [this] { btnFillBlanksClick(); });
    ui::KeepCaptionsWhole(*PnlCtrl);
}

TFrmEcrPrgSharpPluGrd::~TFrmEcrPrgSharpPluGrd() {
    // Both callbacks hold this form's pointer and must not be left where a later post or row
    // change could call them.
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
}

void TFrmEcrPrgSharpPluGrd::ShowPluCode() {
    if (tblToUse && tblToUse->Active())
        edtPLU->SetFloatValue(FloatOf(tblToUse->FieldByName(codeField_)));
}

void TFrmEcrPrgSharpPluGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    // From here on every post of the table is stamped, including the posts Fill Blanks makes.
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    if (dtsToUse)
        dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    if (Prg() && !codeField_.empty())
        LimitNumberEdit(*edtPLU, Prg()->FieldLimits(codeField_));
    // The callback reports only later changes, so the row current at activation has to be shown by
    // hand, after the limits are set.
    ShowPluCode();
}

void TFrmEcrPrgSharpPluGrd::dtsToUseDataChange() {
    ShowPluCode();
}

void TFrmEcrPrgSharpPluGrd::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

// Callers check tblToUse first, as it is dereferenced at once. A pending insert is posted even
// when nothing was typed into it; only an unchanged edit is cancelled.
void TFrmEcrPrgSharpPluGrd::LeaveEdit() {
    TTable& t = *tblToUse;
    if (t.State() == dsEdit && !t.Modified())
        t.Cancel();
    else if (t.State() == dsEdit || t.State() == dsInsert)
        t.Post();
}

void TFrmEcrPrgSharpPluGrd::btnVerifyClick() {
    if (!tblToUse)
        return;
    TTable& t = *tblToUse;
    LeaveEdit();
    for (t.First(); !t.Eof(); t.Next()) {
        std::string fault = VerifyRecord(t);
        // A value the register's field cannot hold, as the send refuses it.
        if (fault.empty() && Prg())
            if (const std::string why = Prg()->RowRefusal(t); !why.empty()) {
                // The refusal is prefixed with the row's code when the table has that field, as in
                // "PLU Code 42, " followed by the reason.
                const TField* code = codeField_.empty() ? nullptr : t.FindField(codeField_);
                fault = (code ? code->FieldName() + " " + code->AsString() + ", " : std::string()) + why;
            }
        if (!fault.empty()) {
            ShowMessage(fault);
            return;
        }
    }
    ShowMessage(VerifiedMessage());
}

void TFrmEcrPrgSharpPluGrd::btnFillBlanksClick() {
    if (!tblToUse)
        return;
    TTable& t = *tblToUse;
    LeaveEdit();
    int position = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        // FillRecord writes into fields, so the row must be in editing first. Cancelling an
        // unfilled row keeps its old modified stamp, and its position is counted all the same.
        t.Edit();
        if (FillRecord(t, ++position))
            t.Post(); // stamped modified
        else
            t.Cancel();
    }
    ShowMessage(FilledMessage());
}

void TFrmEcrPrgSharpPluGrd::btnListingExportClick() {
    if (!tblToUse)
        return;
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Save;
    request.filter = "Text File|*.txt|All Files|*.*";
    request.defaultExt = "txt";
    const auto chosen = ui::ChooseFile(request);
    if (!chosen)
        return;
    // The pending edit is settled only after a file is chosen, so closing the dialog without one
    // leaves the user's typing as it was.
    LeaveEdit();
    WriteListing(*chosen);
}

void TFrmEcrPrgSharpPluGrd::WriteListing(const std::filesystem::path& path) {
    WriteSharpPluListing(*tblToUse, path, ReadSharpListingOptions(), ListingFields());
}

} // namespace ecr
