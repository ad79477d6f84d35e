// The rows of bench_year that drive the windows an operator uses, at 10,000,
// 50,000 and 100,000 rows so that growth shows: the All Polls browser
// (`TfrmAllPolls`: open, select all, sort), the 750 PLU grid form with its stamp
// columns (a post near the end and near the start, an activation), and the
// history window's "Last" over events of 1,000 machines. Each beside a raw read
// or write of the same rows in the same run, or a plain table widget.
#include "bench/year/YearBench.h"

#include "core/forms/EcrPrgMntGrd.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrForms.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "models/sharp750/EcrSharp750.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/base/DateTime.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "shell/allpolls/FrmAllPolls.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

namespace ecr::bench {
namespace {

constexpr int kPollMachines = 1000;

void SettleWindows() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

std::string Thousands(int n) {
    return n >= 1000 ? std::to_string(n / 1000) + "k" : std::to_string(n);
}

// ---- All Polls ----

// `polls` polls of 1,000 machines in a fresh table of all polls.
void BuildPolls(int polls) {
    TTable& all = dmAllPolls().tblAllPolls;
    all.EmptyTable();
    TDatabase& db = all.Database();
    db.StartTransaction();
    for (int p = 0; p < polls; ++p) {
        const int m = p % kPollMachines;
        all.Append();
        all.FieldByName("EcrRptClass").SetAsString("tEcrRptSharp750Plu");
        all.FieldByName("Report Name").SetAsString(p % 3 ? "PLU" : "Financial");
        all.FieldByName("EcrClass").SetAsString("tEcrSharp750");
        all.FieldByName("Machine Id").SetAsString("M" + std::to_string(1000 + m));
        all.FieldByName("Store Number").SetAsInteger(m / 4 + 1);
        all.FieldByName("Machine Number").SetAsInteger(m % 4 + 1);
        all.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2026, 1, 1) + (p * 7919 % polls) / 300.0);
        all.FieldByName("Poll Type").SetAsString("Z");
        all.FieldByName("Polled Area").SetAsString("AREA 1");
        all.Post();
    }
    db.Commit();
}

void AllPollsForm(int polls) {
    BuildPolls(polls);
    const std::string size = Thousands(polls) + " polls";
    Raw raw(dmAllPolls().tblAllPolls.FilePath());
    // The form reads the ids of every poll up to the last (where it opens) and
    // the cells of one screen.
    const double open = Median3([&] {
        return Seconds([&] {
            TfrmAllPolls form;
            form.show();
            SettleWindows();
        });
    });
    const double ids = Median3([&] {
        return Seconds([&] {
            raw.ReadAll("SELECT rowid FROM data ORDER BY \"Poll Id\", rowid");
            raw.ReadAll("SELECT * FROM data ORDER BY \"Poll Id\" DESC LIMIT 40");
        });
    });
    Row("All Polls: open (TfrmAllPolls, at the last poll)", size, open, ids);

    TfrmAllPolls form;
    form.show();
    SettleWindows();
    const double all = Median3([&] {
        form.DBGrid1->clearSelection();
        SettleWindows();
        return Seconds([&] {
            form.DBGrid1->selectAll();
            SettleWindows();
            if (form.SelectedPollIds().size() != size_t(polls))
                std::printf("select all: %zu of %d polls\n", form.SelectedPollIds().size(), polls);
        });
    });
    const double pollIds = Median3([&] {
        return Seconds([&] { raw.ReadAll("SELECT rowid, \"Poll Id\" FROM data ORDER BY \"Poll Id\""); });
    });
    Row("All Polls: select all (Ctrl+A), repainted, and its poll ids", size, all, pollIds);

    bool byDate = false;
    const double sort = Median3([&] {
        byDate = !byDate;
        return Seconds([&] {
            emit form.DBGrid1->TitleClick(byDate ? 3 : 0); // "Poll Date", "Poll Id"
            SettleWindows();
        });
    });
    const double sorted = Median3([&] {
        return Seconds([&] { raw.ReadAll("SELECT rowid FROM data ORDER BY \"Poll Date\", rowid"); });
    });
    Row("All Polls: sort by a title click, all selected", size, sort, sorted);
    form.done(0);
}

