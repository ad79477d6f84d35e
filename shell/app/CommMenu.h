#pragma once
#include <QDialog>

class QToolButton;

namespace ecr {

class TdmEffector;

// "Communications Menu": nine buttons in three rows, each running one
// dispatcher command; the menu stays open until the operator closes it.
class TfrmCommMenu : public QDialog {
public:
    TfrmCommMenu(QWidget* owner, TdmEffector& effector);

    QToolButton* btnPrompted;
    QToolButton* btnScript;
    QToolButton* btnSchedule;
    QToolButton* btnSaveAPrg;
    QToolButton* BitBtnSavePrgs;
    QToolButton* BitBtnSaveAll;
    QToolButton* btnSndAPrg;
    QToolButton* BitBtnSendPrgs;
    QToolButton* BitBtnSendAll;
};

// A large glyph button with its caption under the glyph.
QToolButton* MakeGlyphButton(QWidget* parent, const char* name, const char* caption);

} // namespace ecr
