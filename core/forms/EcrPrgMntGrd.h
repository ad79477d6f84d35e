#pragma once
#include "core/forms/EcrPrgMnt.h"
#include "core/forms/RadioGroup.h"
#include "core/framework/KDBBackup.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QFrame>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

// Where maintenance forms write their text exports: the data folder's
// "Program Exports".
std::filesystem::path ProgramExportsDir();
// The name a table's text export goes by: the table's name with its ".DB" ending.
std::string ExportTableName(TTable& table);
// The maintenance forms' text export of their table into ProgramExportsDir
// (a pending edit is posted first, edit mode resumed after) and its message.
void ExportMntTable(TKDBBackup& backup, TTable& table);
// The import's restore: posts, closes the table and reads the export back in
// one transaction, refusing the whole file when a value does not fit what the
// programming table's field holds (EFieldRefused). The caller reopens the
// table, also after an error.
void RestoreMntTable(TKDBBackup& backup, TTable& table, const tEcrPrg* prg);

// A grid over a whole programming table: search by index, sort by column,
// copy of a row, the record form of the programming table (GetDetailForm),
// the printed listing (GetGrdRptForm), text export and import. Shortcuts:
// Ctrl+Y copy, Ctrl+D detail, Ctrl+E export, Ctrl+I import, Ctrl+R print.
class TFrmEcrPrgMntGrd : public TFrmEcrPrgMnt {
    Q_OBJECT
public:
    explicit TFrmEcrPrgMntGrd(QWidget* owner = nullptr);
    ~TFrmEcrPrgMntGrd() override;

    QFrame* PnlCtrl;
    ui::TDBNavigator* DBNavigator;
    QPushButton *btnCopy, *btnPrint, *btnDetail, *btnExport, *btnImport;
    QLabel* lblCount;
    ui::TDBGrid* DBGrid1;
    QFrame* PnlBtm;
    TRadioGroup* rgpSearchBy;
    QLabel* Label1;
    QLineEdit* edtSearchValue;
    QPushButton* btnSearch;
    TKDBBackup TableExport;
    QAction *Copy1, *Detail1, *Export1, *Import1, *Print1;

    // The record form once opened (hidden on close, freed with the grid).
    QWidget* DetailForm() const { return detail_.data(); }

    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    // Writes the record count into lblCount and repaints it at once.
    virtual void tblToUseAfterPost(TDataSet& dataSet);

    virtual void btnSearchClick();
    virtual void DBGrid1TitleClick(int column);
    virtual void btnCopyClick();
    virtual void btnDetailClick();
    void btnPrintClick() override;
    virtual void btnExportClick();
    virtual void btnImportClick();

    // The record form class a derived grid would name; the grid takes it from
    // the programming table instead.
    virtual std::string DetailFrmClass() const { return {}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The field list of the chosen "Search By" item ("Poll Id;Number"); empty
    // when none is chosen.
    std::string SearchByFields() const;
    // Locates the first row whose leading fields of `fields` (";" between
    // them) begin with the values, one value a field, ignoring case; a value
    // a field cannot hold matches nothing.
    bool LocateByPrefix(const std::string& fields, const std::vector<std::string>& values);

private:
    void ShowCount();
    std::vector<std::string> searchFields_; // field list of each "Search By" item
    std::unique_ptr<ui::FormHandle> detailHandle_;
    QPointer<QWidget> detail_;
};

} // namespace ecr
