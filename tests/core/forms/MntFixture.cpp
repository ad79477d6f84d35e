/*
 * Sets up the environment for maintenance form tests: a department table with three rows, a record
 * form, a listing, and the form registrations that let the program find them by class name.
 * `SetUp` fills the table through the program object, `OpenGrid` then puts a data source and a
 * grid on that same table, and `DeptRows` reads the result back through a separate cursor.
 * Teardown runs against this chain, from the grid down to the program. Static members carry the
 * forms' switches and output, so they are reset for each test.
 */
#include "MntFixture.h"

#include "core/forms/EcrPrgMnt.h"

#include <QVBoxLayout>

namespace ecr::test {

TTableDef tEcrPrgTestMnt::TableDefinition() const {
    return {{},
            {{"Dept Num", pxLongInt},
             {"Price", pxMoney},
             {"Descriptor", pxAlpha, 3},
             {"Taxable", pxLogical},
             {"Since", pxDate},
             {"At", pxTime},
             {"Stamp", pxTimestamp},
             {"Raw", pxBytes, 4},
             {"Count", pxShort},
             {"Rate", pxNumber}},
            {PrimaryIndex(1), SecondaryIndex("Descriptor", {3}, 3, 64),
             SecondaryIndex("PriceDesc", {2, 3}, 2, 0)}};
}

TfrmTestMntDtl::TfrmTestMntDtl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmTestMntDtl");
    auto edit = [&](ui::TDBEdit*& e, const char* name, const char* field, int top) {
        e = new ui::TDBEdit(this);
        e->setObjectName(name);
        e->SetDataField(field);
        e->setGeometry(10, top, 120, 22);
    };
    edit(edtDeptNum, "edtDeptNum", "Dept Num", 10);
    edit(edtDescriptor, "edtDescriptor", "Descriptor", 40);
    edit(edtPrice, "edtPrice", "Price", 70);
}

void TfrmTestMntDtl::btnOKClick(QObject* sender) {
    // Returns without calling the inherited handler, with the modal result cleared so that the
    // dialog stays open.
    if (refuse) {
        SetModalResult(mrNone);
        return;
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

TfrmTestMntQr::TfrmTestMntQr() {
    TQrBand* detail = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->AddDBText("QRDBText1", "Dept Num", 0, 0)->DataSet = &ReportData();
    detail->AddDBText("QRDBText2", "Descriptor", QrPx(100), 0)->DataSet = &ReportData();
    // Copies the lines to a static, so a test can read them after the report form is gone.
    QuickRep.AfterPrint = [](TQrReport& r) { printed = r.Document().TextLines(); };
}

void MntTest::SetUp() {
    EngineTest::SetUp();
    RegisterTestModels();
    RegisterMntForms();
    RegisterMntFormClass<TFrmEcrPrgMntGrd>("TfrmTestMntGrd");
    RegisterMntFormClass<TfrmTestMntDtl>("TfrmTestMntDtl");
    RegisterGrdQrClass<TfrmTestMntQr>("TfrmTestMntQr");
    TfrmTestMntDtl::refuse = false;
    TfrmTestMntQr::printed.clear();
    // The handler captures this fixture, so `TearDown` must put the previous one back before the
    // fixture is destroyed.
    previousHandler =
        ui::SetExceptionHandler([this](std::exception_ptr e) { handled.push_back(ui::ExceptionText(e)); });
    prg = std::make_unique<tEcrPrgTestMnt>();
    FillDepts({{1, 1.5, "BAR"}, {2, 2.25, "Ale"}, {12, 0.75, "CUP"}});
}

void MntTest::TearDown() {
    // The grid uses the source, and the source points to the program's table, hence this order. If
    // the grid is already destroyed, the `QPointer` is null and the delete does nothing.
    delete grid.data();
    source.reset();
    prg.reset();
    ui::SetExceptionHandler(previousHandler);
    EngineTest::TearDown();
}

void MntTest::FillDepts(const std::vector<std::tuple<int, double, std::string>>& rows) {
    TTable& t = prg->OpenPrgTable();
    t.EmptyTable();
    for (const auto& [num, price, desc] : rows) {
        t.Append();
        t.FieldByName("Dept Num").SetAsInteger(num);
        t.FieldByName("Price").SetAsFloat(price);
        t.FieldByName("Descriptor").SetAsString(desc);
        t.Post();
    }
    t.First();
}

std::vector<std::string> MntTest::DeptRows() {
    // A table object of its own leaves the cursor under the grid where it is.
    TTable t;
    t.SetDatabaseName(ProgDatabaseName);
    t.SetTableName(prg->PrgTableFileName());
    t.Open();
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next())
        rows.push_back(t.FieldByName("Dept Num").AsString() + " " + t.FieldByName("Price").AsString() + " " +
                       t.FieldByName("Descriptor").AsString());
    t.Close();
    return rows;
}

TFrmEcrPrgMntGrd* MntTest::OpenGrid() {
    table = &prg->OpenPrgTable();
    source = std::make_unique<TDataSource>(table);
    grid = TFrmEcrPrgMnt::CreateMnt<TFrmEcrPrgMntGrd>(nullptr, prg.get(), table, source.get());
    grid->show();
    grid->activateWindow();
    // Lets the pending show and activation events run before the test uses the grid.
    QApplication::processEvents();
    return grid.data();
}

int MntTest::WhileModal(const std::function<void()>& body, const std::function<void(QWidget&)>& onModal) {
    int seen = 0;
    QPointer<QWidget> last;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // A dialog that stays active over several ticks is handled once. `last` turns null when
        // its dialog is destroyed, so a new dialog at the same address isn't mistaken for it.
        if (!w || w == last)
            return;
        last = w;
        ++seen;
        // Queued so that the timer's handler returns first: Qt doesn't re-enter a running timer
        // handler, and a dialog opened from `onModal` would otherwise go unnoticed. With `w` as
        // context, the call is dropped if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            w, [w, &onModal] { onModal(*w); }, Qt::QueuedConnection);
    });
    timer.start();
    body();
    timer.stop();
    return seen;
}

} // namespace ecr::test
