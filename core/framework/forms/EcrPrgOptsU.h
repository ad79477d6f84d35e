#pragma once
#include "platform/base/DateTime.h"
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <string>
#include <vector>

namespace ecr {

class TEcrSelectContext;
class tEcr;

// The long date-time of the program-id editor: "dddd, mmmm d, yyyy, hh:mm AM/PM"
// ("Monday, March 5, 2001, 02:07 PM"); "Never" for 0.
std::string PrgDateText(TDateTime value);

// The grid of the program-id editor: one row a program, a locked heading row,
// string cells of at most 20 characters. Its delegate knows the open editor,
// so that an edit can be ended keeping or dropping what was typed.
class TOvcTable : public QTableWidget {
    Q_OBJECT
public:
    explicit TOvcTable(QWidget* parent = nullptr);
    // Ends an open cell edit; keep: the typed text is saved into the cell.
    void StopEditing(bool keep);
    bool Editing() const;
    static constexpr int kMaxCellLength = 20;

private:
    class Delegate;
    Delegate* delegate_;
};

// "Edit Ecr - Program ID's": every programming table of a model with its
// program id (editable), and when it was last sent and saved. An edited id is
// checked and reaches its table at once; "Set All Program ID's to Default"
// gives every table the default id; closing saves what is still typed.
class TfmEcrPrgOpts : public QDialog {
    Q_OBJECT
public:
    TfmEcrPrgOpts(QWidget* owner, ui::FormContext* context);

    TOvcTable* OvcTable1;
    QPushButton* btnSetPrgId;
    QPushButton* btnExit;

    // The program-id text of a program row (1 = the first program).
    std::string RowProgramId(int row) const;

    void done(int result) override;

protected:
    bool event(QEvent* e) override;

private:
    void FormActivate();
    void FormClose();
    void OvcTable1GetCellData(int row);
    void CellChanged(QTableWidgetItem* item);
    void btnSetPrgIdClick();
    void btnExitClick();

    TEcrSelectContext& context_;
    tEcr* ecr_;
    std::string defaultPrgId_;
    std::vector<std::string> prgIds_; // per program row, from row 1
    bool filling_ = false;
};

} // namespace ecr
