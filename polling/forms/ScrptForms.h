#pragma once
#include "platform/print/QrReport.h"
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tActn;
class tEcr;
class tScrpt;
class TScrptMaintContext;
class TScrptSelectContext;

// "Script Listing": one band per script id, the id and one memo line per
// action; a band that would pass the page ends with "More Events Not Listed.".
class TQrScript : public TQrReport {
public:
    explicit TQrScript(std::vector<std::string> ids);
    ~TQrScript() override;

    TQrMemo* QRMemo1;
    TQrDBText* QRDBText1;

private:
    std::vector<std::string> ids_;
    TQrMemoryData data_;
};

// "Script List": the stored scripts of the dialog's model.
class TfmScrptSelct : public QDialog {
    Q_OBJECT
public:
    TfmScrptSelct(QWidget* owner, ui::FormContext* context);
    ~TfmScrptSelct() override;

    QListWidget* ScrptList;
    QPushButton* btnAddScrpt;
    QPushButton* btnDeleteScrpt;
    QPushButton* btnSelect;
    QPushButton* btnEdit;
    QPushButton* btnDup;
    QPushButton* btnListing;
    QPushButton* btnHelp;
    QPushButton* Button1;

    // Maintains `script` and, on OK, stores it; a clashing id asks again.
    void AddScrpt(tScrpt& script);
    std::vector<std::string> ListedIds() const;

private:
    void btnSelectClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnListingClick();
    std::string HighlightedId() const;
    void Resort();
    TScrptSelectContext& context_;
};

// "Script Maintenance": the script's id and its actions in order of performance.
class TfrmScrptMaint : public QDialog {
    Q_OBJECT
public:
    TfrmScrptMaint(QWidget* owner, ui::FormContext* context);
    ~TfrmScrptMaint() override;

    QLineEdit* edScrptId;
    QLineEdit* edEcrType;
    QListWidget* lbActns;
    QWidget* UpDown1; // holds the two arrows
    QToolButton* UpDown1Up;
    QToolButton* UpDown1Down;
    QPushButton* btnCncl;
    QPushButton* btnAcpt;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnEdtActn;
    QPushButton* btnHelp;

private:
    void btnAddClick();
    void btnDelClick();
    void btnEdtActnClick();
    void btnAcptClick();
    void Move(int by);
    void InsertActn(std::unique_ptr<tActn> action);
    TScrptMaintContext& context_;
    std::unique_ptr<tEcr> ecr_;                   // a model of the script's class
    std::vector<std::unique_ptr<tActn>> actions_; // the listed copies, in list order
    std::vector<std::string> storedIds_;
};

// Registers "TfmScrptSelct", "TfrmScrptMaint" and the run's progress view. Idempotent.
void RegisterScriptForms();

} // namespace ecr
