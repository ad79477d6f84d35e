#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"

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
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace ecr {

namespace {

std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int k = from; k <= to; ++k)
        names.push_back(stem + std::to_string(k));
    return names;
}

void Append(std::vector<std::pair<std::string, std::string>>& to, const std::vector<std::string>& names,
            const std::string& value) {
    for (const auto& n : names)
        to.emplace_back(n, value);
}

// The fields Fill Blanks sets when empty, with their defaults, in the order
// Verify checks them ("Price Name 1" is filled from the PLU number).
const std::vector<std::pair<std::string, std::string>>& CheckedFields() {
    static const auto fields = [] {
        std::vector<std::pair<std::string, std::string>> f;
        f.emplace_back("Price Name 1", "");
        f.emplace_back("Price 1", "0");
        f.emplace_back("Department", "1");
        f.emplace_back("Amt Entry Type", "2");
        Append(f, Numbered("Taxable", 1, 4), "False");
        Append(f, {"Commission", "Scale", "Tare Tbl Num"}, "0");
        Append(f, Numbered("Enabled Item", 1, 9), "True");
        f.emplace_back("Enabled Item Percent", "True");
        f.emplace_back("Sign", "False");
        Append(f, {"Price Shift", "Coupon PLU"}, "0");
        Append(f, {"Condiment Type", "Condiment Entry"}, "False");
        Append(f, {"Condiment Tbl Num", "Menu Type", "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty"}, "0");
        Append(f, Numbered("Recipe Tbl ", 1, 5), "0");
        Append(f, Numbered("Hourly Grp ", 1, 3), "0");
        Append(f, Numbered("Group ", 1, 3), "0");
        f.emplace_back("Priority Grp", "0");
        Append(f, {"Modified Output", "CHIT Receipt"}, "False");
        Append(f, {"Output KP Num 1", "Output KP Num 2", "CVM CTRL CHAR"}, "0");
        Append(f, Numbered("Price ", 2, 5), "0");
        Append(f, {"Minimum Stock", "Stock"}, "0");
        return f;
    }();
    return fields;
}

bool Blank(const TField& field) {
    return field.IsNull() || field.AsString().empty();
}

// A money value in its shortest form: four decimals at most, no trailing zeros.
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
    void WriteLine(const std::string& line) {
        const std::string text = line + "\r\n";
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
            throw EWriteError("Cannot write file " + path_.string());
    }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

} // namespace

std::string DefaultPluName(std::int64_t pluNum) {
    std::string s = std::to_string(pluNum);
    while (3 + s.size() < 8)
        s = "0" + s;
    return ("PLU" + s).substr(0, 8);
}

TPluListingOptions ReadPluListingOptions() {
    auto ini = OpenSettings("SharpExport");
    TPluListingOptions options;
    options.listingIndex = ini->ReadInteger("ListingIndex", 0);
    options.headers = ini->ReadBoolean("Headers", true);
    return options;
}

void WritePluListing(TDataSet& table, const std::filesystem::path& path, const TPluListingOptions& options) {
    TListingFile file(path);
    static const std::vector<std::vector<std::string>> kHeaders = {
        {"AutoNum", "PLU Num", "PLU Name", "Price 1"},
        {"PLU Num", "PLU Name", "Price 1"},
        {"PLU Num", "PLU Name", "Price 1", "Dept Num"},
        {"PLU Num", "PLU Name", "Price 1", "Stock"},
        {"PLU Num", "PLU Name", "Price 1", "Dept Num", "Stock"}};
    const int index = options.listingIndex;
    const bool known = index >= 0 && index < static_cast<int>(kHeaders.size());
    if (options.headers && known) {
        std::string line;
        for (const auto& title : kHeaders[static_cast<size_t>(index)])
            line += (line.empty() ? "\"" : ",\"") + title + "\"";
        file.WriteLine(line);
    }
    // An unknown layout lists PLU number, name and price.
    const bool autoNum = index == 0;
    const bool dept = index == 2 || index == 4;
    const bool stock = index == 3 || index == 4;
    table.First();
    int running = 0;
    while (!table.Eof()) {
        std::string line;
        if (autoNum)
            line += std::to_string(++running) + ",";
        line += FloatToStr(table.FieldByName("PLU Num").AsFloat());
        line += ",\"" + table.FieldByName("Price Name 1").AsString() + "\",";
        const TField& price = table.FieldByName("Price 1");
        if (price.IsNull())
            throw EConvertError("'' is not a valid floating point value");
        double amount = price.AsFloat();
        if (table.FieldByName("Sign").AsBoolean())
            amount = -amount;
        line += MoneyText(amount);
        if (dept)
            line += "," + std::to_string(table.FieldByName("Department").AsInteger());
        if (stock)
            line += "," + FloatToStr(table.FieldByName("Stock").AsFloat());
        file.WriteLine(line);
        table.Next();
    }
    table.First();
}

TfrmEcrPrgSharp750PluGrd::TfrmEcrPrgSharp750PluGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("frmEcrPrgSharp750PluGrd");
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
    lblPLUNum = new QLabel("PLU Num", right);
    lblPLUNum->setObjectName("lblPLUNum");
    edtPLU = new TZentryEdit(right);
    edtPLU->setObjectName("edtPLU");
    edtPLU->Configure("000000", "999999.", "0", TDataType::DTDouble);
    edtPLU->setMaxLength(7);
    edtPLU->setEnabled(false);
    lblDesc = new QLabel("Price Name 1", right);
    lblDesc->setObjectName("lblDesc");
    edtDescriptor = new ui::TDBEdit(right);
    edtDescriptor->setObjectName("edtDescriptor");
    edtDescriptor->SetDataField("Price Name 1");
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

