#pragma once
// The grids of the 450 department, PLU and UPC/EAN tables: change stamps the
// Append and Changes-only sends read, new-row defaults, and for the item
// tables the field check, blank filling, the code and descriptor display and
// the item listing.
#include "core/forms/EcrPrgMntGrd.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp450/Sharp450ItemGrids.h"
#include "platform/ui/DBControls.h"

namespace ecr {

// Marks the grid columns of "DtModified", "DtDeleted" and "DtAdded" read-only
// (or not) once the event loop has run: the grid is not rebuilt inside a post.
void Sharp450LockStampColumns(QObject* context, ui::TDBGrid* grid, bool readOnly);
// Whether the stamp columns are read-only now.
bool Sharp450StampColumnsLocked(const ui::TDBGrid* grid);

class TfrmEcrPrgSharp450DeptGrd : public TFrmEcrPrgMntGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450DeptGrd(QWidget* owner = nullptr);
    ~TfrmEcrPrgSharp450DeptGrd() override;

    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    void btnCopyClick() override;
    virtual void tblToUseBeforePost(TDataSet& dataSet);
};

// The part the PLU and UPC/EAN grids share: the Sharp PLU grid over the
// table's grid spec, with the 450's names, checks, fills and listing.
class TfrmEcrPrgSharp450ItemGrd : public TFrmEcrPrgSharpPluGrd {
    Q_OBJECT
public:
    TfrmEcrPrgSharp450ItemGrd(QWidget* owner, const TSharp450ItemGridSpec& spec, const char* codeName,
                              const char* codeCaption, const char* codeMask, const char* codeHigh,
                              const char* verifyNote, const char* fillNote);

    QPushButton*& btnInvtExp; // btnListingExport
    QLabel*& lblCode;         // lblPLUNum
    TZentryEdit*& edtCode;    // edtPLU: "edtPLU" or "edtUPCEAN"

protected:
    // New rows: the three stamps and the default descriptor from the code.
    void StampNewRow(TDataSet& dataSet);
    // Only a row's code: an empty table leaves the edit as it was.
    void ShowPluCode() override;
    std::string VerifyRecord(TDataSet& record) override;
    bool FillRecord(TDataSet& record, int position) override;
    std::string VerifiedMessage() const override;
    std::string FilledMessage() const override;
    void WriteListing(const std::filesystem::path& path) override;
    // A pending edit is posted (so stamped) even when unchanged.
    void LeaveEdit() override;
    const TSharp450ItemGridSpec& spec_;
};

class TfrmEcrPrgSharp450PluGrd : public TfrmEcrPrgSharp450ItemGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450PluGrd(QWidget* owner = nullptr);
    void tblToUseNewRecord(TDataSet& dataSet) override;
};

class TfrmEcrPrgSharp450UPCEANGrd : public TfrmEcrPrgSharp450ItemGrd {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450UPCEANGrd(QWidget* owner = nullptr);
    void FormActivate() override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    void btnCopyClick() override;
    // "1234" finds the first item of that code, "1234;0" or "1234,0" the item of that type.
    void btnSearchClick() override;
};

// The message of a UPC/EAN search value that is not a code (and a type).
extern const char* const kSharp450UpcSearchMessage;

void RegisterSharp450GridForms();

} // namespace ecr
