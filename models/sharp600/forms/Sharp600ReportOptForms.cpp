/*
 * Lets the user mark the registers a report is taken from, next to the option groups of the base
 * form. In the list FormCreate fills, entry 0 is stand-alone, entry 1 is all, and register n is
 * entry n + 1. LoadRptOpts turns stored bit words into marks and then lays the variant's fixed
 * choices over them, the click handlers keep the three kinds of choice apart, and SaveRptOpts
 * packs the marks back into the same bits. A variant is a constant row of disabled controls and
 * preset items, so most subclasses are only a constructor.
 */
#include "models/sharp600/forms/Sharp600ReportOptForms.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdint>

namespace ecr {

namespace {

using V = TRptOpt600Variant;

// Disabled controls, then the area, print, mode and retrieve items (-1: from Opts), then the registers.
constexpr V kNoArea2{true, false, false, false, false, 0, -1, -1, -1, V::Free};
// Each row that disables an option group also gives it an item of 0 or higher. With -1 there, a
// stored choice would show in a group the user cannot change.
constexpr V kNoArea2NoZero{true, false, false, true, false, 0, -1, -1, 1, V::Free};
constexpr V kNoArea1NoZero{true, false, false, true, false, 1, -1, -1, 1, V::Free};
constexpr V kNoZNoZero{false, false, true, true, false, -1, -1, 0, 1, V::Free};
constexpr V kNoArea2NoZNoZero{true, false, true, true, false, 0, -1, 0, 1, V::Free};
// The three rows with InlineRule disable the register controls, since the marks then come from the
// model's tables and not from the user.
constexpr V kNoInline{false, false, false, false, true, -1, -1, -1, -1, V::InlineRule};
constexpr V kNoInlineNoZero{false, false, false, true, true, -1, -1, -1, 1, V::InlineRule};
constexpr V kNoInlineNoArea2NoZ{true, false, true, false, true, 0, -1, 0, -1, V::InlineRule};
// Area 1, print 0, retrieve 1 and the stand-alone register are fixed; of these settings only the
// mode still comes from the stored options.
constexpr V kTLog{true, true, false, true, true, 1, 0, -1, 1, V::StandAloneOnly};

tEcr* OwnerModel(TfmEcrRptOpt& form) {
    tEcrFnct* f = form.OwnerFnct();
    return f ? f->Owner() : nullptr;
}

// The program's table of the owner's model, open; null when there is none.
TTable* OpenModelTable(TfmEcrRptOpt& form, const char* className) {
    // A failure to open counts as having no table. Callers test for null and go on with their
    // defaults, so the form still loads for a model without these tables.
    try {
        tEcr* model = OwnerModel(form);
        tEcrPrg* prg = model ? model->FindPrgByClass(className) : nullptr;
        return prg ? &prg->OpenPrgTable() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

TfmEcrRptOptSharp600::TfmEcrRptOptSharp600(QWidget* parent, tEcrFnct* owner, const TRptOpt600Variant* variant)
    : TfmEcrRptOptSharp(parent, owner), variant_(variant) {
    setObjectName("fmEcrRptOptSharp600");
    resize(600, 316);
    auto* side = new QVBoxLayout;
    lstMachines = new QListWidget(pnlMain);
    lstMachines->setObjectName("lstMachines");
    side->addWidget(lstMachines);
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, pnlMain);
        b->setObjectName(name);
        // In a dialog Qt makes push buttons auto-default, and the Enter key could then press one
        // of these and change the marks.
        b->setAutoDefault(false);
        side->addWidget(b);
    };
    button(btnAll, "btnAll", "Check All Satellites");
    button(btnUncheck, "btnUncheck", "Uncheck All Satellites");
    auto* range = new QGridLayout;
    auto spin = [&](QLabel*& label, QSpinBox*& box, const char* labelName, const char* caption,
                    const char* name, int col) {
        label = new QLabel(caption, pnlMain);
        label->setObjectName(labelName);
        box = new QSpinBox(pnlMain);
        box->setObjectName(name);
        box->setRange(1, 254);
        box->setValue(1);
        range->addWidget(label, 0, col);
        range->addWidget(box, 1, col);
    };
    spin(Label1, spnFrom, "Label1", "From:", "spnFrom", 0);
    spin(Label2, spnTo, "Label2", "To:", "spnTo", 1);
    side->addLayout(range);
    button(btnRange, "btnRange", "Check Range");
    // The cast is unchecked, so the base constructor must have given pnlMain a QVBoxLayout. Index
    // 1 places the register controls after the first item already in it.
    static_cast<QVBoxLayout*>(pnlMain->layout())->insertLayout(1, side);

    // Qt toggles a clicked check box before it sends itemClicked, so the handler sees the new mark
    // and can overrule it.
    ui::ConnectGuarded(lstMachines, &QListWidget::itemClicked, this,
                       [this](QListWidgetItem* item) { lstMachinesClick(lstMachines->row(item)); });
    ui::ConnectGuarded(btnAll, &QPushButton::clicked, this, [this] { btnAllClick(); });
    ui::ConnectGuarded(btnUncheck, &QPushButton::clicked, this, [this] { btnUncheckClick(); });
    ui::ConnectGuarded(btnRange, &QPushButton::clicked, this, [this] { btnRangeClick(); });

    // The controls are only disabled here. Their fixed items are set in LoadRptOpts, because they
    // must come after the stored options.
    if (variant_) {
        rgArea->setEnabled(!variant_->noArea);
        rgPrntAtEcr->setEnabled(!variant_->noPrint);
        rgMode->setEnabled(!variant_->noMode);
        RgZeroSkip->setEnabled(!variant_->noRetrieve);
        if (variant_->noRegisters)
            for (QWidget* w : std::initializer_list<QWidget*>{lstMachines, btnAll, btnUncheck, btnRange,
                                                              spnFrom, spnTo, Label1, Label2})
                w->setEnabled(false);
    }
    FormCreate();
}

// The order of adding fixes the entry numbers used by the other methods: 254 registers after two
// special entries end at entry 255, which makes 256 entries for the four 64-bit words. An item
// shows a check box only once it has a check state, hence the explicit Unchecked.
void TfmEcrRptOptSharp600::FormCreate() {
    auto add = [this](const QString& text) {
        auto* item = new QListWidgetItem(text, lstMachines);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    };
    add("Stand Alone");
    add("All");
    for (int n = 1; n <= 254; ++n)
        add(QString::number(n));
}

// An entry past the end of the list counts as unchecked, so the loops over the entries need no
// bounds test of their own.
bool TfmEcrRptOptSharp600::Checked(int entry) const {
    const QListWidgetItem* item = lstMachines->item(entry);
    return item && item->checkState() == Qt::Checked;
}

void TfmEcrRptOptSharp600::SetChecked(int entry, bool checked) {
    if (QListWidgetItem* item = lstMachines->item(entry))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Both ends are included; with `from` above `to` nothing changes.
void TfmEcrRptOptSharp600::SetRange(int from, int to, bool checked) {
    for (int k = from; k <= to; ++k)
        SetChecked(k, checked);
}

void TfmEcrRptOptSharp600::LoadRptOpts() {
    TfmEcrRptOptSharp::LoadRptOpts();
    // The inline system's register numbers name the satellite entries.
    if (TTable* presets = OpenModelTable(*this, "tEcrPrgSharp600InlinePreset")) {
        // A table without a row gives empty texts and so blank labels. Without a table the plain
        // numbers from FormCreate stay.
        const bool hasRow = !presets->IsEmpty();
        int entry = 2;
        for (int r = 1; r <= 26; ++r) {
            std::string text;
            if (hasRow)
                if (const TField* f = presets->FindField("Register " + std::to_string(r)))
                    text = f->AsString();
            // A field holds ten numbers of six characters, the last field four: 25 * 10 + 4 = 254,
            // one for each register. For r = 2 and m = 3 the entry is 14, which is register 13,
            // and its text starts at offset 12.
            for (int m = 1; m <= (r == 26 ? 4 : 10); ++m, ++entry) {
                const std::size_t from = static_cast<std::size_t>((m - 1) * 6);
                // substr throws when the start lies beyond the end of the text, so a short field
                // is tested first and the numbers it lacks become blank labels.
                const std::string number = from < text.size() ? text.substr(from, 6) : std::string();
                if (QListWidgetItem* item = lstMachines->item(entry))
                    item->setText(QString::fromStdString(number));
            }
        }
    }
    const tEcrFnct& f = Rpt();
    // Entry k is bit 63 - k % 64 of word k / 64, highest bit first: entry 0 is the top bit of word
    // 0, entry 70 is bit 57 of word 1. SaveRptOpts has to pack the same way, or stored marks would
    // move to other registers.
    for (int k = 0; k < kEntries; ++k) {
        const auto bits = static_cast<std::uint64_t>(f.GetNumOpt(k / 64));
        SetChecked(k, (bits >> (63 - k % 64)) & 1u);
    }
    if (TTable* presets = OpenModelTable(*this, "tEcrPrgSharp600InlinePreset"))
        presets->Close();
    if (!variant_)
        return;
    // From here the variant overrides what was loaded, so this has to stay after the base call and
    // the marks. An item of -1 leaves its group alone, and Free registers keep the stored marks.
    if (variant_->areaItem >= 0)
        rgArea->SetItemIndex(variant_->areaItem);
    if (variant_->printItem >= 0)
        rgPrntAtEcr->SetItemIndex(variant_->printItem);
    if (variant_->modeItem >= 0)
        rgMode->SetItemIndex(variant_->modeItem);
    if (variant_->retrieveItem >= 0)
        RgZeroSkip->SetItemIndex(variant_->retrieveItem);
    if (variant_->registers == V::InlineRule) {
        InlineRule();
    } else if (variant_->registers == V::StandAloneOnly) {
        SetRange(1, kEntries - 1, false);
        SetChecked(0, true);
    }
}

// Replaces the stored marks: stand-alone first, then "All" instead if the first record read has a
// true "InLine System". No table, an empty one or a missing field leaves stand-alone, so one mark
// is set in each case.
void TfmEcrRptOptSharp600::InlineRule() {
    SetRange(1, kEntries - 1, false);
    SetChecked(0, true);
    TTable* srv = OpenModelTable(*this, "tEcrPrgSharp600Srv");
    if (!srv || srv->IsEmpty())
        return;
    const TField* f = srv->FindField("InLine System");
    if (f && f->AsBoolean()) {
        SetChecked(0, false);
        SetChecked(1, true);
    }
}

void TfmEcrRptOptSharp600::SaveRptOpts() {
    TfmEcrRptOptSharp::SaveRptOpts();
    tEcrFnct& f = Rpt();
    // Entry 0 wins over entry 1, and 4 covers the remaining cases, such as single registers. After
    // btnAllClick this is 4 and not 2, because that button marks the registers one by one.
    f.SetOpt(7, Checked(0) ? 1 : Checked(1) ? 2 : 4);
    for (int word = 0; word < 4; ++word) {
        // Each word is built from zero, so a cleared mark also clears its stored bit. Stand-alone
        // by itself sets just bit 63 of word 0, which is a negative number once cast to the signed
        // type.
        std::uint64_t bits = 0;
        for (int b = 0; b < 64; ++b)
            if (Checked(word * 64 + b))
                bits |= std::uint64_t{1} << (63 - b);
        f.SetNumOpt(word, static_cast<std::int64_t>(bits));
    }
}

void TfmEcrRptOptSharp600::btnAcceptClick() {
    // One mark of any kind is enough to go on to the base step; with none the user gets the
    // message and the base step does not run.
    for (int k = 0; k < kEntries; ++k)
        if (Checked(k)) {
            TfmEcrRptOptSharp::btnAcceptClick();
            return;
        }
    ShowMessage("Must select a Register.");
}

// Stand-alone and "All" each clear the other marks and set their own again, so a second click
// cannot switch them off. A click on a register clears only those two and leaves the other
// registers marked; unmarking the last register can leave no mark, which btnAcceptClick catches.
void TfmEcrRptOptSharp600::lstMachinesClick(int index) {
    if (index == 0) {
        SetChecked(0, true);
        SetRange(1, kEntries - 1, false);
    } else if (index == 1) {
        SetRange(2, kEntries - 1, false);
        SetChecked(0, false);
        SetChecked(1, true);
    } else if (index >= 2) {
        SetChecked(0, false);
        SetChecked(1, false);
    }
}

// Marks each register by itself and clears the "All" entry, so single registers can still be
// unmarked afterwards.
void TfmEcrRptOptSharp600::btnAllClick() {
    SetRange(2, kEntries - 1, true);
    SetChecked(0, false);
    SetChecked(1, false);
}

// Falls back to stand-alone, so the list is not left without a mark.
void TfmEcrRptOptSharp600::btnUncheckClick() {
    SetRange(2, kEntries - 1, false);
    SetChecked(0, true);
    SetChecked(1, false);
}

// Register n is entry n + 1, so 5 to 8 marks entries 6 to 9. Registers marked earlier stay marked,
// and several ranges can be added one after the other.
void TfmEcrRptOptSharp600::btnRangeClick() {
    SetRange(spnFrom->value() + 1, spnTo->value() + 1, true);
    SetChecked(0, false);
    SetChecked(1, false);
}

// ---- Variants ------------------------------------------------------------------------------

#define ECR_RPT_OPT_600_CTOR(Name, spec)                                                                     \
    Name::Name(QWidget* parent, tEcrFnct* owner) : TfmEcrRptOptSharp600(parent, owner, &spec) {              \
        setObjectName(QString(#Name).mid(1));                                                                \
    }

// The macro passes the address of the constant row, which the form keeps; the rows have static
// storage and outlive it. mid(1) drops the leading T, so the object name here is
// "frmEcrRptOptSharp600NoArea2" in place of the one the base constructor set.
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoArea2, kNoArea2)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoArea2NoZero, kNoArea2NoZero)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoArea1NoZero, kNoArea1NoZero)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoZNoZero, kNoZNoZero)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoArea2NoZNoZero, kNoArea2NoZNoZero)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoInline, kNoInline)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoInlineNoZero, kNoInlineNoZero)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600NoInlineNoArea2NoZ, kNoInlineNoArea2NoZ)
ECR_RPT_OPT_600_CTOR(TfrmEcrRptOptSharp600TLog, kTLog)

