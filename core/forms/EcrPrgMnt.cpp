/*
 * Runs a dialog that edits one row of a program table through data-bound controls. InitMnt ties
 * the form to its table, binds the controls, and sets and watches the field limits; activation
 * then puts a browsed row into edit. While the row is edited, a snapshot of its values and limits
 * lets a change be taken back when it makes another field's value invalid. OK posts and Cancel
 * drops the edit, and both end in done, which settles the modal result and frees the form.
 */
#include "core/forms/EcrPrgMnt.h"

#include "core/forms/WaitMessage.h"
#include "core/framework/EcrPrg.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/FormPrint.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace ecr {

// Gives the fields of a new row a value by type, so that these do not start as null; a bytes field
// of size 4 gets four zero bytes. Kinds not listed are left untouched.
void SetNewRecordDefaults(TDataSet& dataSet) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Fields(i);
        switch (field.DataType()) {
        case ftString:
            field.SetAsString("");
            break;
        case ftBoolean:
            field.SetAsBoolean(false);
            break;
        case ftDate:
            field.SetAsDateTime(EncodeDate(1999, 1, 1));
            break;
        case ftTime:
            field.SetAsDateTime(EncodeTime(1, 0, 0, 0));
            break;
        case ftDateTime:
            field.SetAsDateTime(Now());
            break;
        case ftBytes:
            field.SetAsBytes(std::string(static_cast<size_t>(field.Size()), '\0'));
            break;
        case ftSmallint:
        case ftInteger:
            field.SetAsInteger(0);
            break;
        case ftFloat:
        case ftCurrency:
            field.SetAsFloat(0);
            break;
        default: // autoincrement, memo, BLOB kinds
            break;
        }
    }
}

TFrmEcrPrgMnt::TFrmEcrPrgMnt(QWidget* owner) : QDialog(owner) {
    setObjectName("FrmEcrPrgMnt");
    setWindowTitle("FrmEcrPrgMnt");
    resize(335, 219);
    QFont f = font();
    f.setFamily("MS Sans Serif");
    f.setPointSize(8);
    setFont(f);
    mnuShortCuts = new QMenu("ShortCuts", this);
    mnuShortCuts->setObjectName("mnuShortCuts");
}

TFrmEcrPrgMnt::~TFrmEcrPrgMnt() {
    // The subscription's handler holds this form's pointer, so it must end before the form does.
    if (rowWatch_ && dtsToUse)
        dtsToUse->Unsubscribe(rowWatch_);
    // The table outlives the form: hand back the new-record handler it had.
    if (tblToUse && ownNewRecord_)
        tblToUse->OnNewRecord = previousNewRecord_;
}

// Meant for one call per form: a second would save the form's own handler as the previous one. The
// controls must exist by now, as they are looked up among the children.
void TFrmEcrPrgMnt::InitMnt(tEcrPrg* prg, TTable* table, TDataSource* dataSource) {
    dtsToUse = dataSource;
    tblToUse = table;
    if (tblToUse) {
        previousNewRecord_ = tblToUse->OnNewRecord;
        ownNewRecord_ = true;
        tblToUse->OnNewRecord = [this](TDataSet& ds) { tblToUseNewRecord(ds); };
    }
    prg_ = prg;
    if (prg_)
        setWindowTitle(ToQ(prg_->PrgName()));
    // Binding comes first, because the two calls after it pick the controls by their data source
    // and field.
    ui::BindDataControls(this, dataSource);
    HideSecretFields();
    ApplyFieldLimits();
}

void TFrmEcrPrgMnt::ApplyFieldLimits() {
    if (!prg_)
        return;
    const std::string notice = prg_->PrepareFieldLimits();
    // The function below is handed on to the grid models, so it captures these pointers by value
    // and not the form. An edit gets the limits worked out now, a grid the function itself.
    const tEcrPrg* prg = prg_;
    TTable* table = tblToUse;
    // Where a field's register field follows the row's kind, the limits of the row at hand.
    auto limitsOf = [prg, table](const std::string& field) {
        return table && table->Active() ? prg->RowFieldLimits(field, *table) : prg->FieldLimits(field);
    };
    // Controls bound to another table keep what they have.
    for (ui::TDBEdit* edit : findChildren<ui::TDBEdit*>()) {
        if (edit->DataSource() != dtsToUse)
            continue;
        const TField* f = tblToUse && tblToUse->Active() ? tblToUse->FindField(edit->DataField()) : nullptr;
        if (!f || f->DataType() != ftBoolean)
            edit->SetFieldLimits(limitsOf(edit->DataField()));
    }
    for (ui::TDBGrid* grid : findChildren<ui::TDBGrid*>())
        if (grid->DataSource() == dtsToUse)
            grid->GridModel()->SetFieldLimits(limitsOf);
    if (!notice.empty())
        ShowFieldLimitsNotice(notice);
    WatchRowLimits();
}

