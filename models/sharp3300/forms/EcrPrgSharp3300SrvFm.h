#pragma once
#include "models/sharp750/forms/EcrPrgSharp750SrvFm.h"

namespace ecr {

// "SRV Parameters" of the 3300 (and of the 770, which lists the same table):
// the 750's notebook of check boxes, lists and the "Record Num TLog" edit
// over the 3300's 153 fields. Check boxes and lists are both named "cbx" and
// the field without blanks; the edit takes a record count of up to nine
// digits (sent in hundreds).
class TFrmEcrPrgSharp3300Srv : public TFrmEcrPrgSharp750Srv {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp3300Srv(QWidget* owner = nullptr);
};

} // namespace ecr