#undef ECR_RPT_OPT_600_CTOR

TfrmEcrRptOptSharp600NoArea1_2NoZNoZero::TfrmEcrRptOptSharp600NoArea1_2NoZNoZero(QWidget* parent,
                                                                                 tEcrFnct* owner)
    : TfrmEcrRptOptSharp600NoArea2NoZNoZero(parent, owner) {
    setObjectName("frmEcrRptOptSharp600NoArea1_2NoZNoZero");
    resize(379, height());
    // The design-time entries ahead of those FormCreate appended.
    for (const char* text : {"", "Stand Alone Only"}) {
        // Both are inserted at 0, so the later one ends on top: "Stand Alone Only" is entry 0, the
        // blank one entry 1, and the entries from FormCreate move down by two.
        auto* item = new QListWidgetItem(text);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lstMachines->insertItem(0, item);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnAll, btnUncheck, btnRange, spnFrom, spnTo, Label1, Label2})
        w->setVisible(false);
}

void TfrmEcrRptOptSharp600NoArea1_2NoZNoZero::LoadRptOpts() {
    // The base restores stored marks first, and the steps below then reduce them to entry 0. The
    // clearing runs to the list's own count, since the two inserted entries make it longer than
    // the base list.
    TfrmEcrRptOptSharp600NoArea2NoZNoZero::LoadRptOpts();
    rgPrntAtEcr->setEnabled(false);
    rgPrntAtEcr->SetItemIndex(0);
    lstMachines->setCurrentRow(0);
    lstMachines->setEnabled(false);
    // Entry 0 only: a mark stored earlier must not add satellites to a stand-alone poll.
    SetRange(1, lstMachines->count() - 1, false);
    SetChecked(0, true);
}

