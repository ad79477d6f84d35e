#pragma once
#include "shell/allpolls/InvtUpdate.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace ecr {

namespace ui {
class TDBGrid;
}

// "Ondrel Interface To Tamsel Inventory": the inventory file's name, the poll
// selection and the change of the file. Closes at once when no file is chosen.
class TfrmInvtUpdt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInvtUpdt(QWidget* owner = nullptr);

    QLineEdit* edtOutFile;
    QPushButton* btnOutput; // "Select Poll"
    QPushButton* Button1;   // "Change File"

    // True when no file was on record and none was chosen: the window closes
    // as soon as it is shown.
    bool NoFile() const { return noFile_; }

    void btnOutputClick();
    void Button1Click();

private:
    bool noFile_ = false;
};

// "Change File Name": the inventory file's new name, typed or browsed.
class TfrmChangeFile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangeFile(QWidget* owner = nullptr);

    QLineEdit* edtOutFile;
    QPushButton* btnBrowse;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnBrowseClick();
    void btnOKClick();
};

// "Opening Tables": shown while the inventory tables open.
class TfrmOpenTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpenTable(QWidget* owner = nullptr);
};

// "Select Poll": the PLU Z polls not yet written; OK writes the current one,
// "Update All" every one. Opens the tables when created, closes them with it.
class TfrmSelectPoll : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectPoll(QWidget* owner = nullptr);
    ~TfrmSelectPoll() override;

    QLabel* lblFileName;
    ui::TDBGrid* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnUpdateAll;

    void SetFileName(const std::string& name);
    TdmInvtUpdate& Module() { return *dm_; }

private:
    std::unique_ptr<TdmInvtUpdate> dm_;
};

// Shows "Change File Name" modally (the inventory file's name when none is on record).
void ShowChangeFile(QWidget* owner);

} // namespace ecr
