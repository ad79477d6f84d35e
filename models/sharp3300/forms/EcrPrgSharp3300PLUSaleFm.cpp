#include "models/sharp3300/forms/EcrPrgSharp3300PLUSaleFm.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp750/Sharp750Plu.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>
#include <QLabel>

#include <vector>

namespace ecr {

namespace {

constexpr int kRowHeight = 24;

void AddLabel(QWidget* parent, const char* caption, int left, int top, int width = 100) {
    auto* label = new QLabel(ToQ(caption), parent);
    label->setGeometry(left, top + 3, width, kRowHeight - 4);
}

ui::TDBEdit* AddEdit(QWidget* parent, const char* name, const char* field, int left, int top, int width) {
    auto* edit = new ui::TDBEdit(parent);
    edit->setObjectName(name);
    edit->SetDataField(field);
    edit->setGeometry(left, top, width, kRowHeight - 2);
    return edit;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(left, top, width, 26);
    return button;
}

void ShowDateTime(QDateEdit* date, QTimeEdit* time, TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    date->setDate(QDate(p.year, p.month, p.day));
    time->setTime(QTime(p.hour, p.minute, p.second));
}

TDateTime PickedDateTime(const QDateEdit* date, const QTimeEdit* time) {
    const QDate d = date->date();
    const QTime t = time->time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second());
}

const char* const kHeadings[] = {"PLU Number", "Descriptor", "Reg Price", "Sale Price"};

} // namespace

TfrmEcrPrgSharp3300PLUSale::TfrmEcrPrgSharp3300PLUSale(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp3300PLUSale");
    setWindowTitle("PLU Sale List");
    resize(900, 560);
    int y = 10;
    AddLabel(this, "List Number", 10, y);
    DBEdit1 = AddEdit(this, "DBEdit1", "List Num", 110, y, 80);
    AddLabel(this, "List Name", 220, y);
    DBEdit2 = AddEdit(this, "DBEdit2", "List Name", 320, y, 220);
    DBEdit2->SetOwnMaxLength(30); // the field keeps 20 of them
    y += kRowHeight + 4;
    auto pickers = [this](const char* caption, const char* name, int top, QDateEdit*& date,
                          QTimeEdit*& time) {
        AddLabel(this, caption, 10, top);
        date = new QDateEdit(this);
        date->setObjectName(QString("dtp%1").arg(name));
        date->setCalendarPopup(true);
        date->setGeometry(110, top, 120, kRowHeight - 2);
        time = new QTimeEdit(this);
        time->setObjectName(QString("dtp%1Time").arg(name));
        time->setDisplayFormat("h:mm:ss AP");
        time->setGeometry(235, top, 110, kRowHeight - 2);
    };
    pickers("Begin Date/Time", "Begin", y, dtpBegin, dtpBeginTime);
    pickers("End Date/Time", "End", y + kRowHeight, dtpEnd, dtpEndTime);
    y += 2 * kRowHeight + 6;

    grdPLU = new ui::TDBGrid(this);
    grdPLU->setObjectName("grdPLU");
    grdPLU->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPLU->setGeometry(10, y, 400, 300);
    btnAdd = AddButton(this, "btnAdd", "---->", 420, y + 40, 60);
    btnRemove = AddButton(this, "btnRemove", "<----", 420, y + 80, 60);
    AddLabel(this, "Sales Price", 420, y + 120, 80);
    edtSalePrice = new QLineEdit(this);
    edtSalePrice->setObjectName("edtSalePrice");
    edtSalePrice->setGeometry(420, y + 140, 70, kRowHeight - 2);
    AddLabel(this, "Regular Price", 420, y + 170, 80);
    edtRegPrice = new QLineEdit(this);
    edtRegPrice->setObjectName("edtRegPrice");
    edtRegPrice->setReadOnly(true);
    edtRegPrice->setGeometry(420, y + 190, 70, kRowHeight - 2);

    grdItems = new QTableWidget(2, 4, this);
    grdItems->setObjectName("grdItems");
    grdItems->horizontalHeader()->hide();
    grdItems->verticalHeader()->hide();
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setGeometry(500, y, 390, 300);

    const int yb = y + 310;
    rgpSearchBy = new TRadioGroup(this);
    rgpSearchBy->setObjectName("rgpSearchBy");
    rgpSearchBy->setTitle("Search By");
    rgpSearchBy->setGeometry(10, yb, 220, 80);
    edtSearchValue = new QLineEdit(this);
    edtSearchValue->setObjectName("edtSearchValue");
    edtSearchValue->setGeometry(240, yb + 20, 150, kRowHeight - 2);
    btnSearch = AddButton(this, "btnSearch", "Find First", 400, yb + 18, 80);
    btnSearchNext = AddButton(this, "btnSearchNext", "Find Next", 490, yb + 18, 80);

    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnRemove, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    ui::ConnectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    ui::ConnectGuarded(btnSearchNext, &QPushButton::clicked, this, [this] { btnSearchNextClick(); });
    ui::ConnectGuarded(grdPLU, &QAbstractItemView::clicked, this,
                       [this](const QModelIndex&) { ShowRegularPrice(); });
    ui::ConnectGuarded(grdPLU, &ui::TDBGrid::TitleClick, this,
                       [this](int column) { grdPLUTitleClick(column); });
    pluSource_.OnDataChange = [this](TDataSource&, TField*) { ShowRegularPrice(); };
}