// ---- the 750 PLU grid form ----

void PluGridForm(int plus) {
    tEcrSharp750RAA1B model;
    tEcrPrg& prg = *model.FindPrgByClass("tEcrPrgSharp750PLU");
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    TDatabase& db = t.Database();
    db.StartTransaction();
    for (int r = 1; r <= plus; ++r) {
        t.Append();
        for (int i = 0; i < t.FieldCount(); ++i) {
            TField& f = t.Fields(i);
            if (f.DataType() == ftBoolean)
                f.SetAsBoolean(i % 2);
            else if (f.DataType() == ftString)
                f.SetAsString("N");
            else if (f.DataType() != ftDateTime)
                f.SetAsInteger(0);
        }
        t.FieldByName("PLU Num").SetAsInteger(r);
        t.FieldByName("Price Name 1").SetAsString("PLU " + std::to_string(r));
        t.FieldByName("Department").SetAsInteger(r % 99 + 1);
        t.Post();
    }
    db.Commit();
    t.First();
    const std::string size = Thousands(plus) + " PLUs";
    TDataSource source(&t);
    TEcrPrgMntContext context;
    context.Prg = &prg;
    context.Table = &t;
    context.Source = &source;
    std::unique_ptr<ui::FormHandle> form;
    const double open = Seconds([&] {
        form = ui::FormRegistry::Instance().Create(prg.GetFormClass(), &context, nullptr);
        form->Show();
        SettleWindows();
    });
    auto* grid = qobject_cast<TFrmEcrPrgMntGrd*>(form->Object());
    if (!grid) {
        std::printf("the 750 PLU grid form is not a programming grid\n");
        return;
    }
    grid->FormActivate();
    SettleWindows();
    Raw raw(t.FilePath());
    int name = 0;
    // A post of one edited cell: the stamp before it, the stamp columns' mark after.
    const auto post = [&](int plu) {
        t.Locate("PLU Num", {TVariant(plu)}, {});
        SettleWindows();
        return Median3([&] {
            return Seconds([&] {
                t.Edit();
                t.FieldByName("Price Name 1").SetAsString("EDIT " + std::to_string(++name));
                t.Post();
                SettleWindows();
            });
        });
    };
    const double update = Median3([&] {
        return Seconds([&] {
            raw.Exec("UPDATE data SET \"Price Name 1\" = 'RAW " + std::to_string(++name) +
                     "' WHERE \"PLU Num\" = " + std::to_string(plus - 2));
        });
    });
    const double nearEnd = post(plus - 2);
    const double nearStart = post(3);
    Row("750 PLU grid: post one cell at row " + std::to_string(plus - 2), size, nearEnd, update);
    Row("750 PLU grid: post one cell at row 3", size, nearStart, update);
    const auto activate = [&](int plu) {
        t.Locate("PLU Num", {TVariant(plu)}, {});
        SettleWindows();
        return Median3([&] {
            return Seconds([&] {
                grid->FormActivate();
                SettleWindows();
            });
        });
    };
    const double atStart = activate(3);
    const double atMiddle = activate(plus / 2);
    Row("750 PLU grid: activation at row " + std::to_string(plus / 2) + " (baseline: at row 3)", size,
        atMiddle, atStart);
    std::printf("(the 750 PLU grid form opened over %s in %.3f s)\n", size.c_str(), open);
    form.reset();
    t.Close();
}

} // namespace

// The browser over no polls: what opening it costs whatever the polls.
void EmptyAllPollsForm() {
    BuildPolls(0);
    const double open = Median3([&] {
        return Seconds([&] {
            TfrmAllPolls form;
            form.show();
            SettleWindows();
        });
    });
    std::printf("(All Polls opened over no polls in %.4f s)\n", open);
}

void FormRows() {
    const int sizes[] = {10000 / gScale, 50000 / gScale, 100000 / gScale};
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttDefault);
    EmptyAllPollsForm();
    for (int polls : sizes)
        AllPollsForm(polls);
    RegisterSharp750PluForms();
    for (int plus : sizes)
        PluGridForm(plus);
}

} // namespace ecr::bench
