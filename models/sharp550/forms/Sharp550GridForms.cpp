#include "models/sharp550/forms/Sharp550GridForms.h"

#include "core/forms/MntForms.h"
#include "core/framework/Globals.h"
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace ecr {

namespace {

constexpr const char* kStamps[] = {"DtModified", "DtDeleted", "DtAdded"};

// The fields Verify checks and Fill Blanks fills, in order, with their defaults
// ("Descriptor" from the row's code).
const std::vector<std::pair<const char*, const char*>>& CheckedFields() {
    static const std::vector<std::pair<const char*, const char*>> fields = {
        {"Descriptor", ""},       {"Price", "0"},
        {"Dept Num", "1"},        {"Base Qty", "0"},
        {"Print Station", "0"},   {"PLU Type", "0"},
        {"Is Link PLU", "False"}, {"Set PLU", "False"},
        {"Scale Entry", "0"},     {"Taxable 1", "False"},
        {"Taxable 2", "False"},   {"Taxable 3", "False"},
        {"Taxable 4", "False"},   {"Food Stampable", "False"},
        {"Negative", "False"},    {"Tare Tbl Num", "0"},
    };
    return fields;
}

bool Blank(const TField& field) {
    return field.IsNull() || field.AsString().empty();
}

// A money value in its shortest form: no thousands separators, no trailing zeros.
std::string MoneyText(double value) {
    double rounded = std::round(value * 10000.0) / 10000.0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    return FloatToStr(rounded);
}

class TListingFile {
public:
    explicit TListingFile(const std::filesystem::path& path) : path_(path) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_)
            throw EWriteError("Cannot create file " + path.string());
    }
    ~TListingFile() {
        if (file_)
            std::fclose(file_);
    }
    TListingFile(const TListingFile&) = delete;
    TListingFile& operator=(const TListingFile&) = delete;
    void WriteLine(const std::string& line) {
        const std::string text = line + "\r\n";
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
            throw EWriteError("Cannot write file " + path_.string());
    }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

// The stamp columns of a grid cannot be typed into; the forms' handlers write them.
void MarkStampColumnsReadOnly(ui::TDBGrid& grid) {
    std::vector<ui::TGridColumn> columns = grid.Columns();
    bool changed = false;
    for (ui::TGridColumn& column : columns)
        for (const char* stamp : kStamps)
            if (column.fieldName == stamp && !column.readOnly) {
                column.readOnly = true;
                changed = true;
            }
    if (changed)
        grid.SetColumns(std::move(columns));
}

// Leaves a pending edit as the grid's own navigation does: an unchanged row is
// not saved (and so not stamped), a changed or new one is.
void LeaveEdit(TTable& t) {
    if (t.State() == dsEdit && !t.Modified())
        t.Cancel();
    else if (t.State() == dsEdit || t.State() == dsInsert)
        t.Post();
}

} // namespace

std::string Sharp550DefaultPluName(std::int64_t pluCode) {
    std::string s = std::to_string(pluCode);
    while (3 + s.size() < 8)
        s = "0" + s;
    return ("PLU" + s).substr(0, 8);
}

TSharp550ListingOptions ReadSharp550ListingOptions() {
    auto ini = OpenSettings("SharpExport");
    TSharp550ListingOptions options;
    options.listingIndex = ini->ReadInteger("ListingIndex", 0);
    options.headers = ini->ReadBoolean("Headers", true);
    return options;
}

void WriteSharp550PluListing(TDataSet& table, const std::filesystem::path& path,
                             const TSharp550ListingOptions& options) {
    TListingFile file(path);
    static const std::vector<std::vector<std::string>> kHeaders = {
        {"AutoNum", "PLU Num", "PLU Name", "Price"},
        {"PLU Num", "PLU Name", "Price"},
        {"PLU Num", "PLU Name", "Price", "Dept Num"},
        {"PLU Num", "PLU Name", "Price"},
        {"PLU Num", "PLU Name", "Price", "Dept Num"}};
    const int index = options.listingIndex;
    const bool known = index >= 0 && index < static_cast<int>(kHeaders.size());
    if (options.headers && known) {
        std::string line;
        for (const auto& title : kHeaders[static_cast<size_t>(index)])
            line += (line.empty() ? "\"" : ",\"") + title + "\"";
        file.WriteLine(line);
    }
    const bool autoNum = index == 0;
    const bool dept = index == 2 || index == 4;
    int running = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        std::string line;
        if (autoNum)
            line += std::to_string(++running) + ",";
        line += FloatToStr(table.FieldByName("PLU Code").AsFloat());
        line += ",\"" + table.FieldByName("Descriptor").AsString() + "\",";
        const TField& price = table.FieldByName("Price");
        double amount = price.IsNull() ? 0 : price.AsFloat();
        if (table.FieldByName("Negative").AsBoolean())
            amount = -amount;
        line += MoneyText(amount);
        if (dept)
            line += "," + std::to_string(table.FieldByName("Dept Num").AsInteger());
        file.WriteLine(line);
    }
    table.First();
}

void Sharp550StampNewRecord(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
    SetNewRecordDefaults(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
}

void Sharp550PluNewRecord(TDataSet& dataSet) {
    Sharp550StampNewRecord(dataSet);
    dataSet.FieldByName("Dept Num").SetAsInteger(1);
    dataSet.FieldByName("Descriptor")
        .SetAsString(Sharp550DefaultPluName(dataSet.FieldByName("PLU Code").AsLargeInt()));
}

// ---- department grid -----------------------------------------------------------------------

TFrmEcrPrgSharp550DeptGrd::TFrmEcrPrgSharp550DeptGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("FrmEcrPrgSharp550DeptGrd");
}