void TfrmEcrRptOptSharp600NoArea1_2NoZNoZero::lstMachinesClick(int index) {
    // The base handler may set or clear other marks; the selection goes back to the first row
    // here, and btnAcceptClick marks entry 0 again.
    TfrmEcrRptOptSharp600NoArea2NoZNoZero::lstMachinesClick(index);
    lstMachines->setCurrentRow(0);
}

void TfrmEcrRptOptSharp600NoArea1_2NoZNoZero::btnAcceptClick() {
    lstMachines->setCurrentRow(0);
    // With entry 0 marked, the base test for a selected register passes.
    SetChecked(0, true);
    TfrmEcrRptOptSharp600NoArea2NoZNoZero::btnAcceptClick();
}

void RegisterSharp600ReportOptForms() {
    static bool done = false;
    // Later calls return here, so each class is registered once however often this is called.
    if (done)
        return;
    done = true;
    // The registered names keep the leading T of the class, unlike the object names set in the
    // constructors, so the two cannot be swapped in a lookup.
    RegisterRptOptClass<TfmEcrRptOptSharp600>("TfmEcrRptOptSharp600");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoArea2>("TfrmEcrRptOptSharp600NoArea2");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoArea2NoZero>("TfrmEcrRptOptSharp600NoArea2NoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoArea1NoZero>("TfrmEcrRptOptSharp600NoArea1NoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoZNoZero>("TfrmEcrRptOptSharp600NoZNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoArea2NoZNoZero>("TfrmEcrRptOptSharp600NoArea2NoZNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoArea1_2NoZNoZero>("TfrmEcrRptOptSharp600NoArea1_2NoZNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoInline>("TfrmEcrRptOptSharp600NoInline");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoInlineNoZero>("TfrmEcrRptOptSharp600NoInlineNoZero");
    RegisterRptOptClass<TfrmEcrRptOptSharp600NoInlineNoArea2NoZ>("TfrmEcrRptOptSharp600NoInlineNoArea2NoZ");
    RegisterRptOptClass<TfrmEcrRptOptSharp600TLog>("TfrmEcrRptOptSharp600TLog");
}

} // namespace ecr
