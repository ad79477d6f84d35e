#pragma once
// The environment of the maintenance and report form tests: a data alias on
// the test's data folder, the built table-definition library, the test
// register family and the registered form bases.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/EcrPrgMntGrd.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/MntForms.h"
#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "platform/base/DateTime.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Guard.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// A department table with a field of every defaulted kind, two secondary
// indexes (one composite), a record form and a listing.
class tEcrPrgTestMnt : public tEcrPrgTestDept {
public:
    std::string PrgName() const override { return "Test Departments"; }
    std::string GetFormClass() const override { return "TfrmTestMntGrd"; }
    std::string GetDetailForm() const override { return detailForm; }
    std::string GetGrdRptForm() const override { return listingForm; }
    TTableDef TableDefinition() const override;
    // What "Dept Num" holds (none unless a test sets it).
    TFieldLimits FieldLimits(const std::string& field) const override {
        return field == "Dept Num" ? deptNumLimits : TFieldLimits{};
    }
    TFieldLimits deptNumLimits;
    std::string detailForm = "TfrmTestMntDtl";
    std::string listingForm = "TfrmTestMntQr";
};

// The record form: data-aware edits of three fields; its OK handler refuses
// while `refuse` is set.
class TfrmTestMntDtl : public TFrmEcrPrgMntCtrlDtl {
    Q_OBJECT
public:
    explicit TfrmTestMntDtl(QWidget* owner = nullptr);
    ui::TDBEdit *edtDeptNum, *edtDescriptor, *edtPrice;
    void btnOKClick(QObject* sender) override;
    static inline bool refuse = false;
    int activations = 0;
    void FormActivate() override {
        TFrmEcrPrgMntCtrlDtl::FormActivate();
        ++activations;
    }
};

// The listing: one detail line per department; the last run's text lines.
class TfrmTestMntQr : public TFrmEcrPrgMntGrdQr {
    Q_OBJECT
public:
    TfrmTestMntQr();
    static inline std::vector<std::string> printed;
};

class MntTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the department rows: (number, price, descriptor).
    void FillDepts(const std::vector<std::tuple<int, double, std::string>>& rows);
    std::vector<std::string> DeptRows(); // "num price desc" in key order, from a second cursor
    // Opens the program's table and a grid on it (shown, activated).
    TFrmEcrPrgMntGrd* OpenGrid();
    int CurrentDept() const { return table->FieldByName("Dept Num").AsInteger(); }

    // Runs `body` while each modal dialog that opens is handed to `onModal`
    // (from the event loop); returns the count of modal dialogs seen.
    int WhileModal(const std::function<void()>& body, const std::function<void(QWidget&)>& onModal);

    std::unique_ptr<tEcrPrgTestMnt> prg;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    QPointer<TFrmEcrPrgMntGrd> grid;
    std::vector<std::string> handled; // errors that reached the application-wide handler
    ui::ExceptionHandler previousHandler;
};

} // namespace ecr::test
