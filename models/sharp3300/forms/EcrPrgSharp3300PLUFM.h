#pragma once
// The record form of one 3300 PLU.
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/ui/DBControls.h"

#include <QComboBox>
#include <QFrame>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

// One PLU: data-aware edits and check boxes, drop-down lists for the coded
// fields (set on activation, written back on OK) and the key colour with its
// swatch. The PLU number edit is not data-aware: leaving it (or Enter) posts
// the shown row when its number is above 0 (cancels it otherwise) and moves to
// the row of the typed number, appending one when there is none.
class TFrmEcrPrgSharp3300Plu : public TFrmEcrPrgSharpPluRecord {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300Plu(QWidget* owner = nullptr);

    // Every data-aware edit and check box by object name ("edtName1", "chkZeroPrice1", ...).
    std::map<std::string, ui::TDBEdit*> edits;
    std::map<std::string, ui::TDBCheckBox*> checks;
    QComboBox *cbxSign, *cbxAmtEntryType, *cbxPriceShift, *cbxMenuType, *cbxCondimentEntry, *cbxScale,
        *cbxCondimentType, *cbKeyColor;
    QFrame* ColorPanel;

    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
    void tblToUseNewRecord(TDataSet& dataSet) override;
    virtual void cbKeyColorChange();
    // Paints the swatch in the colour of a key attribute (0 to 15; others leave it).
    void ConvertToColor(int attribute);

protected:
    void GoToPlu(std::int64_t code) override;

private:
    // Each list with its field; a Logical field stands for index 1.
    TLists Lists() const;
};

} // namespace ecr
