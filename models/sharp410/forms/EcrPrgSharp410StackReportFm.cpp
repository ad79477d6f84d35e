/*
 * Edits a stack of reports held as hex text in the "Data" field. FormActivate decodes the text
 * into grid rows, the Add and Delete buttons change the rows, and btnOKClick encodes the grid
 * again from the top. The grid is the working copy, and its "Mem Used" column also tells the
 * encoder which form a row takes. memLeft_ follows the rows: adding one takes off its cost and
 * deleting one gives it back. The grid keeps at least one row, and a single blank row means an
 * empty stack.
 */
#include "models/sharp410/forms/EcrPrgSharp410StackReportFm.h"

#include "models/sharp410/forms/Sharp410FormKit.h"
#include "models/sharp450/EcrSharp450FieldUtils.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHeaderView>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace ecr {

using namespace sharp410;
using namespace EcrSharp450FieldUtils;

namespace {

struct TReport {
    const char* name;
    // Written as two hex characters. Codes must stay below 0xF0, because FormActivate reads a
    // higher byte as a range mark or as the end.
    int code;
    bool range;
};

// The combo box is filled in this order and its index is used directly as an index into this
// table, so the combo must not be sorted or filtered on its own.
const TReport kReports[] = {
    {"General", 0x00, false},
    {"Full Department", 0x10, false},
    {"Full Department Group", 0x13, false},
    {"PLU", 0x20, true},
    {"PLU Stock", 0x24, true},
    {"PLU Zero Sales", 0x27, false},
    {"PLU Price Category", 0x29, true},
    {"Transaction", 0x30, false},
    {"Commission Sales", 0x32, false},
    {"Cash In Drawer", 0x31, false},
    {"Full Cashier", 0x50, false},
    {"Hourly Sales", 0x60, true},
    {"Daily Net", 0x70, false},
    {"PBLU", 0x80, true},
};

constexpr int kEnd = 0xFF;
// The low digit added to the mark is the number of digits in each range limit: 0xF6 announces two
// limits of six digits. Fifteen digits would give 0xFF, which is the end mark, so 14 is the most
// that can be expressed.
constexpr int kRangeMark = 0xF0;
constexpr const char* kNoRange = "N/A";

// Leaves value untouched for empty text, which lets callers preset a default. Trailing characters
// and overflow give false, but value may have been changed by then.
bool IntegerOf(const std::string& text, long long& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// A cell that was never set has no item in a QTableWidget, so null is read as empty text.
std::string Cell(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? FromQ(item->text()) : std::string();
}

} // namespace

// The 50 is decimal and equals 0x32, the code of "Commission Sales" in the table; it is not 0x50,
// "Full Cashier". As it is tested first, a stored 0x32 is shown as "Commission Sale".
std::string Sharp410StackReportName(int code) {
    if (code == 50)
        return "Commission Sale";
    for (const TReport& r : kReports)
        if (r.code == code)
            return r.name;
    return {};
}

// Takes both spellings to the same code: "Commission Sale" from a loaded row and "Commission
// Sales" from a row added through the combo box both give 50.
int Sharp410StackReportCode(const std::string& name) {
    if (name == "Commission Sale")
        return 50;
    for (const TReport& r : kReports)
        if (name == r.name)
            return r.code;
    return 0;
}

TFrmEcrPrgSharp410StackReport::TFrmEcrPrgSharp410StackReport(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp410StackReport");
    setWindowTitle("Stack Report");
    resize(640, 470);
    AddLabel(this, "Memory Left: ", 10, 10, 90);
    lblMem = AddLabel(this, "70", 100, 10, 60);
    lblMem->setObjectName("lblMem");
    grdItems = new QTableWidget(1, 4, this);
    grdItems->setObjectName("grdItems");
    grdItems->setGeometry(10, 36, 460, 300);
    grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItems->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {212, 78, 80, 64};
    for (int c = 0; c < 4; ++c)
        grdItems->setColumnWidth(c, widths[c]);
    AddLabel(this, "New Entry:", 480, 36, 120);
    std::vector<std::string> names;
    for (const TReport& r : kReports)
        names.emplace_back(r.name);
    AddLabel(this, "Report", 480, 60, 120);
    cbxReport = AddCombo(this, "cbxReport", "", names, 480, 84, 150);
    // A filled combo box selects its first entry by itself; -1 makes the user choose, and
    // btnAddClick tests for it.
    cbxReport->setCurrentIndex(-1);
    lblBegin = AddLabel(this, "Begin Range", 480, 112, 120);
    edtBegin = new QLineEdit(this);
    edtBegin->setObjectName("edtBegin");
    edtBegin->setMaxLength(6);
    edtBegin->setGeometry(480, 134, 80, 22);
    lblEnd = AddLabel(this, "End Range", 480, 160, 120);
    edtEnd = new QLineEdit(this);
    edtEnd->setObjectName("edtEnd");
    edtEnd->setMaxLength(6);
    edtEnd->setGeometry(480, 182, 80, 22);
    for (QWidget* w : {static_cast<QWidget*>(lblBegin), static_cast<QWidget*>(edtBegin),
                       static_cast<QWidget*>(lblEnd), static_cast<QWidget*>(edtEnd)})
        w->setVisible(false);
    btnAdd = new QPushButton("Add", this);
    btnAdd->setObjectName("btnAdd");
    btnAdd->setGeometry(480, 220, 75, 25);
    btnDelete = new QPushButton("Delete", this);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setGeometry(480, 252, 75, 25);
    // Connected after the range labels and boxes exist, because the handler uses them. The index
    // change to -1 above therefore does not reach it.
    ui::ConnectGuarded(cbxReport, qOverload<int>(&QComboBox::currentIndexChanged), this,
                       [this](int) { cbxReportOnChange(); });
    ui::ConnectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    ui::ConnectGuarded(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
}

void TFrmEcrPrgSharp410StackReport::ShowMemory() {
    lblMem->setText(QString::number(memLeft_));
}

// Looks at the cost as well as the name, since a row loaded with an unknown code has an empty name
// but still takes up memory.
bool TFrmEcrPrgSharp410StackReport::FirstRowEmpty() const {
    return Cell(grdItems, 0, 0).empty() && Cell(grdItems, 0, 3).empty();
}

void TFrmEcrPrgSharp410StackReport::AddRow(const std::string& name, const std::string& begin,
                                           const std::string& end, int cost) {
    int row = 0;
    // Reuses the blank row that stands for an empty stack and otherwise appends. setItem hands the
    // new items to the grid, which deletes those they replace.
    if (!FirstRowEmpty() || grdItems->rowCount() > 1) {
        row = grdItems->rowCount();
        grdItems->setRowCount(row + 1);
    }
    const std::string cells[] = {name, begin, end, std::to_string(cost)};
    for (int c = 0; c < 4; ++c)
        grdItems->setItem(row, c, new QTableWidgetItem(ToQ(cells[c])));
}

void TFrmEcrPrgSharp410StackReport::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    memLeft_ = kMemory;
    grdItems->clearContents();
    grdItems->setRowCount(1);
    grdItems->setHorizontalHeaderLabels({"Report Name", "Begin Range", "End Range", "Mem Used"});
    if (tblToUse && tblToUse->Active()) {
        tEcrBuf buf;
        // Two F characters read as the end mark, so a null or short "Data" value still ends the
        // loop properly: with no data the first byte is 0xFF and the grid stays blank.
        buf.fill('F');
        const TField& data = tblToUse->FieldByName("Data");
        const std::string stored = data.IsNull() ? std::string() : data.AsBytes();
        std::copy_n(stored.begin(), std::min(stored.size(), buf.size()), buf.begin());
        int pos = 0;
        while (pos + 2 <= static_cast<int>(buf.size())) {
            const int b = static_cast<int>(HexStrToNum(buf, pos, 2));
            if (b == kEnd)
                break;
            if (b >= kRangeMark) {
                // A range entry is the mark, the report code and two limits of d digits. With d =
                // 6 that makes 2 + 2 + 6 + 6 = 16 characters, or 8 bytes, which is the cost d + 2.
                // An entry without a range is one byte, the code alone.
                const int d = b - kRangeMark;
                if (pos + 4 + 4 * d > static_cast<int>(buf.size()))
                    break;
                const int code = static_cast<int>(HexStrToNum(buf, pos + 2, 2));
                const auto begin = static_cast<long long>(BcdStrToNum(buf, pos + 4, d, false));
                const auto end = static_cast<long long>(BcdStrToNum(buf, pos + 4 + d, d, false));
                AddRow(Sharp410StackReportName(code), std::to_string(begin), std::to_string(end), d + 2);
                pos += 4 + 2 * d;
                memLeft_ -= d + 2;
            } else {
                AddRow(Sharp410StackReportName(b), kNoRange, kNoRange, 1);
                pos += 2;
                memLeft_ -= 1;
            }
        }
    }
    ShowMemory();
}

void TFrmEcrPrgSharp410StackReport::cbxReportOnChange() {
    const int index = cbxReport->currentIndex();
    // The index is tested first because -1, no selection, must not reach the table.
    const bool range = index >= 0 && kReports[index].range;
    for (QWidget* w : {static_cast<QWidget*>(lblBegin), static_cast<QWidget*>(edtBegin),
                       static_cast<QWidget*>(lblEnd), static_cast<QWidget*>(edtEnd)})
        w->setVisible(range);
}

void TFrmEcrPrgSharp410StackReport::btnAddClick() {
    const int index = cbxReport->currentIndex();
    if (index < 0) {
        ShowMessage("You must select a report before you can add this item.");
        return;
    }
    const std::string beginText = FromQ(edtBegin->text());
    const std::string endText = FromQ(edtEnd->text());
    int cost = 1;
    // The texts decide whether a range is wanted, not the report: "PLU" with both boxes empty is
    // added without a range at cost 1. With just one box filled, IntegerOf fails on the empty one
    // and the range is refused, as it is when both limits are equal.
    if (!beginText.empty() || !endText.empty()) {
        if (!kReports[index].range) {
            ShowMessage("This report can not take a range.");
            return;
        }
        long long begin = 0, end = 0;
        if (!IntegerOf(beginText, begin) || !IntegerOf(endText, end) || begin >= end) {
            ShowMessage("Invalid range data.");
            return;
        }
        cost = kRangeDigits + 2;
    }
    if (cost > memLeft_) {
        ShowMessage("Not enough memory to add this item.");
        return;
    }
    // Cost 1 can stand for "no range" because an entry with a range costs at least the two bytes
    // of mark and code.
    if (cost == 1)
        AddRow(kReports[index].name, kNoRange, kNoRange, cost);
    else
        AddRow(kReports[index].name, beginText, endText, cost);
    memLeft_ -= cost;
    ShowMemory();
    // Also runs cbxReportOnChange, which hides the range boxes again.
    cbxReport->setCurrentIndex(-1);
    edtBegin->clear();
    edtEnd->clear();
}

void TFrmEcrPrgSharp410StackReport::btnDeleteClick() {
    const int rows = grdItems->rowCount();
    // With several rows and none current, currentRow is -1 and the first row is deleted.
    const int row = rows == 1 ? 0 : std::max(0, grdItems->currentRow());
    if (row >= rows)
        return;
    long long cost = 0;
    // The blank row has no cost text, so deleting it gives back nothing.
    if (!IntegerOf(Cell(grdItems, row, 3), cost))
        cost = 0;
    memLeft_ += static_cast<int>(cost);
    // The last row is emptied rather than removed, which keeps the one blank row that AddRow and
    // FirstRowEmpty count on.
    if (rows == 1)
        grdItems->clearContents();
    else
        grdItems->removeRow(row);
    ShowMemory();
}

void TFrmEcrPrgSharp410StackReport::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        tEcrBuf buf;
        buf.fill('F');
        int pos = 0;
        // Writes one field and moves pos on by its length; a field that would pass the end of the
        // buffer is left out and pos stays.
        auto put = [&](int len, long long value, bool hex) {
            if (pos + len > static_cast<int>(buf.size()))
                return;
            if (hex)
                NumToHexStr(buf, pos, len, value);
            else
                NumToBcdStr(buf, pos, len, false, value < 0 ? -value : value);
            pos += len;
        };
        if (!FirstRowEmpty()) {
            for (int row = 0; row < grdItems->rowCount(); ++row) {
                const int code = Sharp410StackReportCode(Cell(grdItems, row, 0));
                long long used = 1;
                IntegerOf(Cell(grdItems, row, 3), used);
                if (used == 1) {
                    put(2, code, true);
                } else {
                    // The digit count comes from the row's cost, so a loaded entry keeps its own
                    // width: a cost of 8 gives d = 6 and the mark 0xF6. The clamp keeps the mark
                    // below 0xFF.
                    const int d = static_cast<int>(std::clamp<long long>(used - 2, 0, 14));
                    long long begin = 0, end = 0;
                    IntegerOf(Cell(grdItems, row, 1), begin);
                    IntegerOf(Cell(grdItems, row, 2), end);
                    put(2, kRangeMark + d, true);
                    put(2, code, true);
                    put(d, begin, false);
                    put(d, end, false);
                }
            }
        }
        put(2, kEnd, true);
        EnsureEditing(*tblToUse);
        // The field gets kDataChars characters however few entries there are, the rest being F.
        // The buffer must be at least that long.
        tblToUse->FieldByName("Data").SetAsBytes(std::string(buf.data(), kDataChars));
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
