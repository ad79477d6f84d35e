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
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "shell/allpolls/FrmAllPolls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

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
    AppendRows(all, polls, [polls](TTable& t, int p) {
        const int m = p % kPollMachines;
        t.FieldByName("EcrRptClass").SetAsString("tEcrRptSharp750Plu");
        t.FieldByName("Report Name").SetAsString(p % 3 ? "PLU" : "Financial");
        t.FieldByName("EcrClass").SetAsString("tEcrSharp750");
        t.FieldByName("Machine Id").SetAsString("M" + std::to_string(1000 + m));
        t.FieldByName("Store Number").SetAsInteger(m / 4 + 1);
        t.FieldByName("Machine Number").SetAsInteger(m % 4 + 1);
        t.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2026, 1, 1) + (p * 7919 % polls) / 300.0);
        t.FieldByName("Poll Type").SetAsString("Z");
        t.FieldByName("Polled Area").SetAsString("AREA 1");
    });
}

// The browser's columns and their widths.
struct TPlainColumn {
    const char* field;
    int width;
};
constexpr TPlainColumn kPollColumns[] = {
    {"Poll Id", 53},   {"Machine Id", 87},  {"Report Name", 116},  {"Poll Date", 122}, {"Ecr Date", 119},
    {"Poll Type", 60}, {"Polled Area", 68}, {"Z Counter", 57},     {"Data Type", 75},  {"From Date", 0},
    {"To Date", 0},    {"Store Number", 0}, {"Machine Number", 0}, {"ROM", 0},
};
constexpr int kPollColumnCount = int(sizeof kPollColumns / sizeof kPollColumns[0]);
constexpr int kScreenRows = 40;

// The polls shown the plain way: every rowid read raw in the index order, the
// cells of the last screen's rows read raw, in a minimal model.
class TPlainPolls : public QAbstractTableModel {
public:
    explicit TPlainPolls(sqlite3* db) : db_(db) {}

