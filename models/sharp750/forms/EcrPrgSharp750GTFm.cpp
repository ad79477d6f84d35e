/*
 * Builds two forms that show record fields without letting them be changed: the grand totals and
 * the Z counters. Both constructors place a caption and a data-bound edit for each field through
 * the same two helpers. The grand total form also handles OK itself when no edit is in progress.
 */
#include "models/sharp750/forms/EcrPrgSharp750GTFm.h"

#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"

#include <QEvent>

namespace ecr {

namespace {

QString NameOf(const char* field) {
    QString s = QString::fromLatin1(field);
    s.remove(' ');
    return s;
}

// A data edit that stays read only whatever the field's state allows.
class TReadOnlyDBEdit : public ui::TDBEdit {
public:
    using ui::TDBEdit::TDBEdit;

protected:
    void changeEvent(QEvent* event) override {
        ui::TDBEdit::changeEvent(event);
        // setReadOnly(true) sends this event once more, but isReadOnly() is then true, so the
        // nesting ends there.
        if (event->type() == QEvent::ReadOnlyChange && !isReadOnly())
            setReadOnly(true);
    }
};

ui::TDBEdit* ReadOnlyEdit(QWidget* parent, const QString& name, const char* field, int x, int y) {
    auto* e = new TReadOnlyDBEdit(parent);
    e->setObjectName(name);
    e->SetDataField(field);
    // changeEvent only reacts to a change, so the starting state has to be set here.
    e->setReadOnly(true);
    e->setGeometry(x, y, 140, 22);
    return e;
}

QLabel* Label(QWidget* parent, const QString& name, const char* text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Three pixels down centres the 16 high label on the 22 high edit: (22 - 16) / 2.
    l->setGeometry(x, y + 3, 110, 16);
    return l;
}

} // namespace

TfrmEcrPrgSharp750GT::TfrmEcrPrgSharp750GT(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp750GT");
    setWindowTitle("Grand Total");
    resize(300, 160);
    lblGT1 = Label(this, "lblGT1", "GT 1", 12, 12);
    edtGT1 = ReadOnlyEdit(this, "edtGT1", "GT 1", 120, 12);
    lblGT2 = Label(this, "lblGT2", "GT 2", 12, 40);
    edtGT2 = ReadOnlyEdit(this, "edtGT2", "GT 2", 120, 40);
    // Only the caption carries the "(-)"; the field bound below is plain "GT 3".
    lblGT3 = Label(this, "lblGT3", "GT 3 (-)", 12, 68);
    edtGT3 = ReadOnlyEdit(this, "edtGT3", "GT 3", 120, 68);
}

void TfrmEcrPrgSharp750GT::btnOKClick(QObject* sender) {
    // In browse state there is nothing to post, so the base handler is bypassed. Without a data
    // source the base handler decides.
    if (dtsToUse && dtsToUse->State() == dsBrowse) {
        SetModalResult(mrOk);
        close();
        return;
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

TFrmEcrPrgSharp750ZCounts::TFrmEcrPrgSharp750ZCounts(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    // The order here sets both the place on the form and the index in Labels and Edits.
    static constexpr const char* kFields[kCounters] = {
        "Transaction Z1", "Cons Trans Z1",  "Server",        "Hourly", "PLU",           "GLU",
        "Drive Thru",     "Transaction Z2", "Cons Trans Z2", "Daily",  "Department Z1", "Department Z2"};
    setObjectName("FrmEcrPrgSharp750ZCounts");
    setWindowTitle("Z Counts");
    resize(560, 260);
    for (int i = 0; i < kCounters; ++i) {
        const int x = i < 6 ? 12 : 290;
        // Six rows to a column: i = 7, "Transaction Z2", lands at x = 290, y = 12 + 1 * 28 = 40.
        const int y = 12 + (i % 6) * 28;
        Labels[static_cast<size_t>(i)] = Label(this, "lbl" + NameOf(kFields[i]), kFields[i], x, y);
        Edits[static_cast<size_t>(i)] =
            ReadOnlyEdit(this, "edt" + NameOf(kFields[i]), kFields[i], x + 110, y);
    }
}

} // namespace ecr
