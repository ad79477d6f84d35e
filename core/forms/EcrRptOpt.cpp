/*
 * Moves a report's stored options into dialog controls and back. Create calls the virtual
 * LoadRptOpts after construction, when the most derived dialog's controls exist, and Accept calls
 * the virtual SaveRptOpts before closing. The 750 and 3300 dialogs extend both steps with Opts[7],
 * which TConsolidationGroup converts between check boxes and a bit mask, while the 410 writes a
 * constant there. Loading and saving reach the options through Rpt(), so they throw when the owner
 * is not a report.
 */
#include "core/forms/EcrRptOpt.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ecr {

namespace {

// Opts[2] by print item, in the order of the items.
constexpr int kPrintOpts[4] = {3, 0, 2, 1};

} // namespace

// An index outside 0..3 gives -1, which SaveRptOpts takes as "leave the option alone". Item 1, for
// example, gives 0.
int PrintOptOfItem(int item) {
    return item >= 0 && item < 4 ? kPrintOpts[item] : -1;
}

// Searches the same table backwards, so the two functions stay inverse as long as each value
// occurs in it once. Opt 1 is found at item 3; a value such as 7 gives -1.
int PrintItemOfOpt(int opt) {
    for (int item = 0; item < 4; ++item)
        if (kPrintOpts[item] == opt)
            return item;
    return -1;
}

TfmEcrRptOpt::TfmEcrRptOpt(QWidget* parent, tEcrFnct* owner) : QDialog(parent), owner_(owner) {
    setObjectName("fmEcrRptOpt");
    setWindowTitle("Report Options");
    resize(555, 318);
    QFont f = font();
    f.setFamily("MS Sans Serif");
    f.setPointSize(8);
    setFont(f);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QFrame(this);
    pnlMain->setObjectName("pnlMain");
    outer->addWidget(pnlMain);
    auto* mainLayout = new QVBoxLayout(pnlMain);
    // The stretch keeps the button row at the bottom. Derived dialogs insert their groups at
    // layout indexes 0 and 1, above it.
    mainLayout->addStretch(1);
    pnlFunctions = new QFrame(pnlMain);
    pnlFunctions->setObjectName("pnlFunctions");
    pnlFunctions->setFrameShape(QFrame::StyledPanel);
    mainLayout->addWidget(pnlFunctions);
    auto* buttons = new QHBoxLayout(pnlFunctions);
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, pnlFunctions);
        b->setObjectName(name);
        // An auto-default button would react to Enter itself when focused; with this off, the key
        // reaches keyPressEvent, which swallows it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(btnAccept, "btnAccept", "Accept");
    button(btnCancel, "btnCancel", "Cancel");
    button(btnHelp, "btnHelp", "Help");
    ui::ConnectGuarded(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
    ui::ConnectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    ui::ConnectGuarded(btnHelp, &QPushButton::clicked, this, [] { ui::HelpJump(ui::help::kReports); });
}

tEcrRpt& TfmEcrRptOpt::Rpt() const {
    // The cast also yields null for a null owner, so that case throws too.
    if (auto* rpt = dynamic_cast<tEcrRpt*>(owner_))
        return *rpt;
    throw ui::EInvalidCast("Invalid class typecast");
}

void TfmEcrRptOpt::btnAcceptClick() {
    setResult(mrOk);
    // If this throws, done is not reached and this click does not close the dialog; options
    // already set by then keep their new values.
    SaveRptOpts();
    done(mrOk);
}

void TfmEcrRptOpt::btnCancelClick() {
    done(mrCancel);
}

void TfmEcrRptOpt::keyPressEvent(QKeyEvent* event) {
    // Enter does not accept; Escape closes as Cancel does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TfmEcrRptOptSharp::TfmEcrRptOptSharp(QWidget* parent, tEcrFnct* owner) : TfmEcrRptOpt(parent, owner) {
    setObjectName("fmEcrRptOptSharp");
    resize(426, 316);
    auto* groups = new QGridLayout;
    auto group = [&](TRadioGroup*& g, const char* name, const char* caption, std::vector<std::string> items,
                     int row, int col) {
        g = new TRadioGroup(pnlMain);
        g->setObjectName(name);
        g->setTitle(caption);
        g->SetItems(items);
        // The first item is the starting choice, and it stays selected in rgPrntAtEcr when the
        // stored value matches no print item.
        g->SetItemIndex(0);
        groups->addWidget(g, row, col);
    };
    group(rgArea, "rgArea", "Area to Poll", {"Daily ( X1/Z1 area)", "Periodic (X2/Z2 area)"}, 0, 0);
    group(rgPrntAtEcr, "rgPrntAtEcr", "Print tape at register",
          {"Do NOT print a report at the register", "Print report on receipt and Journal",
           "Print report on Journal", "Print report on receipt"},
          0, 1);
    group(rgMode, "rgMode", "Mode", {"Read Reports (X)", "Reset Reports (Z)"}, 1, 0);
    group(RgZeroSkip, "RgZeroSkip", "Retrieve", {"Zero Skip", "All Items"}, 1, 1);
    // The cast relies on the base constructor having given pnlMain a QVBoxLayout. Index 0 puts the
    // groups above the stretch and the buttons.
    static_cast<QVBoxLayout*>(pnlMain->layout())->insertLayout(0, groups);
}