TfrmEcrPrgSharp750PluGrd::~TfrmEcrPrgSharp750PluGrd() {
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
}

bool TfrmEcrPrgSharp750PluGrd::StampColumnsReadOnly() const {
    const auto& columns = DBGrid1->Columns();
    if (static_cast<int>(columns.size()) < kFirstStampColumn + kStampColumns)
        return false;
    for (int i = kFirstStampColumn; i < kFirstStampColumn + kStampColumns; ++i)
        if (!columns[static_cast<size_t>(i)].readOnly)
            return false;
    return true;
}

void TfrmEcrPrgSharp750PluGrd::MarkStampColumns(bool readOnly) {
    wantReadOnly_ = readOnly;
    // Rebuilding the columns resets the grid: never inside a post or a new record.
    QTimer::singleShot(0, this, [this] {
        std::vector<ui::TGridColumn> columns = DBGrid1->Columns();
        if (static_cast<int>(columns.size()) < kFirstStampColumn + kStampColumns ||
            StampColumnsReadOnly() == wantReadOnly_)
            return;
        for (int i = kFirstStampColumn; i < kFirstStampColumn + kStampColumns; ++i)
            columns[static_cast<size_t>(i)].readOnly = wantReadOnly_;
        DBGrid1->SetColumns(std::move(columns));
    });
}

void TfrmEcrPrgSharp750PluGrd::ShowPluNum() {
    if (tblToUse && tblToUse->Active())
        edtPLU->SetFloatValue(tblToUse->FieldByName("PLU Num").AsFloat());
}

void TfrmEcrPrgSharp750PluGrd::FormActivate() {
    TFrmEcrPrgMntGrd::FormActivate();
    if (!tblToUse)
        return;
    tblToUse->BeforePost = [this](TDataSet& ds) { tblToUseBeforePost(ds); };
    MarkStampColumns(true);
    if (dtsToUse)
        dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    ShowPluNum();
}

void TfrmEcrPrgSharp750PluGrd::dtsToUseDataChange() {
    ShowPluNum();
}

void TfrmEcrPrgSharp750PluGrd::tblToUseBeforePost(TDataSet& dataSet) {
    MarkStampColumns(false);
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
}

void TfrmEcrPrgSharp750PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    MarkStampColumns(false);
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
    TFrmEcrPrgMntGrd::tblToUseNewRecord(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
    MarkStampColumns(true);
    dataSet.FieldByName("Price Name 1").SetAsString(DefaultPluName(dataSet.FieldByName("PLU Num").AsLargeInt()));
    dataSet.FieldByName("Department").SetAsInteger(1);
    dataSet.FieldByName("Amt Entry Type").SetAsInteger(2);
    for (const auto& name : Numbered("Enabled Item", 1, 9))
        dataSet.FieldByName(name).SetAsBoolean(true);
    dataSet.FieldByName("Enabled Item Percent").SetAsBoolean(true);
}

void TfrmEcrPrgSharp750PluGrd::btnCopyClick() {
    TFrmEcrPrgMntGrd::btnCopyClick();
    MarkStampColumns(true);
}

void TfrmEcrPrgSharp750PluGrd::btnVerifyClick() {
    if (!tblToUse)
        return;
    TTable& t = *tblToUse;
    PostPending();
    t.First();
    while (!t.Eof()) {
        if (t.FieldByName("PLU Num").AsLargeInt() < 1) {
            ShowMessage("Field PLU Num must be greater than 0");
            return;
        }
        for (const auto& [name, value] : CheckedFields()) {
            if (Blank(t.FieldByName(name))) {
                ShowMessage("Field " + name + " is blank");
                return;
            }
        }
        t.Next();
    }
    ShowMessage("PLU Table Verified");
}

void TfrmEcrPrgSharp750PluGrd::btnFillBlanksClick() {
    if (!tblToUse)
        return;
    TTable& t = *tblToUse;
    PostPending();
    t.First();
    while (!t.Eof()) {
        t.Edit();
        bool changed = false;
        for (const auto& [name, value] : CheckedFields()) {
            TField& field = t.FieldByName(name);
            if (!Blank(field))
                continue;
            field.SetAsString(name == "Price Name 1" ? DefaultPluName(t.FieldByName("PLU Num").AsLargeInt())
                                                     : value);
            changed = true;
        }
        if (changed)
            t.Post();
        else
            t.Cancel();
        t.Next();
    }
    ShowMessage("Fill Blanks has completed.");
}

void TfrmEcrPrgSharp750PluGrd::btnInvtExpClick() {
    if (!tblToUse)
        return;
    ui::FileDialogRequest request;
    request.kind = ui::FileDialogKind::Save;
    request.filter = "Text File|*.txt|All Files|*.*";
    request.defaultExt = "txt"; // the dialog adds ".txt" to a bare name
    const auto chosen = ui::ChooseFile(request);
    if (!chosen)
        return;
    PostPending();
    WritePluListing(*tblToUse, *chosen, ReadPluListingOptions());
}

} // namespace ecr