void TFrmEcrPrgMnt::WatchRowLimits() {
    // A subscription already held ends the call here, so applying the limits again does not check
    // each change twice.
    if (!prg_ || !dtsToUse || !tblToUse || rowWatch_)
        return;
    rowWatch_ = dtsToUse->Subscribe([this](TDataEvent event, TField* field) {
        // Putting a value back raises a field change of its own, which must be neither checked nor
        // taken into the snapshot.
        if (takingBack_ || !tblToUse || !tblToUse->Active())
            return;
        // The row is seen as an edit of it begins, so that browsing costs nothing.
        if (event == deFieldChange && field)
            CheckRowAfter(*field);
        else if (event == deUpdateRecord)
            return;
        else if (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert)
            SeeRow();
        else
            seenRow_.clear();
    });
    // An edit begun before the subscription sent its event unseen, so its row is recorded here.
    if (tblToUse->Active() && (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert))
        SeeRow();
}

void TFrmEcrPrgMnt::SeeRow() {
    seenRow_.clear();
    if (!tblToUse || !tblToUse->Active())
        return;
    for (int i = 0; i < tblToUse->FieldCount(); ++i) {
        const TField& f = tblToUse->Fields(i);
        // Boolean and BLOB fields get empty limits but still take an entry, since the snapshot is
        // read by field index.
        const bool limited = f.DataType() != ftBoolean && !f.IsBlob();
        seenRow_.push_back(
            {f.RawValue(), limited ? prg_->RowFieldLimits(f.FieldName(), *tblToUse) : TFieldLimits{}});
    }
}

// Checks the other fields after one has changed. If the change lowers another field's maximum from
// 99 to 9 while that field holds 50, the change is undone and the reason shown; had it held 5, the
// row would become the new snapshot.
void TFrmEcrPrgMnt::CheckRowAfter(TField& changed) {
    // Without a matching snapshot there is nothing to compare with or return to, so the change
    // stands and the row is recorded as it is.
    if (seenRow_.size() != static_cast<std::size_t>(tblToUse->FieldCount())) {
        if (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert)
            SeeRow();
        return;
    }
    // Only the fields whose limits the change moved are checked: a value the row
    // held before keeps its place until it is itself typed.
    std::string why;
    for (int i = 0; i < tblToUse->FieldCount() && why.empty(); ++i) {
        const TField& f = tblToUse->Fields(i);
        const TSeenField& seen = seenRow_[static_cast<std::size_t>(i)];
        if (&f == &changed || f.DataType() == ftBoolean || f.IsBlob() || f.IsNull())
            continue;
        const TFieldLimits now = prg_->RowFieldLimits(f.FieldName(), *tblToUse);
        if (!(now == seen.limits))
            why = FieldRefusal(now, f.FieldName(), f.AsString());
    }
    if (why.empty()) {
        SeeRow();
        return;
    }
    // FieldNo counts from 1, the snapshot from 0.
    const int at = changed.FieldNo() - 1;
    if (at >= 0 && at < static_cast<int>(seenRow_.size())) {
        // The flag also keeps the handler from rebuilding the snapshot while a reference into it
        // is in use. It must fall again on an exception, or later changes would go unchecked.
        takingBack_ = true;
        try {
            const TField::Value& before = seenRow_[static_cast<std::size_t>(at)].value;
            if (std::holds_alternative<std::monostate>(before))
                changed.Clear();
            else if (const auto* n = std::get_if<std::int64_t>(&before))
                changed.SetAsLargeInt(*n);
            else if (const auto* d = std::get_if<double>(&before))
                changed.SetAsFloat(*d);
            else
                changed.SetAsString(std::get<std::string>(before));
        } catch (...) {
            takingBack_ = false;
            throw;
        }
        takingBack_ = false;
    }
    // Shown after the old value is back. The snapshot stays, as it describes the row again.
    ShowMessage(why);
}

