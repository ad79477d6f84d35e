#pragma once
#include "platform/print/QrReport.h"
#include "platform/ui/FormRegistry.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tScrpt;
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

// Registers "TfmScrptSelct". Idempotent.
void RegisterScriptForms();

} // namespace ecr