    // Every rowid in the order of `orderBy`, and the last screen's cells.
    void Read(const std::string& orderBy) {
        ids_.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, ("SELECT rowid FROM data ORDER BY " + orderBy + ", rowid").c_str(), -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            ids_.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        std::string columns;
        for (const TPlainColumn& c : kPollColumns)
            columns += std::string(columns.empty() ? "" : ", ") + "\"" + c.field + "\"";
        cells_.clear();
        sqlite3_prepare_v2(db_,
                           ("SELECT " + columns + " FROM data ORDER BY " + orderBy +
                            " DESC, rowid DESC LIMIT " + std::to_string(kScreenRows))
                               .c_str(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<QString> row;
            for (int c = 0; c < kPollColumnCount; ++c)
                row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            cells_.insert(cells_.begin(), std::move(row));
        }
        sqlite3_finalize(st);
    }
    std::int64_t Id(int row) const { return ids_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(ids_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kPollColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        const int cached = index.row() - (int(ids_.size()) - int(cells_.size()));
        if (cached >= 0)
            return cells_[size_t(cached)][size_t(index.column())];
        return index.column() == 0 ? QVariant(qlonglong(ids_[size_t(index.row())])) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(kPollColumns[section].field);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // A new order: the rows read again.
    void Resort(const std::string& orderBy) {
        beginResetModel();
        Read(orderBy);
        endResetModel();
    }

private:
    sqlite3* db_;
    std::vector<std::int64_t> ids_;
    std::vector<std::vector<QString>> cells_;
};

// A dialog of the browser's size with a plain table view over the plain model,
// standing on the last poll.
struct TPlainBrowser {
    explicit TPlainBrowser(sqlite3* db) : model(db) {
        dialog.resize(900, 480);
        auto* layout = new QVBoxLayout(&dialog);
        view = new QTableView(&dialog);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(view);
        model.Read("\"Poll Id\"");
        view->setModel(&model);
        for (int c = 0; c < kPollColumnCount; ++c)
            view->setColumnWidth(c, kPollColumns[c].width ? kPollColumns[c].width : 64);
        dialog.show();
        view->setCurrentIndex(model.index(model.rowCount() - 1, 0));
        view->scrollToBottom();
        SettleWindows();
    }
    std::vector<std::int64_t> SelectedIds() const {
        std::vector<std::int64_t> ids;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            ids.push_back(model.Id(index.row()));
        return ids;
    }
    QDialog dialog;
    QTableView* view;
    TPlainPolls model;
};

// One operation of the browser at one size: the window, the raw read of what
// it shows, and the plain view doing the same.
struct TWindowFigures {
    double now = 0, raw = 0, plain = 0;
};

// The window's figure against its raw read and against the plain view, and
// what grows with the polls against what the raw read adds over the same
// polls: (now - now at `fixed`) / (raw - raw at `fixed`).
void WindowRow(const std::string& operation, const std::string& size, const TWindowFigures& f,
               const TWindowFigures& fixed) {
    const auto ratio = [](double a, double b) { return a / std::max(b, 1e-6); };
    std::printf("| %s | %s | %.4f s | %.4f s | %.3gx | %.4f s | %.3gx | %.3gx |\n", operation.c_str(),
                size.c_str(), f.now, f.raw, ratio(f.now, f.raw), f.plain, ratio(f.now, f.plain),
                ratio(f.now - fixed.now, f.raw - fixed.raw));
    std::fflush(stdout);
}

// The browser's figures are a few milliseconds, which the machine's own changes
// of speed move: the window, its raw read and the plain view take turns, nine
// times over, and each figure is the median of its nine runs.
TWindowFigures Turns(const std::function<double()>& now, const std::function<double()>& raw,
                     const std::function<double()>& plain) {
    std::vector<double> runs[3];
    for (int i = 0; i < 9; ++i) {
        runs[0].push_back(now());
        runs[1].push_back(raw());
        runs[2].push_back(plain());
    }
    for (std::vector<double>& r : runs)
        std::sort(r.begin(), r.end());
    return {runs[0][4], runs[1][4], runs[2][4]};
}

struct TAllPollsFigures {
    TWindowFigures open, selectAll, sort;
};

TAllPollsFigures AllPollsForm(int polls) {
    BuildPolls(polls);
    TAllPollsFigures f;
    const std::filesystem::path file = dmAllPolls().tblAllPolls.FilePath();
    // The form reads the ids of every poll up to the last (where it opens) and
    // the cells of one screen. It opens the file: so does the raw read, and the
    // plain view's.
    f.open = Turns(
        [&] {
            return Seconds([&] {
                TfrmAllPolls form;
                form.show();
                SettleWindows();
            });
        },
        [&] {
            return Seconds([&] {
                Raw opened(file);
                opened.ReadAll("SELECT rowid FROM data ORDER BY \"Poll Id\", rowid");
                opened.ReadAll("SELECT * FROM data ORDER BY \"Poll Id\" DESC LIMIT 40");
            });
        },
        [&] {
            return Seconds([&] {
                Raw opened(file);
                TPlainBrowser plain(opened.Handle());
            });
        });

    Raw raw(file);
    TfrmAllPolls form;
    form.show();
    SettleWindows();
    TPlainBrowser plain(raw.Handle());
    f.selectAll = Turns(
        [&] {
            form.DBGrid1->clearSelection();
            SettleWindows();
            return Seconds([&] {
                form.DBGrid1->selectAll();
                SettleWindows();
                if (form.SelectedPollIds().size() != size_t(polls))
                    std::printf("select all: %zu of %d polls\n", form.SelectedPollIds().size(), polls);
            });
        },
        [&] {
            return Seconds([&] { raw.ReadAll("SELECT rowid, \"Poll Id\" FROM data ORDER BY \"Poll Id\""); });
        },
        [&] {
            plain.view->clearSelection();
            SettleWindows();
            return Seconds([&] {
                plain.view->selectAll();
                SettleWindows();
                if (plain.SelectedIds().size() != size_t(polls))
                    std::printf("plain select all: %zu of %d polls\n", plain.SelectedIds().size(), polls);
            });
        });

    bool byDate = false, plainByDate = false;
    f.sort = Turns(
        [&] {
            byDate = !byDate;
            return Seconds([&] {
                emit form.DBGrid1->TitleClick(byDate ? 3 : 0); // "Poll Date", "Poll Id"
                SettleWindows();
            });
        },
        [&] { return Seconds([&] { raw.ReadAll("SELECT rowid FROM data ORDER BY \"Poll Date\", rowid"); }); },
        [&] {
            plainByDate = !plainByDate;
            return Seconds([&] {
                plain.model.Resort(plainByDate ? "\"Poll Date\"" : "\"Poll Id\"");
                plain.view->selectAll();
                SettleWindows();
            });
        });
    form.done(0);
    return f;
}

// ---- the 750 PLU grid form ----

void PluGridForm(int plus) {
    tEcrSharp750RAA1B model;
    tEcrPrg& prg = *model.FindPrgByClass("tEcrPrgSharp750PLU");
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    AppendRows(t, plus, [](TTable& plu, int row) {
        for (int i = 0; i < plu.FieldCount(); ++i) {
            TField& f = plu.Fields(i);
            if (f.DataType() == ftBoolean)
                f.SetAsBoolean(i % 2);
            else if (f.DataType() == ftString)
                f.SetAsString("N");
            else if (f.DataType() != ftDateTime)
                f.SetAsInteger(0);
        }
        plu.FieldByName("PLU Num").SetAsInteger(row + 1);
        plu.FieldByName("Price Name 1").SetAsString("PLU " + std::to_string(row + 1));
        plu.FieldByName("Department").SetAsInteger((row + 1) % 99 + 1);
    });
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

void FormRows() {
    const int sizes[] = {10000 / gScale, 50000 / gScale, 100000 / gScale};
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttDefault);
    // Over a thousand polls the raw reads take next to nothing, and the last
    // screen is past the first rows read, as at every size: what the window
    // takes there is its own cost, whatever the polls.
    const int fixedPolls = 1000 / gScale;
    AllPollsForm(fixedPolls); // the first window of the run sets up what every later one finds made
    const TAllPollsFigures fixed = AllPollsForm(fixedPolls);
    std::vector<std::pair<int, TAllPollsFigures>> figures{{fixedPolls, fixed}};
    for (int polls : sizes)
        figures.emplace_back(polls, AllPollsForm(polls));
    std::printf("\n| operation | size | now | raw read | ratio | plain view | ratio | growth / raw growth |\n"
                "|---|---|---|---|---|---|---|---|\n");
    const struct {
        const char* operation;
        TWindowFigures TAllPollsFigures::*figure;
    } operations[] = {
        {"All Polls: open (TfrmAllPolls, at the last poll)", &TAllPollsFigures::open},
        {"All Polls: select all (Ctrl+A), repainted, and its poll ids", &TAllPollsFigures::selectAll},
        {"All Polls: sort by a title click, all selected", &TAllPollsFigures::sort},
    };
    for (const auto& op : operations)
        for (const auto& [polls, f] : figures)
            WindowRow(op.operation, Thousands(polls) + " polls", f.*op.figure, fixed.*op.figure);
    std::printf("\n| operation | size | now | baseline | ratio |\n|---|---|---|---|---|\n");
    RegisterSharp750PluForms();
    for (int plus : sizes)
        PluGridForm(plus);
}

} // namespace ecr::bench