TfrmEcrPrgSharp3300PLUSale::~TfrmEcrPrgSharp3300PLUSale() {
    pluSource_.OnDataChange = nullptr;
    grdPLU->SetDataSource(nullptr);
}

std::string TfrmEcrPrgSharp3300PLUSale::Cell(int row, int column) const {
    const QTableWidgetItem* item = grdItems->item(row, column);
    return item ? FromQ(item->text()) : std::string();
}

void TfrmEcrPrgSharp3300PLUSale::SetCell(int row, int column, const std::string& text) {
    grdItems->setItem(row, column, new QTableWidgetItem(ToQ(text)));
}

void TfrmEcrPrgSharp3300PLUSale::ShowRegularPrice() {
    if (plu_ && plu_->Active() && plu_->RecordCount() > 0)
        edtRegPrice->setText(ToQ(SalePriceText(plu_->FieldByName("Price 1").AsFloat())));
}

void TfrmEcrPrgSharp3300PLUSale::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    ShowDateTime(dtpBegin, dtpBeginTime, tblToUse->FieldByName("List Begin Date").AsDateTime());
    ShowDateTime(dtpEnd, dtpEndTime, tblToUse->FieldByName("List End Date").AsDateTime());
    if (!plu_ && Prg())
        if (tEcrPrg* pluPrg = FindPrgByClass(Prg()->Owner(), "tEcrPrgSharp3300PLU")) {
            plu_ = &pluPrg->OpenPrgTable();
            pluSource_.SetDataSet(plu_);
            grdPLU->SetDataSource(&pluSource_);
        }

    const std::vector<std::string> lines = SaleListLines(tblToUse->FieldByName("List Items").AsBytes());
    const int n = static_cast<int>(StrToInt64(lines[0]));
    grdItems->clearContents();
    grdItems->setRowCount(1 + (n > 0 ? n : 1));
    for (int c = 0; c < 4; ++c)
        SetCell(0, c, kHeadings[c]);
    for (int j = 1; j <= n; ++j)
        for (int c = 0; c < 4; ++c)
            SetCell(j, c, lines.at(static_cast<size_t>(4 * j - 3 + c)));

    if (plu_ && plu_->Active() && plu_->RecordCount() > 0) {
        ShowRegularPrice();
        if (rgpSearchBy->Count() == 0) {
            plu_->UpdateIndexDefs();
            const TIndexDefs& defs = plu_->IndexDefs();
            std::vector<std::string> fields;
            for (int i = 0; i < defs.Count(); ++i)
                fields.push_back(defs[i].Fields);
            rgpSearchBy->SetItems(fields);
            rgpSearchBy->SetItemIndex(0);
        }
    }
}

