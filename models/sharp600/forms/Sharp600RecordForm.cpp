/*
 * Builds record forms from lists of control descriptions and moves choice-list values between
 * combo boxes and table fields. BuildSharp600Controls walks the descriptions in order, creates and
 * places the widgets, and hands the list kinds to a TSharp600Lists when it is given one. The
 * record and notebook forms keep that object: they load it after the base activation and save it
 * before the base OK, so the record already holds the choices when the base step runs. The single
 * form passes no lists and does no such copying.
 */
#include "models/sharp600/forms/Sharp600RecordForm.h"

#include "core/forms/FormControls.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/QtText.h"

#include <QFrame>

#include <algorithm>

namespace ecr {

namespace {

constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 130;
// A label of 130 and the widest control of 140 take 270 pixels. That fits a column of 290 and,
// with the inset of 4, a panel frame of 280, so these widths have to change together.
constexpr int kColumnWidth = 290;
constexpr int kRowsAColumn = 22;
constexpr TFormMetrics kMetrics{.labelWidth = kLabelWidth,
                                .labelDrop = 3,
                                .labelHeight = kRowHeight - 4,
                                .controlHeight = kRowHeight - 2,
                                .checkHeight = kRowHeight - 2,
                                .editWidth = 130,
                                .listWidth = 140};

} // namespace

void TSharp600Lists::Add(QComboBox* combo, const std::string& field, TSharp600Control::TKind kind) {
    lists_.push_back({combo, field, kind});
}

void TSharp600Lists::Load(TTable& table) const {
    for (const TBinding& l : lists_) {
        const TField& f = table.FieldByName(l.field);
        // A null logical field shows item 0, the same as false, while a null number shows no item.
        // A number beyond the items shows none either: with 5 items a 7 gives -1, and Save then
        // leaves the 7 in the record.
        int index = -1;
        if (l.kind != TSharp600Control::List)
            index = !f.IsNull() && f.AsBoolean() ? 1 : 0;
        else if (!f.IsNull())
            index = f.AsInteger();
        l.combo->setCurrentIndex(index >= 0 && index < l.combo->count() ? index : -1);
    }
}

void TSharp600Lists::Save(TTable& table) const {
    for (const TBinding& l : lists_) {
        const int index = l.combo->currentIndex();
        // FlagAny goes on without a choice: -1 is not 0, so the field becomes true.
        if (index < 0 && l.kind != TSharp600Control::FlagAny)
            continue; // a value outside the choices stays as it is
        // Edit is called only from browse state, so a record already being edited or inserted
        // keeps its state. A record whose lists are all skipped is not put into edit state here.
        if (table.State() == dsBrowse)
            table.Edit();
        TField& f = table.FieldByName(l.field);
        if (l.kind == TSharp600Control::List)
            f.SetAsInteger(index);
        else
            f.SetAsBoolean(index != 0);
    }
}

std::map<std::string, QWidget*>
BuildSharp600Controls(QWidget* form, const std::vector<TSharp600Control>& controls, TSharp600Lists* lists) {
    std::map<std::string, QWidget*> byName;
    QWidget* parent = form;
    int left = 10, top = 10, panelTop = 0, maxBottom = 10, columnTop = 10;
    for (const TSharp600Control& c : controls) {
        // A long column goes on beside itself.
        if (parent == form && top > columnTop + kRowsAColumn * kRowHeight &&
            c.kind != TSharp600Control::Column && c.kind != TSharp600Control::EndPanel) {
            // The limit is 10 + 22 * 24 = 538. The 23rd row sits exactly there and stays; the 24th
            // would start at 562 and goes to the next column, at left 300 and top 10. Controls
            // inside a panel do not wrap, as that would take them out of their frame.
            left += kColumnWidth;
            top = columnTop;
        }
        // `top` counts in form coordinates even inside a panel, so the controls of a panel
        // subtract panelTop. With a panel at 106, panelTop is 102 and its rows land at 4, 28 and
        // 52 within the frame.
        const int y = parent == form ? top : top - panelTop;
        const int x = parent == form ? left : 4;
        QWidget* w = nullptr;
        switch (c.kind) {
        case TSharp600Control::Column:
            // An explicit break is exempt from the wrap above; otherwise a full column would be
            // followed by two moves to the right.
            left += kColumnWidth;
            top = columnTop;
            continue;
        case TSharp600Control::Panel: {
            auto* frame = new QFrame(form);
            // For a panel maxLength is the number of rows it frames, at least one: 3 gives a
            // height of 3 * 24 + 8 = 80.
            frame->setGeometry(left, top, kColumnWidth - 10, kRowHeight * std::max(1, c.maxLength) + 8);
            parent = frame;
            panelTop = top - 4;
            w = frame;
            break;
        }
        case TSharp600Control::EndPanel:
            // `top` needs no correction here, because the rows inside the panel have already
            // advanced it.
            parent = form;
            continue;
        case TSharp600Control::Edit:
        case TSharp600Control::ReadOnly:
        case TSharp600Control::Secret: {
            ui::TDBEdit* edit = LabelledEdit(parent, kMetrics, c.name, c.caption, c.field, c.maxLength, x, y);
            edit->SetOwnReadOnly(c.kind == TSharp600Control::ReadOnly);
            if (c.kind == TSharp600Control::Secret)
                edit->setEchoMode(QLineEdit::Password);
            w = edit;
            break;
        }
        case TSharp600Control::Check: {
            w = FormCheck(parent, kMetrics, c.name, c.caption, c.field, x, y, kColumnWidth - 20);
            break;
        }
        case TSharp600Control::List:
        case TSharp600Control::Flag:
        case TSharp600Control::FlagAny: {
            QComboBox* combo = LabelledList(parent, kMetrics, c.name, c.caption, c.items, x, y);
            // A combo built without `lists` is placed but gets no binding, so no Load or Save
            // reaches it.
            if (lists)
                lists->Add(combo, c.field, c.kind);
            w = combo;
            break;
        }
        case TSharp600Control::DBList: {
            w = LabelledDBList(parent, kMetrics, c.name, c.caption, c.field, c.items, x, y);
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        // The name is the key: when two controls share one, only the later widget can be found.
        byName[c.name] = w;
        // A panel takes no row of its own; its first control starts at the height of the frame.
        if (c.kind != TSharp600Control::Panel)
            top += kRowHeight;
        maxBottom = std::max(maxBottom, top);
    }
    // The form only grows here, so the size a caller sets beforehand acts as a minimum.
    form->resize(std::max(form->width(), left + kColumnWidth + 10), std::max(form->height(), maxBottom + 70));
    return byName;
}

TSharp600RecordForm::TSharp600RecordForm(QWidget* owner, const char* objectName, const char* caption,
                                         const std::vector<TSharp600Control>& controls)
    : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(ToQ(caption));
    resize(300, 120);
    controls_ = BuildSharp600Controls(this, controls, &lists_);
}

QWidget* TSharp600RecordForm::Control(const std::string& name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

TField& TSharp600RecordForm::EditField(const std::string& name) {
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    return tblToUse->FieldByName(name);
}

void TSharp600RecordForm::LoadLists() {
    if (tblToUse && tblToUse->Active())
        lists_.Load(*tblToUse);
}

void TSharp600RecordForm::SaveLists() {
    if (tblToUse && tblToUse->Active())
        lists_.Save(*tblToUse);
}

void TSharp600RecordForm::FormActivate() {
    // The base goes first, because LoadLists reads the table only if it is active by then.
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    LoadLists();
}

void TSharp600RecordForm::btnOKClick(QObject* sender) {
    SaveLists();
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

TSharp600SingleForm::TSharp600SingleForm(QWidget* owner, const char* objectName, const char* caption,
                                         const std::vector<TSharp600Control>& controls)
    : TFrmEcrPrgMntCtrl(owner) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(ToQ(caption));
    resize(300, 120);
    controls_ = BuildSharp600Controls(this, controls);
}

QWidget* TSharp600SingleForm::Control(const std::string& name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

TSharp600NotebookForm::TSharp600NotebookForm(QWidget* owner, const char* objectName, const char* caption,
                                             const char* notebook, const std::vector<TPage>& pages)
    : TFrmEcrPrgMntCtrl(owner) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(ToQ(caption));
    notebook_ = new QTabWidget(this);
    notebook_->setObjectName(QString::fromLatin1(notebook));
    int width = 300, height = 120;
    for (const TPage& p : pages) {
        auto* page = new QWidget(notebook_);
        // The build never shrinks a widget, so the page starts tiny and takes its size from its
        // own controls. The notebook then gets the largest width and height of the pages.
        page->resize(10, 10);
        // The pages share lists_ and controls_, so one Load or Save covers the whole notebook, and
        // a control name must be unique across the pages.
        for (auto& [name, w] : BuildSharp600Controls(page, p.controls, &lists_))
            controls_[name] = w;
        width = std::max(width, page->width());
        height = std::max(height, page->height());
        notebook_->addTab(page, ToQ(p.caption));
    }
    notebook_->setGeometry(4, 4, width + 8, height);
    resize(width + 16, height + 60);
}

QWidget* TSharp600NotebookForm::Control(const std::string& name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void TSharp600NotebookForm::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    notebook_->setCurrentIndex(0);
    if (tblToUse && tblToUse->Active())
        lists_.Load(*tblToUse);
}

void TSharp600NotebookForm::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active())
        lists_.Save(*tblToUse);
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
