#pragma once
#include "platform/ui/FormRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

namespace ecr {

class TRadioGroup;
class TZentryEdit;

// "Preferences": the export format of polled reports, the calendar switch,
// the event queue's retry values, and the Sharp listing-export and
// inline-error options. OK writes the settings; Cancel writes nothing.
class TfrmFiles : public QDialog {
    Q_OBJECT
public:
    TfrmFiles(QWidget* owner, ui::FormContext* context);

    QTabWidget* nbkOptions;
    // "General"
    TRadioGroup* rgpExportType;
    QCheckBox* cbxCal;
    TZentryEdit* edtInitRetry;
    TZentryEdit* edtDefRetry;
    TZentryEdit* edtTime;
    QPushButton* btnModemSetup;
    // "Sharp Options"
    QCheckBox* cbxSharpFailPoll;
    TRadioGroup* grpExpOpt;
    QCheckBox* chkHead;

    QPushButton* btnOK;
    QPushButton* Button1;

    void btnOKClick();

private:
    QWidget* pgGeneral;
    QWidget* pgSharp;
};

} // namespace ecr