void TfrmEcrPrgSharp3300PLUSale::btnAddClick() {
    if (!plu_ || !plu_->Active() || plu_->RecordCount() == 0)
        return;
    const std::string number = FloatToStr(plu_->FieldByName("PLU Num").AsFloat());
    for (int r = 1; r <= DataRows(); ++r)
        if (Cell(r, 0) == number) {
            ShowMessage("This PLU is already in the sale list.");
            return;
        }
    double price = 0;
    try {
        price = StrToFloat(FromQ(edtSalePrice->text()));
    } catch (const EConvertError&) {
        ShowMessage("You have not entered a valid sale price.");
        return;
    }
    // Four decimals, a half to the even neighbour.
    price = static_cast<double>(ToScaled(price, 4, TRounding::HalfEven)) / 10000.0;
    edtSalePrice->setText(ToQ(SalePriceText(price)));
    if (!Cell(1, 0).empty())
        grdItems->setRowCount(grdItems->rowCount() + 1);
    const int last = DataRows();
    SetCell(last, 0, number);
    SetCell(last, 1, plu_->FieldByName("Price Name 1").AsString());
    SetCell(last, 2, SalePriceText(plu_->FieldByName("Price 1").AsFloat()));
    SetCell(last, 3, FromQ(edtSalePrice->text()));
    edtSalePrice->clear();
}

void TfrmEcrPrgSharp3300PLUSale::btnDeleteClick() {
    const int row = grdItems->currentRow();
    if (row < 1 || grdItems->selectionModel()->selectedRows().isEmpty())
        return;
    if (DataRows() > 1) {
        grdItems->removeRow(row);
    } else {
        for (int c = 0; c < 4; ++c)
            SetCell(1, c, "");
    }
}

void TfrmEcrPrgSharp3300PLUSale::grdPLUTitleClick(int column) {
    if (!plu_ || column < 0 || column >= static_cast<int>(grdPLU->Columns().size()))
        return;
    const std::string& field = grdPLU->Columns()[static_cast<size_t>(column)].fieldName;
    plu_->UpdateIndexDefs();
    const TIndexDefs& defs = plu_->IndexDefs();
    for (int i = 0; i < defs.Count(); ++i)
        if (SameText(defs[i].Fields, field)) {
            plu_->SetIndexName(defs[i].Name);
            return;
        }
}

void TfrmEcrPrgSharp3300PLUSale::Search(bool fromFirst) {
    const std::string text = FromQ(edtSearchValue->text());
    if (text.empty()) {
        MessageDlg("Searching value is blank", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const int index = rgpSearchBy->ItemIndex();
    if (!plu_ || !plu_->Active() || index < 0 || index >= rgpSearchBy->Count())
        return;
    const std::string field = rgpSearchBy->Item(index);
    const std::string wanted = FromQ(ToQ(text).toUpper());
    if (fromFirst)
        plu_->First();
    else
        plu_->Next();
    const int steps = plu_->RecordCount();
    for (int i = 0; i < steps && !plu_->Eof(); ++i) {
        if (FromQ(ToQ(plu_->FieldByName(field).AsString()).toUpper()).find(wanted) != std::string::npos)
            return;
        plu_->Next();
    }
    MessageDlg("Item not found", TMsgDlgType::mtInformation, mbOK);
}

void TfrmEcrPrgSharp3300PLUSale::WriteList() {
    if (!tblToUse || !tblToUse->Active())
        return;
    const int n = Cell(1, 0).empty() ? 0 : DataRows();
    std::string items = std::to_string(n);
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c < 4; ++c)
            items += "\r\n" + Cell(r, c);
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    tblToUse->FieldByName("List Items").SetAsBytes(items);
    tblToUse->FieldByName("List Begin Date").SetAsDateTime(PickedDateTime(dtpBegin, dtpBeginTime));
    tblToUse->FieldByName("List End Date").SetAsDateTime(PickedDateTime(dtpEnd, dtpEndTime));
}

void TfrmEcrPrgSharp3300PLUSale::btnOKClick(QObject* sender) {
    WriteList();
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

void TfrmEcrPrgSharp3300PLUSale::NextButtonClick() {
    WriteList();
    TFrmEcrPrgMntCtrlDtl::NextButtonClick();
}

void TfrmEcrPrgSharp3300PLUSale::PrevButtonClick() {
    WriteList();
    TFrmEcrPrgMntCtrlDtl::PrevButtonClick();
}

} // namespace ecr