void TFrmEcrPrgMnt::ShowFieldLimitsNotice(const std::string& notice) {
    // Found by name, a label from an earlier call is reused, so the form grows only once.
    auto* label = findChild<QLabel*>(QStringLiteral("lblFieldLimits"));
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblFieldLimits"));
        label->setWordWrap(true);
        if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
            box->addWidget(label);
        } else {
            // A form placed by hand grows by the notice's lines at its top;
            // what it holds moves down (a panel kept at its foot stays there).
            const int h = label->fontMetrics().height() * 2 + 8;
            // Only direct children move, since deeper ones go with their parents. At a font height
            // of 13, h is 34: the controls move down 34 and the label takes 30 from y = 2.
            for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child != label && !child->isWindow())
                    child->move(child->x(), child->y() + h);
            label->setGeometry(8, 2, std::max(width() - 16, 100), h - 4);
            resize(width(), height() + h);
        }
    }
    label->setText(ToQ(notice));
    label->show();
}

void TFrmEcrPrgMnt::HideSecretFields() {
    if (!prg_)
        return;
    const std::vector<std::string> secrets = prg_->SecretFields();
    if (secrets.empty())
        return;
    for (ui::TDBEdit* edit : findChildren<ui::TDBEdit*>()) {
        for (const std::string& name : secrets)
            if (SameText(edit->DataField(), name))
                edit->setEchoMode(QLineEdit::Password);
    }
}

void TFrmEcrPrgMnt::SetModalResult(int result) {
    modalResult_ = result;
    // Kept as a property too, so that the result can be read without knowing this class.
    setProperty("modalResult", result);
}

QAction* TFrmEcrPrgMnt::AddShortCut(const QString& name, const QString& caption, const QKeySequence& key,
                                    std::function<void()> handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    mnuShortCuts->addAction(action);
    // The menu is never shown: the form itself carries the shortcut.
    addAction(action);
    ui::ConnectGuarded(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

void TFrmEcrPrgMnt::FormActivate() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // Activation comes back each time the operator returns to the window; an edit or insert under
    // way is left alone.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
}

void TFrmEcrPrgMnt::tblToUseNewRecord(TDataSet& dataSet) {
    SetNewRecordDefaults(dataSet);
}

void TFrmEcrPrgMnt::PostPending() {
    if (tblToUse && (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert))
        tblToUse->Post();
}

void TFrmEcrPrgMnt::btnOKClick(QObject* sender) {
    SetModalResult(mrOk);
    // A sender with a nonzero tag only gets the result set; posting and closing are then left to
    // its own code.
    if (sender && sender->property("tag").toInt() != 0)
        return;
    // Posting comes before closing, so a Post that throws leaves the form open.
    PostPending();
    close();
}

void TFrmEcrPrgMnt::btnCancelClick() {
    if (tblToUse && (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert))
        tblToUse->Cancel();
    close();
}

void TFrmEcrPrgMnt::btnPrintClick() {
    ui::PrintFormImage(this);
}

void TFrmEcrPrgMnt::FormClose(TCloseAction& action) {
    action = caFree;
}

void TFrmEcrPrgMnt::done(int result) {
    // Closing can lead back here, and the second call must not run the close handling again.
    if (closing_)
        return;
    closing_ = true;
    TCloseAction action = caFree;
    ui::Guard([&] { FormClose(action); });
    if (action == caNone) {
        closing_ = false;
        return;
    }
    int modal = modalResult_;
    // close() arrives here as Rejected even after OK, so a result already set wins: OK stays mrOk,
    // while the title bar's close button, which sets none, gives mrCancel.
    if (modal == mrNone)
        modal = result == QDialog::Rejected ? int(mrCancel) : result;
    SetModalResult(modal);
    QDialog::done(modal);
    closing_ = false;
    if (action == caFree)
        deleteLater();
}

void TFrmEcrPrgMnt::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::Guard([this] { FormActivate(); });
}

void TFrmEcrPrgMnt::showEvent(QShowEvent* event) {
    // Only a showing by the program resets the result; a window restored by the desktop keeps it.
    if (!event->spontaneous()) {
        SetModalResult(mrNone);
        if (!parentWidget())
            CenterOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TFrmEcrPrgMnt::keyPressEvent(QKeyEvent* event) {
    // No button of these forms answers Escape or Enter by itself.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting the key here keeps it from QDialog, which would reject on Escape and press the
        // default button on Enter.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace ecr