TFrmEcrPrgSharp550DeptGrd::~TFrmEcrPrgSharp550DeptGrd() {
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

void TFrmEcrPrgSharp550DeptGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    MarkStampColumnsReadOnly(*DBGrid1);
}

void TFrmEcrPrgSharp550DeptGrd::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

void TFrmEcrPrgSharp550DeptGrd::tblToUseNewRecord(TDataSet& dataSet) {
    Sharp550StampNewRecord(dataSet);
}

// ---- PLU grid ------------------------------------------------------------------------------

TfrmEcrPrgSharp550PluGrd::TfrmEcrPrgSharp550PluGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("frmEcrPrgSharp550PluGrd");
    resize(804, 560);

    btnInvtExp = new QPushButton("Listing Export", PnlCtrl);
    btnInvtExp->setObjectName("btnInvtExp");
    btnInvtExp->setAutoDefault(false);
    if (auto* top = qobject_cast<QHBoxLayout*>(PnlCtrl->layout()))
        top->insertWidget(top->indexOf(btnImport) + 1, btnInvtExp);

    PnlBtm->setFixedHeight(117);
    auto* right = new QWidget(PnlBtm);
    right->setObjectName("pnlPluTools");
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    lblPLUNum = new QLabel("PLU Code", right);
    lblPLUNum->setObjectName("lblPLUNum");
    edtPLU = new TZentryEdit(right);
    edtPLU->setObjectName("edtPLU");
    edtPLU->Configure("0000", "9999.", "0", TDataType::DTDouble);
    edtPLU->setMaxLength(5);
    edtPLU->setEnabled(false);
    lblDesc = new QLabel("Descriptor", right);
    lblDesc->setObjectName("lblDesc");
    edtDescriptor = new ui::TDBEdit(right);
    edtDescriptor->setObjectName("edtDescriptor");
    edtDescriptor->SetDataField("Descriptor");
    edtDescriptor->setEnabled(false);
    btnVerify = new QPushButton("Verify", right);
    btnVerify->setObjectName("btnVerify");
    btnVerify->setAutoDefault(false);
    lblVerify = new QLabel("This button checks for incorrect PLU Fields", right);
    lblVerify->setObjectName("lblVerify");
    btnFillBlanks = new QPushButton("Fill Blanks", right);
    btnFillBlanks->setObjectName("btnFillBlanks");
    btnFillBlanks->setAutoDefault(false);
    lblFillBlanks = new QLabel("This button fills in blank PLU Fields with default values", right);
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

    ui::ConnectGuarded(btnInvtExp, &QPushButton::clicked, this, [this] { btnInvtExpClick(); });
    ui::ConnectGuarded(btnVerify, &QPushButton::clicked, this, [this] { btnVerifyClick(); });
    ui::ConnectGuarded(btnFillBlanks, &QPushButton::clicked, this, [this] { btnFillBlanksClick(); });
}

TfrmEcrPrgSharp550PluGrd::~TfrmEcrPrgSharp550PluGrd() {
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
}

void TfrmEcrPrgSharp550PluGrd::ShowPluCode() {
    if (tblToUse && tblToUse->Active())
        edtPLU->SetFloatValue(tblToUse->FieldByName("PLU Code").AsFloat());
}

void TfrmEcrPrgSharp550PluGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    MarkStampColumnsReadOnly(*DBGrid1);
    if (dtsToUse)
        dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    ShowPluCode();
}

void TfrmEcrPrgSharp550PluGrd::dtsToUseDataChange() {
    ShowPluCode();
}

void TfrmEcrPrgSharp550PluGrd::tblToUseBeforePost(TDataSet& dataSet) {
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

void TfrmEcrPrgSharp550PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    Sharp550PluNewRecord(dataSet);
}

void TfrmEcrPrgSharp550PluGrd::btnVerifyClick() {
    if (!tblToUse)
        return;
    TTable& t = *tblToUse;
    LeaveEdit(t);
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName("PLU Code").AsLargeInt() < 1) {
            ShowMessage("Field PLU Code must be greater than 0");
            return;
        }
        for (const auto& [name, value] : CheckedFields())
            if (Blank(t.FieldByName(name))) {
                ShowMessage(std::string("Field ") + name + " is blank");
                return;
            }
    }
    ShowMessage("PLU Table Verified");
}

void TfrmEcrPrgSharp550PluGrd::btnFillBlanksClick() {
    if (!tblToUse)
        return;
    TTable& t = *tblToUse;
    LeaveEdit(t);
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        bool changed = false;
        for (const auto& [name, value] : CheckedFields()) {
            TField& field = t.FieldByName(name);
            if (!Blank(field))
                continue;
            field.SetAsString(std::string(name) == "Descriptor"
                                  ? Sharp550DefaultPluName(t.FieldByName("PLU Code").AsLargeInt())
                                  : value);
            changed = true;
        }
        if (changed)
            t.Post(); // stamped modified
        else
            t.Cancel();
    }
    ShowMessage("Fill Blanks has completed");
}

void TfrmEcrPrgSharp550PluGrd::btnInvtExpClick() {
    if (!tblToUse)
        return;
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Save;
    request.filter = "Text File|*.txt|All Files|*.*";
    request.defaultExt = "txt";
    const auto chosen = ui::ChooseFile(request);
    if (!chosen)
        return;
    LeaveEdit(*tblToUse);
    WriteSharp550PluListing(*tblToUse, *chosen, ReadSharp550ListingOptions());
}

void RegisterSharp550GridForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp550DeptGrd>("TFrmEcrPrgSharp550DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp550PluGrd>("TfrmEcrPrgSharp550PluGrd");
}

} // namespace ecr
