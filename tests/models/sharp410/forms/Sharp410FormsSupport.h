#pragma once
// The 410 table forms on the tables of a 410 model: each form is made through
// the form registry on its program's own table, shown and activated; a fixed
// clock stands in for the change stamps and the date-time form.
#include "core/framework/EcrForms.h"
#include "models/sharp410/EcrSharp410.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"
#include "tests/support/FixedClock.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ecr::test {

// Runs `act` on the next modal window once it shows (the modal loop then runs on).
void WhenModal(std::function<void(QWidget*)> act);

class Sharp410Forms : public Sharp410Test, public TMntFormsOpener {
protected:
    void SetUp() override;
    void TearDown() override;

    tEcrPrgSharp410& Table(const std::string& prgClass) { return Prg(*model, prgClass); }
    TTable& Rows(const std::string& prgClass) { return Table(prgClass).OpenPrgTable(); }
    // The form of `formClass` on the table of `prgClass`, shown and activated.
    template <class F> F* Open(const std::string& prgClass, const std::string& formClass) {
        return OpenMntForm<F>(Table(prgClass), formClass);
    }
    // The table's rows in its order, each the fields' texts joined by "|".
    static std::vector<std::string> RowTexts(TTable& table, const std::vector<std::string>& fields);
    std::vector<std::string> PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields) {
        return RowTexts(prg.OpenPrgTable(), fields);
    }

    test::SettableClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
    std::unique_ptr<tEcrSharp410> model; // made once the classes are registered
};

} // namespace ecr::test
