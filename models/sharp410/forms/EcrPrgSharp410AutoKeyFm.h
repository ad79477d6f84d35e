#pragma once
// One 410 (or 420) auto key: its 50 key strokes as lists of key names
// (`cbxKey1` to `cbxKey50`) over the key table of the hidden lists
// `cbxKeyList` (names) and `cbxKeyNums` (codes); the strokes end at the first
// "INHIBIT", every stroke after it is stored as 0.
#include "core/forms/EcrPrgMntCtrl.h"

#include <QComboBox>

#include <array>

namespace ecr {

class TFrmEcrPrgSharp410AutoKey : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    static constexpr int kKeys = 50;

    explicit TFrmEcrPrgSharp410AutoKey(QWidget* owner = nullptr);

    QComboBox *cbxKeyList, *cbxKeyNums;
    std::array<QComboBox*, kKeys> cbxKey{};

    // Adds the direct keys 1 to 68 and "INHIBIT" to the key table.
    void FormCreate();
    void FormActivate() override;
    void btnOKClick(QObject* sender) override;
};

} // namespace ecr