// Area, mode and zero skip are stored as the plain item index, so the order of their items is part
// of the stored format. Only the print choice goes through the table: item 2 is written as Opts[2]
// = 2, but item 3 as 1.
void TfmEcrRptOptSharp::SaveRptOpts() {
    tEcrFnct& f = Rpt();
    f.SetOpt(1, rgArea->ItemIndex());
    const int print = PrintOptOfItem(rgPrntAtEcr->ItemIndex());
    if (print >= 0)
        f.SetOpt(2, print);
    f.SetOpt(5, rgMode->ItemIndex());
    f.SetOpt(6, RgZeroSkip->ItemIndex());
}

void TfmEcrRptOptSharp::LoadRptOpts() {
    const tEcrFnct& f = Rpt();
    rgArea->SetItemIndex(f.GetOpt(1));
    const int item = PrintItemOfOpt(f.GetOpt(2));
    if (item >= 0)
        rgPrntAtEcr->SetItemIndex(item);
    rgMode->SetItemIndex(f.GetOpt(5));
    RgZeroSkip->SetItemIndex(f.GetOpt(6));
}

TfmEcrRptOptSharp410::TfmEcrRptOptSharp410(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp(parent, owner) {
    setObjectName("fmEcrRptOptSharp410");
    const char* items[4] = {"Do NOT print a report at the Register", "Print report on receipt and Journal",
                            "Print report on Journal", "Print report on Receipt"};
    // Only the texts change. The order must stay that of the base dialog's items, because
    // kPrintOpts maps by position.
    for (int i = 0; i < 4; ++i)
        rgPrntAtEcr->Button(i)->setText(items[i]);
}

void TfmEcrRptOptSharp410::btnAcceptClick() {
    // Set before the base handler runs, since that one ends by closing the dialog. The base
    // SaveRptOpts does not touch Opts[7], so the 1 survives it.
    Rpt().SetOpt(7, 1);
    TfmEcrRptOptSharp::btnAcceptClick();
}

TConsolidationGroup::TConsolidationGroup(QWidget* parent) : QGroupBox("Consolidation", parent) {
    setObjectName("gbConsolidation");
    auto* grid = new QGridLayout(this);
    cbStandAlone = new QCheckBox("Stand Alone", this);
    cbStandAlone->setObjectName("cbStandAlone");
    cbAll = new QCheckBox("All", this);
    cbAll->setObjectName("cbAll");
    grid->addWidget(cbStandAlone, 0, 0, 1, 2);
    grid->addWidget(cbAll, 0, 2, 1, 2);
    for (int n = 1; n <= 16; ++n) {
        // Pads to two digits: n = 5 gives the caption "05" and the object name "cb05".
        // LoadCaptions may replace the caption later, but the name stays.
        const QString caption = QString("%1").arg(n, 2, 10, QChar('0'));
        auto* box = new QCheckBox(caption, this);
        box->setObjectName("cb" + caption);
        cbRegs[static_cast<size_t>(n - 1)] = box;
        // Row 0 holds Stand Alone and All, and the registers follow four to a row: n = 6 lands in
        // row 2, column 1.
        grid->addWidget(box, 1 + (n - 1) / 4, (n - 1) % 4);
        ui::ConnectGuarded(box, &QCheckBox::toggled, this, [this] { cb01Click(); });
    }
    ui::ConnectGuarded(cbStandAlone, &QCheckBox::toggled, this, [this] { cbStandAloneClick(); });
    ui::ConnectGuarded(cbAll, &QCheckBox::toggled, this, [this] { cbAllClick(); });
}

void TConsolidationGroup::ClearRegNums() {
    for (QCheckBox* box : cbRegs)
        box->setChecked(false);
}

// setChecked emits toggled when it changes a box, so clearing the others would re-enter these
// handlers; busy_ makes the nested calls return at once. Unticking Stand Alone changes nothing
// else, and with no box ticked Registers still reports 1.
void TConsolidationGroup::cbStandAloneClick() {
    if (busy_ || !cbStandAlone->isChecked())
        return;
    busy_ = true;
    cbAll->setChecked(false);
    ClearRegNums();
    busy_ = false;
}

void TConsolidationGroup::cbAllClick() {
    if (busy_ || !cbAll->isChecked())
        return;
    busy_ = true;
    cbStandAlone->setChecked(false);
    ClearRegNums();
    busy_ = false;
}

// There is no isChecked test here, so unticking a register clears the other two boxes as well. It
// also runs when SetRegisters or LoadCaptions changes a register box from code.
void TConsolidationGroup::cb01Click() {
    if (busy_)
        return;
    busy_ = true;
    cbAll->setChecked(false);
    cbStandAlone->setChecked(false);
    busy_ = false;
}

// Stand Alone is tested first, then All. Bits 0 and 1 belong to those two, so registers start at
// bit 2: registers 1 and 3 give 4 + 16 = 20, and register 16 uses bit 17, well inside an int32_t.
int32_t TConsolidationGroup::Registers() const {
    if (cbStandAlone->isChecked())
        return 1;
    if (cbAll->isChecked())
        return 2;
    int32_t bits = 0;
    for (int n = 1; n <= 16; ++n)
        if (cbRegs[static_cast<size_t>(n - 1)]->isChecked())
            bits |= int32_t(1) << (n + 1);
    return bits == 0 ? 1 : bits;
}

// Bit 0 wins over the other bits, then bit 1; register bits count only when both are clear, so 20
// ticks registers 1 and 3. That branch only adds ticks and clears no other register, so it shows
// exactly the stored set only when no register is ticked beforehand, as in a dialog just built by
// Create.
void TConsolidationGroup::SetRegisters(int32_t opt) {
    if ((opt & 1) || opt == 0) {
        cbStandAlone->setChecked(true);
    } else if (opt & 2) {
        cbAll->setChecked(true);
    } else {
        for (int n = 1; n <= 16; ++n)
            if (opt & (int32_t(1) << (n + 1)))
                cbRegs[static_cast<size_t>(n - 1)]->setChecked(true);
    }
}

// Runs after SetRegisters, so that a register the preset marks as unused loses the tick its stored
// bit gave it. The table is closed on every way out once it has been opened, including when an
// exception passes through.
bool TConsolidationGroup::LoadCaptions(tEcrRpt& rpt) {
    tEcr* model = rpt.Owner();
    tEcrPrg* preset = model ? model->FindPrgByClass(kInlinePresetClass) : nullptr;
    // A model without the inline preset keeps the boxes' own captions.
    if (!preset)
        return false;
    TTable& table = preset->OpenPrgTable();
    bool present = false;
    try {
        table.First();
        for (int n = 1; n <= 16; ++n) {
            TField* field = table.FindField("Register " + std::to_string(n));
            // A register without a field in the table keeps its built-in caption and stays
            // enabled.
            if (!field)
                continue;
            const std::string number = field->AsString();
            QCheckBox* box = cbRegs[static_cast<size_t>(n - 1)];
            box->setText(ToQ(number));
            if (number == "000000") {
                // This can leave no box ticked: with Opts[7] = 8 only register 2 is ticked, and if
                // that one is unused, Accept writes 1.
                box->setChecked(false);
                box->setEnabled(false);
            } else if (!number.empty()) {
                present = true;
            }
        }
    } catch (...) {
        table.Close();
        throw;
    }
    table.Close();
    return present;
}

namespace {

// Index 1 is directly below the option groups, which the Sharp constructor put at 0. The form's
// base part must therefore be complete, as it is when a derived initializer list calls this.
TConsolidationGroup* AddConsolidation(TfmEcrRptOptSharp& form) {
    auto* group = new TConsolidationGroup(form.pnlMain);
    static_cast<QVBoxLayout*>(form.pnlMain->layout())->insertWidget(1, group);
    return group;
}

} // namespace

// gbConsolidation must stay declared before cbStandAlone and cbAll: members are initialized in
// declaration order, and those two are copied from it.
TfmEcrRptOptSharp750::TfmEcrRptOptSharp750(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp(parent, owner), gbConsolidation(AddConsolidation(*this)),
      cbStandAlone(gbConsolidation->cbStandAlone), cbAll(gbConsolidation->cbAll) {
    setObjectName("fmEcrRptOptSharp750");
    resize(376, 351);
}

void TfmEcrRptOptSharp750::SaveRptOpts() {
    TfmEcrRptOptSharp::SaveRptOpts();
    Rpt().SetOpt(7, gbConsolidation->Registers());
}

void TfmEcrRptOptSharp750::LoadRptOpts() {
    TfmEcrRptOptSharp::LoadRptOpts();
    gbConsolidation->SetRegisters(Rpt().GetOpt(7));
    // Cleared first so that the flag reads false if LoadCaptions throws.
    InlineRegsPresent = false;
    InlineRegsPresent = gbConsolidation->LoadCaptions(Rpt());
}

TfmEcrRptOptSharp3300::TfmEcrRptOptSharp3300(QWidget* parent, tEcrFnct* owner)
    : TfmEcrRptOptSharp(parent, owner), gbConsolidation(AddConsolidation(*this)),
      cbStandAlone(gbConsolidation->cbStandAlone), cbAll(gbConsolidation->cbAll) {
    setObjectName("fmEcrRptOptSharp3300");
    resize(376, 351);
}

void TfmEcrRptOptSharp3300::SaveRptOpts() {
    TfmEcrRptOptSharp::SaveRptOpts();
    Rpt().SetOpt(7, gbConsolidation->Registers());
}

// Uses LoadCaptions for the captions and the disabling of unused registers only; its result is not
// kept, unlike in the 750's dialog.
void TfmEcrRptOptSharp3300::LoadRptOpts() {
    TfmEcrRptOptSharp::LoadRptOpts();
    gbConsolidation->SetRegisters(Rpt().GetOpt(7));
    gbConsolidation->LoadCaptions(Rpt());
}

} // namespace ecr
